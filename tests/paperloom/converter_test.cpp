// The converter: character data, the records' callbacks, the body replacement and the archive
// written beside the target.

#include "paperloom/converter.hpp"
#include "paperloom/xml_text.hpp"

#include "unprivileged_scope.hpp"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace fs = std::filesystem;
using namespace Paperloom;

namespace {

struct TextCase {
    std::string label;
    std::string input;
    std::string output;
};

void PrintTo(const TextCase &c, std::ostream *os)
{
    *os << c.label;
}

class CharacterDataTest : public testing::TestWithParam<TextCase> {};

// Escaping is not idempotent: "&amp;" comes out as "&amp;amp;", so text must pass through here
// exactly once.
TEST_P(CharacterDataTest, DropsWhatXmlForbidsThenEscapes)
{
    EXPECT_EQ(character_data(GetParam().input), GetParam().output);
}

// Quotes stay because the result is element content, not an attribute value. ForbiddenControls
// passes its length of 10 explicitly, since the string would otherwise end at the embedded null,
// and its literal is split so that the final c is not read as part of the hex escape before it.
// The surrogate and ill-formed cases lose only the bad bytes; the letters around them survive,
// even where a sequence is cut off by the end of the text.
INSTANTIATE_TEST_SUITE_P(Escaping, CharacterDataTest,
                         testing::Values(TextCase{"Markup", "Tom & Jerry <3>", "Tom &amp; Jerry &lt;3&gt;"},
                                         TextCase{"QuotesStay", "\"it's\"", "\"it's\""},
                                         TextCase{"BackslashesStay", "a\\1 \\& \\\\ $1", "a\\1 \\&amp; \\\\ $1"},
                                         TextCase{"AlreadyEscapedIsEscapedAgain", "&amp;", "&amp;amp;"},
                                         TextCase{"AllowedControls", "a\tb\nc\rd", "a\tb\nc\rd"},
                                         TextCase{"ForbiddenControls",
                                                  std::string("a\0b\x01\x08\x0B\x0C\x0E\x1F"
                                                              "c",
                                                              10),
                                                  "abc"},
                                         TextCase{"Nonchars", "a\uFFFEb\uFFFFc\uFFFDd", "abc\uFFFDd"},
                                         TextCase{"LoneSurrogates",
                                                  "a\xED\xA0\x80"
                                                  "b\xED\xBF\xBF"
                                                  "c",
                                                  "abc"},
                                         TextCase{"IllFormed",
                                                  "a\xC3"
                                                  "b\xFF"
                                                  "c\xE2\x82",
                                                  "abc"},
                                         TextCase{"KeptLetters", "äöüß \u2B1C\uFE0E \u2713 \U0001F600",
                                                  "äöüß \u2B1C\uFE0E \u2713 \U0001F600"}),
                         [](const testing::TestParamInfo<TextCase> &info) { return info.param.label; });

// Traces one text through the whole chain: "a<b\n\nc" is escaped to "a&lt;b\n\nc", the first block
// appends 1, the second appends a tag, and only then is the text cut at the blank line. The tag
// therefore lands in the second paragraph alone.
TEST(Converter, BlocksRunInOrderOnTheEscapedTextBeforeTheCut)
{
    Replacement record;
    record.input_string = "a<b\n\nc";
    record.split_paragraphs = true;
    record.pstyle = "kestrotext";
    std::vector<std::string> seen;
    record.blocks.push_back([&seen](const std::string &text) {
        seen.push_back(text);
        return text + "1";
    });
    record.blocks.push_back([&seen](const std::string &text) {
        seen.push_back(text);
        return text + "<w:sym/>";  // markup put in by a block reaches the document as markup
    });
    const std::string content = Converter::body_content({record});
    // Each block is called once with the whole text, blank line included, and the second receives
    // what the first returned.
    EXPECT_EQ(seen, (std::vector<std::string>{"a&lt;b\n\nc", "a&lt;b\n\nc1"}));
    EXPECT_EQ(
        content,
        "<w:p><w:pPr><w:pStyle w:val=\"kestrotext\"/></w:pPr><w:r><w:t xml:space=\"preserve\">a&lt;b</w:t></w:r></w:p>"
        "<w:p><w:pPr><w:pStyle w:val=\"kestrotext\"/></w:pPr><w:r><w:t "
        "xml:space=\"preserve\">c1<w:sym/></w:t></w:r></w:p>");
}

// Splitting an empty text yields no pieces and so no paragraph, while an unsplit record stands for
// exactly one paragraph, even an empty one. An empty list of records gives empty content rather
// than an error.
TEST(Converter, EmptyTextGivesNoParagraphWhenSplitAndOneWhenNot)
{
    Replacement split;
    split.split_paragraphs = true;
    Replacement whole;
    whole.pstyle = "tasktext";
    EXPECT_EQ(Converter::body_content({split}), "");
    EXPECT_EQ(Converter::body_content({whole}),
              "<w:p><w:pPr><w:pStyle w:val=\"tasktext\"/></w:pPr><w:r><w:t xml:space=\"preserve\"></w:t></w:r></w:p>");
    EXPECT_EQ(Converter::body_content({}), "");
}

struct BodyCase {
    std::string label;
    std::string document;
    // Compared in full, so whitespace that should vanish or stay counts too.
    std::string expected;  // with NEW for the new content
};

void PrintTo(const BodyCase &c, std::ostream *os)
{
    *os << c.label;
}

class BodyReplacementTest : public testing::TestWithParam<BodyCase> {};

// The new content contains $1 and \0, which a regular expression replacement would take for group
// references. They must arrive in the document literally.
TEST_P(BodyReplacementTest, ReplacesTheContentAndKeepsTheFinalSection)
{
    const BodyCase &c = GetParam();
    EXPECT_EQ(Converter::replace_body(c.document, "<w:p>$1\\0</w:p>"), c.expected);
}

// A section with a child element, so keeping it means finding its end tag; the SelfClosingSection
// case covers the form without one.
const std::string SECT = "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr>";
// Must stay identical to the content passed in the test body above, because the expected documents
// are built from it.
const std::string NEW = "<w:p>$1\\0</w:p>";

// The new content takes the place of everything between the body tags except a section that is the
// body's own last child. In SeveralLines the line breaks and indentation around that section go as
// well. A ">" inside a quoted attribute does not end the body tag, and an empty-element body is
// opened into a start and end tag to make room. A section nested in a paragraph's properties
// disappears with its paragraph, and longer names such as w:bodyPr or w:sectPrChange do not count
// as matches.
INSTANTIATE_TEST_SUITE_P(
    Body, BodyReplacementTest,
    testing::Values(BodyCase{"OneLine", "<?xml?><w:document><w:body><w:p>old</w:p>" + SECT + "</w:body></w:document>",
                             "<?xml?><w:document><w:body>" + NEW + SECT + "</w:body></w:document>"},
                    BodyCase{"SeveralLines",
                             "<w:document>\n<w:body>\n  <w:p>old</w:p>\n  " + SECT + "\n</w:body>\n</w:document>",
                             "<w:document>\n<w:body>" + NEW + SECT + "</w:body>\n</w:document>"},
                    BodyCase{"AttributesOnBody",
                             "<w:document><w:body\n  w:x=\"a>b\"><w:p>old</w:p></w:body></w:document>",
                             "<w:document><w:body\n  w:x=\"a>b\">" + NEW + "</w:body></w:document>"},
                    BodyCase{"EndTagWithSpace", "<w:body><w:p>old</w:p></w:body ></w:document>",
                             "<w:body>" + NEW + "</w:body ></w:document>"},
                    BodyCase{"EmptyElementBody", "<w:document><w:body/></w:document>",
                             "<w:document><w:body>" + NEW + "</w:body></w:document>"},
                    BodyCase{"SelfClosingSection", "<w:body><w:p/><w:sectPr w:rsidR=\"1\"/></w:body>",
                             "<w:body>" + NEW + "<w:sectPr w:rsidR=\"1\"/></w:body>"},
                    BodyCase{"LastOfTwoSections",
                             "<w:body><w:p><w:pPr><w:sectPr><w:a/></w:sectPr></w:pPr></w:p>" + SECT + "</w:body>",
                             "<w:body>" + NEW + SECT + "</w:body>"},
                    BodyCase{"SectionInsideAParagraphIsNotTheBodys",
                             "<w:body><w:p><w:pPr><w:sectPr><w:a/></w:sectPr></w:pPr></w:p></w:body>",
                             "<w:body>" + NEW + "</w:body>"},
                    BodyCase{"SimilarNamesAreNotTheBody", "<w:bodyPr/><w:body><w:sectPrChange/></w:body>",
                             "<w:bodyPr/><w:body>" + NEW + "</w:body>"}),
    [](const testing::TestParamInfo<BodyCase> &info) { return info.param.label; });

TEST(Converter, NoBodyIsAnError)
{
    // In turn: no body at all, only a similarly named element, a body that is never closed, and a
    // start tag cut off before its ">".
    for (const std::string document : {"<w:document></w:document>", "<w:document><w:bodyPr/></w:document>",
                                       "<w:document><w:body><w:p/></w:document>", "<w:body"}) {
        EXPECT_THROW(Converter::replace_body(document, "<w:p/>"), ConversionError) << document;
    }
}

struct LanguageCase {
    std::string label;
    std::string defaults;  // the styles' default run properties
    std::string expected;
};

void PrintTo(const LanguageCase &c, std::ostream *os)
{
    *os << c.label;
}

class DefaultLanguageTest : public testing::TestWithParam<LanguageCase> {};

// Word checks the spelling of text without a language of its own in the default language: a
// German one underlines nearly every word of an English exercise.
TEST_P(DefaultLanguageTest, TheDefaultRunPropertiesNameTheTextsLanguage)
{
    const LanguageCase &c = GetParam();
    // Sits outside the default run properties, so it shows that the edit does not reach a language
    // set by a style.
    const std::string style = "<w:style><w:rPr><w:lang w:val=\"fr-FR\"/></w:rPr></w:style>";  // its own stays
    EXPECT_EQ(Converter::set_default_language(
                  "<w:styles><w:docDefaults>" + c.defaults + "</w:docDefaults>" + style + "</w:styles>", "en-GB"),
              "<w:styles><w:docDefaults>" + c.expected + "</w:docDefaults>" + style + "</w:styles>");
}

// Only w:val changes: the languages for other scripts, the sibling properties and the kind of
// quote stay. Whatever is missing is created at the level where it is missing: the attribute goes
// in front of the existing ones, the w:lang element after the existing properties, and w:rPr
// around it if there is none.
INSTANTIATE_TEST_SUITE_P(
    Languages, DefaultLanguageTest,
    testing::Values(
        LanguageCase{"Replaced",
                     "<w:rPrDefault><w:rPr><w:sz w:val=\"24\"/><w:lang w:val=\"de-DE\" w:eastAsia=\"en-US\" "
                     "w:bidi=\"ar-SA\"/></w:rPr></w:rPrDefault>",
                     "<w:rPrDefault><w:rPr><w:sz w:val=\"24\"/><w:lang w:val=\"en-GB\" w:eastAsia=\"en-US\" "
                     "w:bidi=\"ar-SA\"/></w:rPr></w:rPrDefault>"},
        LanguageCase{"SingleQuotes", "<w:rPrDefault><w:rPr><w:lang w:val='de-DE'/></w:rPr></w:rPrDefault>",
                     "<w:rPrDefault><w:rPr><w:lang w:val='en-GB'/></w:rPr></w:rPrDefault>"},
        LanguageCase{"OnlyOtherScripts", "<w:rPrDefault><w:rPr><w:lang w:eastAsia=\"ja-JP\"/></w:rPr></w:rPrDefault>",
                     "<w:rPrDefault><w:rPr><w:lang w:val=\"en-GB\" w:eastAsia=\"ja-JP\"/></w:rPr></w:rPrDefault>"},
        LanguageCase{"NoLanguage", "<w:rPrDefault><w:rPr><w:b/></w:rPr></w:rPrDefault>",
                     "<w:rPrDefault><w:rPr><w:b/><w:lang w:val=\"en-GB\"/></w:rPr></w:rPrDefault>"},
        LanguageCase{"NoProperties", "<w:rPrDefault></w:rPrDefault>",
                     "<w:rPrDefault><w:rPr><w:lang w:val=\"en-GB\"/></w:rPr></w:rPrDefault>"}),
    [](const testing::TestParamInfo<LanguageCase> &info) { return info.param.label; });

TEST(Converter, StylesWithoutDefaultRunPropertiesAreAnError)
{
    // The first two have no default run properties; the others are damaged: an element without an
    // end tag, an attribute value whose quote never closes, and a tag cut off inside an attribute
    // name. Each must raise the error instead of returning half-edited styles.
    for (const std::string styles :
         {"<w:styles/>", "<w:styles><w:docDefaults/></w:styles>", "<w:rPrDefault>",
          "<w:rPrDefault><w:rPr><w:lang w:val=\"de</w:rPrDefault>", "<w:rPrDefault><w:lang w:val"})
        EXPECT_THROW(Converter::set_default_language(styles, "de-DE"), ConversionError) << styles;
}

// ---- Archives

using Parts = std::map<std::string, std::string>;

// Built from SECT during start-up, which works because SECT is defined earlier in this same file.
const std::string TEMPLATE_DOCUMENT =
    "<?xml version=\"1.0\"?>\n<w:document xmlns:w=\"w\"><w:body><w:p><w:r><w:t>sample</w:t></w:r></w:p>" + SECT +
    "</w:body></w:document>";

// Returns void because the ASSERT macros need it. A failed assertion leaves only this helper, and
// the calling test carries on.
void write_archive(const fs::path &path, const Parts &parts)
{
    int code = 0;
    // ZIP_TRUNCATE empties an archive that already exists, so a test can write the same path twice
    // without keeping old entries.
    zip_t *archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(archive, nullptr);
    for (const auto &[name, content] : parts) {
        // The final 0 means libzip neither copies nor frees the buffer. It reads the data in
        // zip_close, so the strings have to live until then; the loop binds references into the
        // map, not temporaries.
        zip_source_t *source = zip_source_buffer(archive, content.data(), content.size(), 0);
        ASSERT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(archive), 0);
}

// Gives an empty map when the file is absent or not a consistent archive, so a test then fails on
// its comparisons.
Parts read_archive(const fs::path &path)
{
    int code = 0;
    zip_t *archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive)
        return {};
    Parts parts;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, zip_uint64_t(i), 0, &stat);
        // Sized to the uncompressed length, so one read takes the whole entry and null bytes are
        // preserved.
        std::string content(stat.size, '\0');
        zip_file_t *file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        zip_fread(file, content.data(), stat.size);
        zip_fclose(file);
        parts[stat.name] = content;
    }
    // Closes the archive without writing anything, which is enough after reading.
    zip_discard(archive);
    return parts;
}

