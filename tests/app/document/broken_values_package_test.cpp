// Packages whose settings archive holds a value that a property-list reader on its own would read
// as another value: each is refused with its own message and the open document stays as it was.
// Packages with what the desktop platform writes (reals in integer settings, whole or a slider's
// stops, 0/1 in booleans, string objects) still open, from binary and XML archives alike.

#include "document_test_support.hpp"
#include "platform_archive_builder.hpp"

#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <plist/plist.h>

#include <cstdlib>
#include <functional>

using namespace document_test;
using ::testing::AllOf;
using ::testing::HasSubstr;

namespace {

// Values of the package that are easy to find in its bytes and replace with broken ones.
const qint64 INTEGER_MARK = 424242;
const QString STRING_MARK = QStringLiteral("FillXgaps");
const QString SIXTEEN_MARK = QStringLiteral("SIXTEEN-BYTE-INT");  // as long as a 16-byte integer's bytes
const QString UTF16_MARK = QString::fromUtf8("Q\xC3\xA9");        // written as UTF-16: 00 51 00 E9

// The settings archive of a document whose every setting differs from a fresh document's, with
// the marks in place: gap_length holds INTEGER_MARK, task_text STRING_MARK, gap_fill_character
// UTF16_MARK, and hint_text_distractors_number (an integer setting) the text SIXTEEN_MARK.
QByteArray marked_index()
{
    LXKestroDocument other;
    change_every_setting(*other.text_processing_config(), 50);
    change_every_setting(*other.source_text_config(), 150);
    LXTextProcessingConfig &processing = *other.text_processing_config();
    processing["gap_length"]->set_value(INTEGER_MARK);
    processing["task_text"]->set_value(STRING_MARK);
    processing["gap_fill_character"]->set_value(UTF16_MARK);
    processing["hint_text_distractors_number"]->set_value(SIXTEEN_MARK);
    return settings_archive(other.source_text_config()->encode(), processing.encode());
}

QByteArray as_xml(const QByteArray &binary)
{
    plist_t top = nullptr;
    plist_from_bin(binary.constData(), uint32_t(binary.size()), &top);
    char *xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(top, &xml, &length);
    QByteArray bytes(xml, qsizetype(length));
    free(xml);
    plist_free(top);
    return bytes;
}

// `bytes` with `from` replaced by `to`; `from` must occur exactly once.
QByteArray patched(const QByteArray &bytes, const QByteArray &from, const QByteArray &to)
{
    EXPECT_EQ(bytes.count(from), 1) << from.toStdString();
    return QByteArray(bytes).replace(from, to);
}

// The XML of a marked archive with the value of gap_length written as `value`.
QByteArray xml_integer(const QByteArray &text)
{
    return patched(as_xml(marked_index()), "<integer>424242</integer>", "<integer>" + text + "</integer>");
}

// An entry of the same length as the binary "\x5F\x10\x10SIXTEEN-BYTE-INT" it replaces: a 16-byte
// integer, then two bytes no offset points at.
QByteArray sixteen_byte_integer(const QByteArray &high, const QByteArray &low)
{
    return QByteArray(1, '\x14') + high + low + QByteArray(2, '\0');
}

struct BrokenValueCase {
    const char *name;
    std::function<QByteArray()> index;
    const char *cause;  // what the message says after naming the archive's object
};

void PrintTo(const BrokenValueCase &c, std::ostream *os)
{
    *os << c.name;
}

class BrokenValuePackage : public ::testing::TestWithParam<BrokenValueCase> {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QTemporaryDir dir_;
};

}  // namespace

