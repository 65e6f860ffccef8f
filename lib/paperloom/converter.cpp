/*
 * Builds a Word file from a template and a list of records by cutting and joining the text of its
 * parts, without parsing them into a tree. write_to_output_file opens the template, has
 * document_text and set_default_language produce the new parts in memory, then lets copy_into hand
 * the parts to libzip and closes the archive. The text helpers return offsets into a string they
 * leave unchanged, with npos when no tag fits. libzip reads the added data only on closing, so the
 * template and the new texts must outlive the output archive.
 */
#include "paperloom/converter.hpp"

#include "paperloom/xml_text.hpp"

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

namespace fs = std::filesystem;

namespace Paperloom {

namespace {

// Spelt as in the archive, with "/" between folders: the same name reads a part and keys its
// replacement in PartTexts.
const std::string DOCUMENT_PART = "word/document.xml";
const std::string STYLES_PART = "word/styles.xml";
// A template's parts are a few kilobytes; this only bounds a hostile one.
constexpr zip_uint64_t MAX_PART = 256u * 1024u * 1024u;

// Parts written in place of the template's, by name.
using PartTexts = std::map<std::string, std::string>;

[[noreturn]] void fail(const std::string &reason)
{
    throw ConversionError(reason);
}

bool ends_with(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// macOS folder metadata has no place in a Word file.
bool is_ds_store(std::string_view name)
{
    const std::size_t slash = name.rfind('/');
    return name.substr(slash == std::string_view::npos ? 0 : slash + 1) == ".DS_Store";
}

std::string zip_error_text(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // Copied into a string before zip_error_fini, which frees the text that zip_error_strerror
    // returned.
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// Ends an archive without writing it, also when an exception unwinds. Writing needs an explicit
// zip_close, whose result can be checked.
struct ZipDiscard {
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipDiscard>;

// The template's parts, from an archive or from a folder holding an unpacked package.
class Template {
public:
    explicit Template(std::string path) : path_(std::move(path))
    {
        // The ending alone, case included, decides how the path is read; a folder named "x.docx"
        // is refused below as not a regular file.
        if (ends_with(path_, ".zip") || ends_with(path_, ".docx")) {
            // A named pipe in the template's place would keep the reader waiting for a writer.
            std::error_code error;
            if (fs::exists(path_, error) && !fs::is_regular_file(path_, error))
                fail("the template " + path_ + " is not a regular file");
            int code = 0;
            archive_.reset(zip_open(path_.c_str(), ZIP_RDONLY, &code));
            if (!archive_)
                fail("cannot open the template " + path_ + ": " + zip_error_text(code));
        } else {
            std::error_code error;
            if (!fs::is_directory(path_, error))
                fail("the template " + path_ + " is neither a .zip/.docx archive nor a folder");
        }
    }

    std::string read_part(const std::string &name) const
    {
        return archive_ ? read_archive_part(name) : read_folder_part(name);
    }

    // Adds every part to `out`, those named in `replaced` with the text given there, which must
    // stay alive until `out` is closed.
    void copy_into(zip_t *out, const PartTexts &replaced) const
    {
        if (archive_)
            copy_archive_into(out, replaced);
        else
            copy_folder_into(out, replaced);
    }

private:
    std::string read_archive_part(const std::string &name) const
    {
        const zip_int64_t index = zip_name_locate(archive_.get(), name.c_str(), 0);
        if (index < 0)
            fail("the template " + path_ + " has no " + name);
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive_.get(), zip_uint64_t(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
            fail("cannot read " + name + " of the template " + path_ + ": " + zip_strerror(archive_.get()));
        if (stat.size > MAX_PART)
            fail(name + " of the template " + path_ + " is too large");
        zip_file_t *file = zip_fopen_index(archive_.get(), zip_uint64_t(index), 0);
        if (!file)
            fail("cannot read " + name + " of the template " + path_ + ": " + zip_strerror(archive_.get()));
        std::string text(std::size_t(stat.size), '\0');
        const zip_int64_t read = zip_fread(file, text.data(), stat.size);
        // Taken before zip_fclose, because the message belongs to the open file. Reading 90 bytes
        // of an entry of 100 is no error to libzip but fails below too, so no cut-off part reaches
        // the output.
        const std::string reason = read < 0 ? zip_file_strerror(file) : "the part is shorter than its entry says";
        zip_fclose(file);
        if (read != zip_int64_t(stat.size))
            fail("cannot read " + name + " of the template " + path_ + ": " + reason);
        return text;
    }

    std::string read_folder_part(const std::string &name) const
    {
        const fs::path part = fs::path(path_) / name;
        std::error_code error;
        const auto size = fs::file_size(part, error);
        if (error)
            fail("cannot read " + part.string() + ": " + error.message());
        if (size > MAX_PART)
            fail(part.string() + " is too large");
        std::ifstream in(part, std::ios::binary);
        std::string text(std::size_t(size), '\0');
        // read() sets the fail state when fewer than `size` bytes arrive, so a file that shrank
        // since file_size is refused; an empty file gives an empty text.
        if (!in || !in.read(text.data(), std::streamsize(size)))
            fail("cannot read " + part.string());
        return text;
    }

    static void add(zip_t *out, const std::string &name, zip_source_t *source)
    {
        if (!source)
            fail("cannot copy " + name + ": " + zip_strerror(out));
        if (zip_file_add(out, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            // libzip takes the source over only when the add succeeds; after a failure it is still
            // ours to free.
            zip_source_free(source);
            fail("cannot copy " + name + ": " + zip_strerror(out));
        }
    }

    static void add_text(zip_t *out, const std::string &name, const std::string &text)
    {
        // The final 0 leaves the buffer with the caller: libzip neither copies nor frees it.
        add(out, name, zip_source_buffer(out, text.data(), text.size(), 0));
        if (name != DOCUMENT_PART)
            return;
        // The generated part is the bulk of the file and repetitive markup: the fastest deflate
        // level packs it nearly as small as the default one in a fraction of the time.
        const zip_int64_t index = zip_name_locate(out, DOCUMENT_PART.c_str(), 0);
        if (index < 0 || zip_set_file_compression(out, zip_uint64_t(index), ZIP_CM_DEFLATE, 1) != 0)
            fail("cannot pack " + DOCUMENT_PART + ": " + zip_strerror(out));
    }

    void copy_archive_into(zip_t *out, const PartTexts &replaced) const
    {
        const zip_int64_t count = zip_get_num_entries(archive_.get(), 0);
        for (zip_int64_t i = 0; i < count; ++i) {
            const char *raw = zip_get_name(archive_.get(), zip_uint64_t(i), 0);
            if (!raw)
                fail("cannot read the template " + path_ + ": " + zip_strerror(archive_.get()));
            const std::string name = raw;
            if (is_ds_store(name))
                continue;
            // A replacement takes its part's place in the template's order. A text whose name the
            // template lacks would be left out without an error; write_to_output_file only adds
            // texts for parts it has read.
            if (const auto text = replaced.find(name); text != replaced.end()) {
                add_text(out, name, text->second);
            } else if (ends_with(name, "/")) {
                if (zip_dir_add(out, name.c_str(), ZIP_FL_ENC_UTF_8) < 0)
                    fail("cannot copy " + name + ": " + zip_strerror(out));
            } else {
                add(out, name, zip_source_zip(out, archive_.get(), zip_uint64_t(i), 0, 0, -1));
            }
        }
    }

    void copy_folder_into(zip_t *out, const PartTexts &replaced) const
    {
        std::vector<std::string> names;
        std::error_code error;
        // An error ends the loop and stays in `error`, so the check below refuses a half-read
        // folder.
        for (fs::recursive_directory_iterator it(path_, error), end; !error && it != end; it.increment(error)) {
            // is_regular_file follows links, hence the separate test: a link is left out even when
            // it points to a file. Folders get no entry of their own.
            if (it->is_symlink() || !it->is_regular_file())
                continue;
            names.push_back(fs::relative(it->path(), path_).generic_string());
        }
        if (error)
            fail("cannot read the template folder " + path_ + ": " + error.message());
        // Directory order is unspecified; sorting fixes it, for example as "[Content_Types].xml",
        // "_rels/.rels", "word/document.xml".
        std::sort(names.begin(), names.end());
        for (const std::string &name : names) {
            if (is_ds_store(name))
                continue;
            if (const auto text = replaced.find(name); text != replaced.end())
                add_text(out, name, text->second);
            else
                add(out, name, zip_source_file(out, (fs::path(path_) / name).c_str(), 0, -1));
        }
    }

    std::string path_;
    // Null when the template is a folder; read_part and copy_into choose their way by it.
    ZipPtr archive_;
};

// Index of the ">" that ends the tag starting at `from`; quoted values may hold ">".
std::size_t tag_end(std::string_view text, std::size_t from)
{
    // The open quote character, or 0 outside quotes. Only the same character closes it, so an
    // apostrophe inside double quotes is plain text.
    char quote = 0;
    for (std::size_t i = from; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i;
        }
    }
    return std::string_view::npos;
}

bool is_xml_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A start (or empty-element) tag named exactly `name`, not one whose name merely begins so.
bool names_tag(std::string_view text, std::size_t at, std::string_view name)
{
    // For "<w:sectPr" (9 characters) found in "<w:sectPrChange" the character at 9 is "C", so the
    // tag is refused. The caller must already have matched `name` at `at`.
    const std::size_t after = at + name.size();
    return after < text.size() && (is_xml_space(text[after]) || text[after] == '>' || text[after] == '/');
}

std::size_t find_tag(std::string_view text, std::string_view open, std::size_t from)
{
    for (std::size_t at = text.find(open, from); at != std::string_view::npos; at = text.find(open, at + 1))
        if (names_tag(text, at, open))
            return at;
    return std::string_view::npos;
}

// The end tag "</NAME" (whitespace allowed before ">"); returns its start and sets `end` past it.
std::size_t find_end_tag(std::string_view text, std::string_view close, std::size_t from, std::size_t &end)
{
    // Only space may stand between the name and ">", which keeps "</w:rPr" from matching
    // "</w:rPrDefault>". `end` is written only on success.
    for (std::size_t at = text.find(close, from); at != std::string_view::npos; at = text.find(close, at + 1)) {
        std::size_t i = at + close.size();
        while (i < text.size() && is_xml_space(text[i]))
            ++i;
        if (i < text.size() && text[i] == '>') {
            end = i + 1;
            return at;
        }
    }
    return std::string_view::npos;
}

bool only_space(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), is_xml_space);
}

// The body's final section properties (page size, margins, columns), when its last child is one.
std::string_view final_section_properties(std::string_view body)
{
    const std::string_view open = "<w:sectPr";
    // Searched from the back, so section breaks of earlier paragraphs are not met first. At offset
    // 0 the loop stops by itself, since at - 1 would wrap round and search again from the end.
    for (std::size_t at = body.rfind(open); at != std::string_view::npos;
         at = at == 0 ? std::string_view::npos : body.rfind(open, at - 1)) {
        if (!names_tag(body, at, open))
            continue;
        const std::size_t start_end = tag_end(body, at);
        if (start_end == std::string_view::npos)
            return {};
        // Right as it is for an empty element; otherwise find_end_tag moves it past the end tag.
        // In "<w:p/><w:sectPr/>" the tag starts at 6, its ">" is at 16 and `end` is 17, the body's
        // length, so the element is kept.
        std::size_t end = start_end + 1;
        if (body[start_end - 1] != '/' &&
            find_end_tag(body, "</w:sectPr", start_end + 1, end) == std::string_view::npos)
            return {};
        // Anything but space behind the element, such as another paragraph, means it is not the
        // last child, and nothing is kept.
        return only_space(body.substr(end)) ? body.substr(at, end - at) : std::string_view{};
    }
    return {};
}

// The attribute `name`="…" of the start tag [start, end): the offsets of its value; npos when the
// tag has no such attribute.
std::size_t attribute_value(std::string_view text, std::size_t start, std::size_t end, std::string_view name,
                            std::size_t &value_end)
{
    for (std::size_t at = text.find(name, start); at != std::string_view::npos && at < end;
         at = text.find(name, at + 1)) {
        // Index of the opening quote: in `<w:lang w:val="en-US"/>` the name is at 8, the quote at
        // 14 and the value runs from 15 up to 20. The test against `end` comes first, so that the
        // reads after it stay inside the tag. `start` must be at the "<", which gives a match a
        // character before it.
        const std::size_t quote = at + name.size() + 1;
        if (quote >= end || !is_xml_space(text[at - 1]) || text[at + name.size()] != '=' ||
            (text[quote] != '"' && text[quote] != '\''))
            continue;
        value_end = text.find(text[quote], quote + 1);
        if (value_end == std::string_view::npos || value_end > end)
            return std::string_view::npos;
        return quote + 1;
    }
    return std::string_view::npos;
}

}  // namespace

// Makes one insertion or replacement in a copy of `styles`, at an offset found in the original.
// `language` enters the markup as it stands, so it must hold no quote, "<" or "&".
std::string Converter::set_default_language(std::string_view styles, std::string_view language)
{
    const std::string lang = "<w:lang w:val=\"" + std::string(language) + "\"/>";
    const std::size_t defaults = find_tag(styles, "<w:rPrDefault", 0);
    std::size_t defaults_end = 0;
    const std::size_t close = defaults == std::string_view::npos
                                  ? std::string_view::npos
                                  : find_end_tag(styles, "</w:rPrDefault", defaults, defaults_end);
    if (close == std::string_view::npos)
        fail(STYLES_PART + " has no default run properties (w:rPrDefault) to give the language in");
    std::string out(styles);
    const std::size_t element = find_tag(styles, "<w:lang", defaults);
    // The search runs on to the end of the part and may meet the w:lang of a later style; one past
    // `close` is not the default and is left alone.
    if (element != std::string_view::npos && element < close) {
        const std::size_t element_end = tag_end(styles, element);
        if (element_end == std::string_view::npos || element_end > close)
            fail(STYLES_PART + " has an unfinished w:lang element");
        std::size_t value_end = 0;
        const std::size_t value = attribute_value(styles, element, element_end, "w:val", value_end);
        if (value != std::string_view::npos)
            return out.replace(value, value_end - value, language);
        // 7 is the length of "<w:lang", so the attribute goes right behind the name, before the
        // element's other attributes.
        return out.insert(element + 7, " w:val=\"" + std::string(language) + "\"");
    }
    std::size_t properties_end = 0;
    const std::size_t properties = find_end_tag(styles, "</w:rPr", defaults, properties_end);
    if (properties != std::string_view::npos && properties < close)
        return out.insert(properties, lang);
    return out.insert(close, "<w:rPr>" + lang + "</w:rPr>");
}

std::string Converter::body_content(const std::vector<Replacement> &replacements)
{
    Body body;
    std::size_t text_size = 0;
    for (const Replacement &record : replacements) {
        text_size += record.input_string.size();
        std::string text = character_data(record.input_string);
        for (const Replacement::Block &block : record.blocks)
            text = block(text);
        if (record.split_paragraphs) {
            for (auto &paragraph : Paragraph::paragraphs_for_string(text, record))
                body << paragraph;
        } else {
            body << Paragraph::create_with_string(std::move(text), record);
        }
    }
    // Room for the texts, their escapes and the markup of a paragraph every few hundred bytes.
    std::string content;
    // One record of 1000 bytes in one paragraph reserves 1000 + 500 + 512 = 2012 bytes. This is
    // only an estimate: the string grows if escapes or blocks add more.
    content.reserve(text_size + text_size / 2 + 256 * (body.children().size() + 1));
    body.write_content(content);
    return content;
}

std::string Converter::replace_body(std::string_view document, std::string_view content)
{
    const std::size_t start = find_tag(document, "<w:body", 0);
    if (start == std::string_view::npos)
        fail(DOCUMENT_PART + " has no w:body element");
    const std::size_t start_end = tag_end(document, start);
    if (start_end == std::string_view::npos)
        fail(DOCUMENT_PART + " has an unfinished w:body start tag");

    std::string out;
    out.reserve(document.size() + content.size());
    if (document[start_end - 1] == '/') {  // <w:body/>: an empty body
        // Cuts off "/>" and opens the element instead, so "<w:body/>" with the content "<w:p/>"
        // becomes "<w:body><w:p/></w:body>". Attributes of the tag stay.
        out.append(document.substr(0, start_end - 1));
        out += '>';
        out.append(content);
        out += "</w:body>";
        out.append(document.substr(start_end + 1));
        return out;
    }
    std::size_t close_end = 0;
    const std::size_t close = find_end_tag(document, "</w:body", start_end + 1, close_end);
    if (close == std::string_view::npos)
        fail(DOCUMENT_PART + " has no end tag of its w:body element");
    out.append(document.substr(0, start_end + 1));
    out.append(content);
    // Given only the old text between the two tags, so a w:sectPr counts as final when nothing but
    // space separates it from the body's end tag.
    out.append(final_section_properties(document.substr(start_end + 1, close - start_end - 1)));
    out.append(document.substr(close));
    return out;
}

namespace {

// The template's document part with its body replaced by the records' paragraphs.
std::string document_text(const Template &source, const Configuration &config)
{
    // replace_body sees only text and cannot say which template it came from, so the path is put
    // in front of its reason here.
    try {
        return Converter::replace_body(source.read_part(DOCUMENT_PART), Converter::body_content(config.replacements));
    } catch (const ConversionError &error) {
        fail("the template " + config.template_path + " is unusable: " + error.what());
    }
}

}  // namespace

std::string Converter::to_s() const
{
    // Neither target_file nor language plays a part here: the language goes into the styles part,
    // which this text does not include.
    return document_text(Template(config_.template_path), config_);
}

void Converter::write_to_output_file()
{
    const std::string &target = config_.target_file;
    if (target.empty())
        fail("no file to write to");
    std::error_code error;
    if (fs::is_directory(target, error))
        fail("cannot write " + target + ": it is a folder");

    // Declared, like `parts`, before `out`: locals are destroyed in reverse order, so on an
    // exception the output archive is discarded while the data its sources point to still exists.
    const Template source(config_.template_path);
    // Built whole before anything is written: a failure here leaves the target untouched.
    PartTexts parts;
    parts.emplace(DOCUMENT_PART, document_text(source, config_));
    if (config_.language) {
        // Read outside the try block, because the reasons read_part gives already name the
        // template's path.
        const std::string styles = source.read_part(STYLES_PART);
        try {
            parts[STYLES_PART] = set_default_language(styles, *config_.language);
        } catch (const ConversionError &error) {
            fail("the template " + config_.template_path + " is unusable: " + error.what());
        }
    }

    // libzip writes the archive to a temporary file beside the target and renames it over the
    // target on close; discarding leaves the target as it was.
    int code = 0;
    // Truncating starts from an empty archive, so no entry of an earlier file at the target is
    // carried over.
    ZipPtr out(zip_open(target.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code));
    if (!out)
        fail("cannot write " + target + ": " + zip_error_text(code));
    source.copy_into(out.get(), parts);
    // A failed zip_close leaves the handle open, and `out` then discards it. After a success the
    // handle is gone, so it must be released, not discarded a second time.
    if (zip_close(out.get()) != 0)
        fail("cannot write " + target + ": " + zip_strerror(out.get()));
    (void)out.release();  // closed
}

}  // namespace Paperloom