// A missing file also reads as an empty string, so a test that must tell the two apart checks for
// existence first.
std::string read_file(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ConverterArchiveTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name keep tests that run at the same time out of each
        // other's folders.
        dir_ = fs::temp_directory_path() / ("paperloom-test-" + std::to_string(::getpid()) + "-" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a folder left by an aborted run could still be here.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Six parts, of which four should reach the output: the two entries named exactly
        // .DS_Store are dropped, at the top and in a subfolder, while .DS_Store2 shows that the
        // whole name is compared and not just its start.
        template_parts_ = {{"[Content_Types].xml", "<Types/>"},
                           {"word/document.xml", TEMPLATE_DOCUMENT},
                           {"word/styles.xml", "<w:styles/>"},
                           {".DS_Store", "x"},
                           {"word/.DS_Store", "x"},
                           {"word/.DS_Store2", "kept"}};
    }
    void TearDown() override { fs::remove_all(dir_); }

    Configuration config(const fs::path &template_path, const fs::path &target) const
    {
        Replacement record;
        // Contains characters that need escaping, so the archive tests also notice if the text
        // skips that step.
        record.input_string = "Tom & Jerry <3";
        record.pstyle = "kestrotext";
        // No language is set. The fixture's styles have no default run properties, so naming a
        // language would make these conversions fail.
        return {template_path.string(), target.string(), {record}, std::nullopt};
    }

    std::vector<std::string> folder_names() const
    {
        std::vector<std::string> names;
        for (const auto &entry : fs::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        // Directory iteration has no specified order, so the names are sorted before they are
        // compared with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
    Parts template_parts_;
};

TEST_F(ConverterArchiveTest, CopiesEveryPartAndReplacesTheBody)
{
    for (const std::string suffix : {".zip", ".docx"}) {
        const fs::path source = dir_ / ("template" + suffix);
        write_archive(source, template_parts_);
        // The name mixes spaces, quotes, a dollar sign and a non-ASCII letter, and must be used
        // exactly as given.
        const fs::path target = dir_ / "Exercise 1 $x 'ä'.docx";
        // The temporary stream closes at the end of this statement, so the old content is on disk
        // before the conversion starts.
        std::ofstream(target) << "an older file, not an archive";  // replaced whole
        Converter(config(source, target)).write_to_output_file();
        Parts parts = read_archive(target);
        // These lookups use count because indexing the map would insert the missing names and
        // spoil the size check further down.
        EXPECT_EQ(parts.count(".DS_Store") + parts.count("word/.DS_Store"), 0u);
        EXPECT_EQ(parts["word/.DS_Store2"], "kept");
        EXPECT_EQ(parts["word/styles.xml"], "<w:styles/>");
        EXPECT_EQ(
            parts["word/document.xml"],
            "<?xml version=\"1.0\"?>\n<w:document xmlns:w=\"w\"><w:body><w:p><w:pPr><w:pStyle w:val=\"kestrotext\"/>"
            "</w:pPr><w:r><w:t xml:space=\"preserve\">Tom &amp; Jerry &lt;3</w:t></w:r></w:p>" +
                SECT + "</w:body></w:document>");
        EXPECT_EQ(parts.size(), 4u);
        // Gives the second suffix a fresh start and leaves only the two templates for the folder
        // listing after the loop.
        fs::remove(target);
    }
    EXPECT_EQ(folder_names(), (std::vector<std::string>{"template.docx", "template.zip"}));  // nothing left over
}

TEST_F(ConverterArchiveTest, ReadsAFolderTemplate)
{
    const fs::path folder = dir_ / "template.ZIP";  // capitals: a folder, not an archive
    for (const auto &[name, content] : template_parts_) {
        // Part names such as word/styles.xml contain a folder that has to exist before the file
        // can be opened.
        fs::create_directories((folder / name).parent_path());
        std::ofstream(folder / name, std::ios::binary) << content;
    }
    const fs::path target = dir_ / "out.docx";
    Converter converter(config(folder, target));
    converter.write_to_output_file();
    const Parts parts = read_archive(target);
    EXPECT_EQ(parts.size(), 4u);
    // The archive must hold the same document that to_s returns, so the two ways of getting the
    // result cannot drift apart.
    EXPECT_EQ(parts.at("word/document.xml"), converter.to_s());
}

// Every failure names its reason, leaves no file at the target, keeps a file that was there, and
// leaves nothing behind in the target's folder.
TEST_F(ConverterArchiveTest, FailuresLeaveTheTargetAsItWas)
{
    const fs::path good = dir_ / "good.zip";
    write_archive(good, template_parts_);
    const fs::path no_document = dir_ / "no-document.zip";
    Parts parts = template_parts_;
    parts.erase("word/document.xml");
    write_archive(no_document, parts);
    const fs::path no_body = dir_ / "no-body.zip";
    // Puts the document part back with a body element whose name is merely similar, so this
    // archive gets past the missing-part check and fails on the body instead.
    parts["word/document.xml"] = "<w:document><w:bodyx/></w:document>";
    write_archive(no_body, parts);
    const fs::path not_zip = dir_ / "broken.zip";
    std::ofstream(not_zip) << "not an archive";

    struct Failure {
        fs::path template_path;
        std::string reason;
    };
    for (const Failure &failure :
         std::vector<Failure>{{dir_ / "missing.zip", "cannot open the template"},
                              {not_zip, "cannot open the template"},
                              {dir_ / "missing-folder", "neither a .zip/.docx archive nor a folder"},
                              {no_document, "has no word/document.xml"},
                              {no_body, "has no w:body element"}}) {
        // Every failure runs twice, without and with a file at the target, since "as it was" means
        // absent in one case and unchanged in the other.
        for (const bool existing : {false, true}) {
            const fs::path target = dir_ / "target.docx";
            if (existing)
                std::ofstream(target) << "before";
            try {
                Converter(config(failure.template_path, target)).write_to_output_file();
                // Records the failure but does not stop, so the checks on the target still run. An
                // exception of another type is not caught and fails the test by itself.
                ADD_FAILURE() << "no error for " << failure.template_path;
            } catch (const ConversionError &error) {
                // The message has to carry both the reason and the template's path, so that a user
                // can tell which file to look at.
                EXPECT_NE(std::string(error.what()).find(failure.reason), std::string::npos) << error.what();
                EXPECT_NE(std::string(error.what()).find(failure.template_path.string()), std::string::npos)
                    << error.what();
            }
            EXPECT_EQ(fs::exists(target), existing);
            if (existing) {
                EXPECT_EQ(read_file(target), "before");
            }
            // Removing a file that does not exist is not an error here, so both rounds can share
            // this line.
            fs::remove(target);
            // With the target gone, only the four prepared inputs may remain; a leftover working
            // file would show up as an extra name.
            EXPECT_EQ(folder_names(),
                      (std::vector<std::string>{"broken.zip", "good.zip", "no-body.zip", "no-document.zip"}));
        }
    }
}

TEST_F(ConverterArchiveTest, RefusesAFolderOrNoTargetAndAReadOnlyFolder)
{
    const fs::path good = dir_ / "good.zip";
    write_archive(good, template_parts_);
    // The target here is an existing folder, and in the next line it is empty.
    EXPECT_THROW(Converter(config(good, dir_)).write_to_output_file(), ConversionError);
    EXPECT_THROW(Converter(config(good, "")).write_to_output_file(), ConversionError);

    const fs::path locked = dir_ / "locked";
    fs::create_directories(locked);
    // Write permission is withheld from everyone, while read and execute stay so that the folder
    // can still be listed by the emptiness check below.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                fs::perms::others_exec | fs::perms::group_read | fs::perms::group_exec);
    {
        // A privileged user passes permission checks regardless of the mode bits, so the attempt
        // runs with reduced rights, and the test is skipped where they cannot be had. The
        // enclosing block ends the scope before the permissions are changed back.
        UnprivilegedScope unprivileged;
        if (!unprivileged.active())
            GTEST_SKIP() << "permission checks do not apply here";
        try {
            Converter(config(good, locked / "out.docx")).write_to_output_file();
            ADD_FAILURE() << "wrote into a read-only folder";
        } catch (const ConversionError &error) {
            // Here the error must name the target, not the template, because the target is what
            // could not be written.
            EXPECT_NE(std::string(error.what()).find((locked / "out.docx").string()), std::string::npos)
                << error.what();
        }
    }
    // Not even a partly written file may remain in the folder.
    EXPECT_TRUE(fs::is_empty(locked));
    fs::permissions(locked, fs::perms::owner_all);
}

TEST_F(ConverterArchiveTest, TheLanguageGoesIntoTheStylesPart)
{
    const std::string styles = "<w:styles><w:docDefaults><w:rPrDefault><w:rPr><w:lang w:val=\"de-DE\"/></w:rPr>"
                               "</w:rPrDefault></w:docDefaults></w:styles>";
    template_parts_["word/styles.xml"] = styles;
    const fs::path source = dir_ / "template.zip";
    write_archive(source, template_parts_);
    const fs::path target = dir_ / "out.docx";
    Configuration english = config(source, target);
    english.language = "en-US";
    Converter(english).write_to_output_file();
    // The expected text comes from set_default_language itself, whose rules are tested above; this
    // checks only that the result reaches the archive.
    EXPECT_EQ(read_archive(target)["word/styles.xml"], Converter::set_default_language(styles, "en-US"));
    Converter(config(source, target)).write_to_output_file();
    EXPECT_EQ(read_archive(target)["word/styles.xml"], styles);  // no language: the template's

    // Same source path, now with styles that have no place for a language, so the configuration
    // that worked before has to fail.
    template_parts_["word/styles.xml"] = "<w:styles/>";
    write_archive(source, template_parts_);
    try {
        Converter(english).write_to_output_file();
        ADD_FAILURE() << "no error for a template without default run properties";
    } catch (const ConversionError &error) {
        // The low-level error is reported together with the template's path, because the styles
        // came from that file.
        EXPECT_NE(std::string(error.what()).find(source.string() + " is unusable"), std::string::npos) << error.what();
    }
    // Still the output of the second conversion, with de-DE: the failed third one did not touch
    // it.
    EXPECT_EQ(read_archive(target)["word/styles.xml"], styles);  // the file as it was
}

}  // namespace