TEST_P(BrokenValuePackage, IsRefusedWithItsOwnMessageAndTheDocumentStaysAsItWas)
{
    const QString package = dir_.filePath(QStringLiteral("Broken.kestro"));
    write_package(package, {{"index.plist", GetParam().index()}, {"content.md", "Anderer Text"}});

    LXKestroDocument document;
    change_every_setting(*document.text_processing_config());
    document.setString(QStringLiteral("Mein Text\r\n"));
    const QVariantMap settings_before = settings_of(document);
    const int undo_steps = document.undoManager()->undoCount();
    const int change_count = document.changeCount();

    EXPECT_THAT(
        [&] { document.readFromURL(package, LXKestroDocument::DOCUMENT_TYPE); },
        ::testing::ThrowsMessage<std::runtime_error>(AllOf(
            HasSubstr(
                "“Broken.kestro” is not a Kestro document: index.plist is not a settings archive (keyed archive: "),
            HasSubstr(GetParam().cause))));
    EXPECT_EQ(settings_of(document), settings_before);
    EXPECT_EQ(document.text_storage()->string(), QStringLiteral("Mein Text\r\n"));
    EXPECT_EQ(document.undoManager()->undoCount(), undo_steps);
    EXPECT_EQ(document.changeCount(), change_count);
    EXPECT_FALSE(document.document_file_wrapper().has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Values, BrokenValuePackage,
    ::testing::Values(
        BrokenValueCase{"WordAsInteger", [] { return xml_integer("drei"); },
                        "holds the integer \"drei\", which is not a number)"},
        BrokenValueCase{"EmptyInteger", [] { return xml_integer(""); }, "holds an empty <integer>)"},
        BrokenValueCase{"TwentyThreeDigitInteger", [] { return xml_integer("12345678901234567890123"); },
                        "holds the integer \"12345678901234567890123\", which is out of range for a 64-bit integer)"},
        BrokenValueCase{"OctalLookingInteger", [] { return xml_integer("010"); },
                        "holds the integer \"010\", which is not a number)"},
        BrokenValueCase{"SixteenByteIntegerBeyond64Bits",
                        [] {
                            return patched(marked_index(), "\x5F\x10\x10" + SIXTEEN_MARK.toLatin1(),
                                           sixteen_byte_integer(QByteArray(8, '\0'), QByteArray(8, '\xFF')));
                        },
                        "holds a 16-byte integer that is out of range for a 64-bit integer)"},
        BrokenValueCase{"LoneSurrogateEntityInXml",
                        [] {
                            return patched(as_xml(marked_index()), "<string>FillXgaps</string>",
                                           "<string>Fill&#xD800;gaps</string>");
                        },
                        "holds the character reference &#xD800;, which stands for no character)"},
        BrokenValueCase{"NulInBinaryString",
                        [] { return patched(marked_index(), "FillXgaps", QByteArray("Fill\0gaps", 9)); },
                        "holds a string with a NUL character)"},
        BrokenValueCase{"ClassKeyTwiceInXml",
                        [] {
                            QByteArray xml = as_xml(marked_index());
                            const qsizetype key = xml.indexOf("<key>$class</key>");
                            const qsizetype end = xml.indexOf("</dict>", key) + qsizetype(strlen("</dict>"));
                            return xml.insert(end, xml.mid(key, end - key));
                        },
                        "has the key \"$class\" twice)"},
        BrokenValueCase{"TextInTrue",
                        [] {
                            QByteArray xml = as_xml(marked_index());
                            return xml.replace(xml.indexOf("<true/>"), 7, "<true>x</true>");
                        },
                        "holds text in <true/>: \"x\")"},
        BrokenValueCase{
            "NoPlistRoot",
            [] { return as_xml(marked_index()).replace("<plist version=\"1.0\">", "").replace("</plist>", ""); },
            "XML property list without a <plist> root (it starts with <dict>))"}),
    [](const auto &info) { return std::string(info.param.name); });

// The binary duplicate key needs a key of the setting's own to rename; the writer reserves "$".
TEST(BrokenValuePackageBinary, ClassKeyTwiceIsRefused)
{
    LXKestroDocument other;
    platform::ArchiveObject setting = *other.text_processing_config()->value_for_key("gap_length")->encode().asObject();
    setting.members.append({QStringLiteral("Xclass"), platform::ArchiveValue(qint64(0))});
    platform::ArchiveObject processing = *other.text_processing_config()->encode().asObject();
    for (auto &member : processing.members) {
        if (member.first == QLatin1String("gap_length"))
            member.second = platform::ArchiveValue(setting);
    }
    const QByteArray index =
        patched(settings_archive(other.source_text_config()->encode(), platform::ArchiveValue(processing)),
                "\x56Xclass", "\x56$class");
    QTemporaryDir dir;
    const QString package = dir.filePath(QStringLiteral("Twice.kestro"));
    write_package(package, {{"index.plist", index}, {"content.md", "Text"}});
    LXKestroDocument document;
    document.setString(QStringLiteral("Mein Text"));
    const QVariantMap settings_before = settings_of(document);
    EXPECT_THAT([&] { document.readFromURL(package, LXKestroDocument::DOCUMENT_TYPE); },
                ::testing::ThrowsMessage<std::runtime_error>(HasSubstr("has the key \"$class\" twice)")));
    EXPECT_EQ(settings_of(document), settings_before);
    EXPECT_EQ(document.text_storage()->string(), QStringLiteral("Mein Text"));
}

// One setting's text holds a lone surrogate (half of a character, as the platform's strings may
// hold one): the package opens with that setting at its default and the note that says so, every
// other setting and the text as stored; the next save writes the default. An XML archive cannot
// hold one (no character reference stands for it) and stays refused above.
TEST(BrokenValuePackageBinary, ALoneSurrogateInOneSettingsTextOpensAtItsDefaultWithTheNote)
{
    QTemporaryDir dir;
    const QString package = dir.filePath(QStringLiteral("Half.kestro"));
    write_package(package, {{"index.plist", patched(marked_index(), QByteArray("\x62\x00\x51\x00\xE9", 5),
                                                    QByteArray("\x62\x00\x51\xD8\x00", 5))},
                            {"content.md", "Anderer Text"}});
    LXKestroDocument expected;
    write_package(dir.filePath(QStringLiteral("Whole.kestro")),
                  {{"index.plist", marked_index()}, {"content.md", "Anderer Text"}});
    expected.readFromURL(dir.filePath(QStringLiteral("Whole.kestro")), LXKestroDocument::DOCUMENT_TYPE);
    (*expected.text_processing_config())["gap_fill_character"]->set_value(QStringLiteral("_"));

    const QStringList other_notes = expected.take_setting_notes();  // the marked archive's other misfits

    LXKestroDocument document;
    document.readFromURL(package, LXKestroDocument::DOCUMENT_TYPE);
    EXPECT_EQ(settings_of(document), settings_of(expected));
    EXPECT_EQ(document.source_string(), QStringLiteral("Anderer Text"));
    QStringList notes = document.take_setting_notes();
    EXPECT_TRUE(notes.removeOne(QStringLiteral(
        "Gaps: “Gap fill character” held “Q\uFFFD”, a text with half a character in it (shown as \uFFFD); the "
        "field now holds “_”.")))
        << notes.join(u'\n').toStdString();
    EXPECT_EQ(notes, other_notes);

    document.saveToURL(package);
    LXKestroDocument reread;
    reread.readFromURL(package, LXKestroDocument::DOCUMENT_TYPE);
    EXPECT_EQ(settings_of(reread), settings_of(expected));
    EXPECT_THAT(reread.take_setting_notes(), ::testing::IsEmpty()) << "the save wrote the values in use";
}

// ---- what the desktop platform writes ----

namespace {

QByteArray platform_index()
{
    PlatformArchive a;
    const uint64_t integer = a.add(plist_new_string("integer"));
    const uint64_t boolean = a.add(plist_new_string("boolean"));
    const uint64_t string = a.add(plist_new_string("string"));
    const uint64_t processing =
        a.model("LXTextProcessingConfig",
                {
                    {"gap_length", a.setting(integer, a.add(plist_new_real(4.0)))},
                    {"hint_show_mode", a.setting(integer, a.add(plist_new_uint(4)))},  // the last choice
                    {"hint_text_distractors_number",
                     a.setting(integer, a.add(plist_new_real(18 * 20.0 / 19)))},  // a slider's stop
                    {"gap_number_gaps", a.setting(boolean, a.add(plist_new_uint(1)))},
                    {"hint_lower_case", a.setting(boolean, a.add(plist_new_uint(0)))},
                    {"task_text", a.setting(string, a.string_object("Setze die W\xC3\xB6rter ein \xF0\x9F\x98\x80"))},
                });
    const uint64_t source =
        a.model("LXSourceTextConfig", {{"lang_tag", a.setting(integer, a.add(plist_new_real(3.0)))}});
    return a.finish(processing, source);
}

class PlatformPackage : public ::testing::TestWithParam<bool> {};

}  // namespace

TEST_P(PlatformPackage, Opens)
{
    QTemporaryDir dir;
    const QString package = dir.filePath(QStringLiteral("Desktop.kestro"));
    write_package(package,
                  {{"index.plist", GetParam() ? as_xml(platform_index()) : platform_index()}, {"content.md", "Text"}});
    LXKestroDocument document;
    document.readFromURL(package, LXKestroDocument::DOCUMENT_TYPE);
    LXTextProcessingConfig &processing = *document.text_processing_config();
    EXPECT_EQ(processing["gap_length"]->value(), QVariant(qint64(4)));
    EXPECT_EQ(processing["hint_show_mode"]->value(), QVariant(qint64(4)));
    EXPECT_EQ(processing["hint_text_distractors_number"]->value(), QVariant(18 * 20.0 / 19));
    EXPECT_EQ(processing["gap_number_gaps"]->value(), QVariant(true));
    EXPECT_EQ(processing["hint_lower_case"]->value(), QVariant(false));
    EXPECT_EQ(processing["task_text"]->value(),
              QVariant(QString::fromUtf8("Setze die W\xC3\xB6rter ein \xF0\x9F\x98\x80")));
    EXPECT_EQ((*document.source_text_config())["lang_tag"]->value(), QVariant(qint64(3)));
    EXPECT_EQ(document.text_storage()->string(), QStringLiteral("Text"));
}

INSTANTIATE_TEST_SUITE_P(BinaryAndXml, PlatformPackage, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "Xml" : "Binary"; });
