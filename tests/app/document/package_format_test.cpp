// The document package on disk: what is saved reads back exactly, the settings archive is a
// genuine keyed archive that an independent reader understands, packages in the form the desktop
// platform writes open, and broken packages are refused whole, the document left as it was (a
// setting whose value cannot be used refuses nothing: stored_setting_values_test).

#include "document_test_support.hpp"
#include "folder_lock_holder.hpp"
#include "platform/foundation/document_controller.hpp"
#include "platform/foundation/file_path.hpp"
#include "platform/rich_text/text_document_binding.hpp"
#include "platform_archive_builder.hpp"
#include "unprivileged_scope.hpp"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <plist/plist.h>

#include <cstdlib>
#include <fcntl.h>
#include <ftw.h>
#include <iostream>
#include <optional>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>

using namespace document_test;
using platform::ArchiveObject;
using platform::ArchiveValue;
using ::testing::HasSubstr;

namespace {

// Gives each test a temporary folder of its own that goes away with the fixture, so packages with
// equal names in different tests cannot meet.
class PackageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // QTemporaryDir makes a folder that its owner alone can enter. Opened up to 0755, it lets
        // a test that has given up root's permissions still reach its package, so a refusal comes
        // from the entry under test and not from the folder around it.
        ASSERT_TRUE(dir_.isValid());
        ::chmod(QFile::encodeName(dir_.path()).constData(), 0755);  // reachable by "nobody"
    }
    QString path(const char *name) const { return dir_.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir_;
};

// ---- round trip ----

struct TextCase {
    const char *name;
    // The text as UTF-8 bytes. The test decodes it for the document and, unless `file` is set,
    // expects the same bytes in content.md.
    QByteArray utf8;
    // Unset means null, and the test asks isNull, not isEmpty, so a case could still demand an
    // empty file.
    QByteArray file = {};  // what content.md holds, when it is not `utf8`
};

// GoogleTest finds this overload through the type of its argument and prints the name in place of
// the structure's raw bytes.
void PrintTo(const TextCase &c, std::ostream *os)
{
    *os << c.name;
}

class PackageRoundTrip : public PackageTest, public ::testing::WithParamInterface<TextCase> {};

}  // namespace

TEST_P(PackageRoundTrip, EverySettingAndTheTextComeBackExactly)
{
    // QString::fromUtf8 would drop a leading byte-order mark; the text here keeps it.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    // For the bytes EF BB BF followed by "Mit BOM" this gives U+FEFF and seven letters, 8
    // characters in all.
    const QString text = decoder.decode(GetParam().utf8);
    LXKestroDocument saved;
    change_every_setting(*saved.text_processing_config());
    change_every_setting(*saved.source_text_config(), 100);
    saved.setString(text);
    saved.saveToURL(path("Round.kestro"));
    // The bytes on disk are checked before the package is read back; otherwise a fault in writing
    // could be cancelled by the opposite fault in reading.
    EXPECT_EQ(read_member(path("Round.kestro"), "content.md"),
              GetParam().file.isNull() ? GetParam().utf8 : GetParam().file);

    LXKestroDocument read;
    read.readFromURL(path("Round.kestro"), LXKestroDocument::DOCUMENT_TYPE);
    EXPECT_EQ(settings_of(read), settings_of(saved));
    // Compares string(), which carries the line ends as they were stored; in the plain text a CRLF
    // and a single \n would look alike.
    EXPECT_EQ(read.text_storage()->string(), text);
    EXPECT_FALSE(read.undoManager()->canUndo()) << "reading is no step of the history";
}

// Some literals are split after an escape because a hex escape takes in every hex digit that
// follows: in "L\xC3\xBC" "cke_" the c would otherwise become part of \xBC. The last case holds a
// real U+FFFD, which is a valid character and must not be taken for the trace of a failed
// decoding. The names become part of the test names, so they have to be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Texts, PackageRoundTrip,
                         ::testing::Values(TextCase{"Empty", QByteArray()},
                                           TextCase{"NonBmpAndCombining",
                                                    "Gru\xC3\x9F \xF0\x9F\x98\x80 \xF0\x9D\x84\x9E e\xCC\x81 _L\xC3\xBC"
                                                    "cke_"},
                                           TextCase{"CrlfLineEnds", "Erste Zeile\r\nZweite Zeile\r\n"},
                                           TextCase{"LoneCrLineEnds", "Erste Zeile\rZweite Zeile\r"},
                                           TextCase{"MixedLineEndsAndSeparators", "a\r\n\rb\n\r\nc\xE2\x80\xA8"
                                                                                  "d\xE2\x80\xA9"
                                                                                  "e\xC2\xA0"
                                                                                  "f"},
                                           // Behind a mark of its own, which reading drops.
                                           TextCase{"LeadingZeroWidthNoBreakSpace", "\xEF\xBB\xBFMit BOM",
                                                    "\xEF\xBB\xBF\xEF\xBB\xBFMit BOM"},
                                           TextCase{"WrittenReplacementCharacter", "Gr\xEF\xBF\xBD\xC3\x9F"}),
                         [](const auto &info) { return std::string(info.param.name); });

// A byte-order mark at the start of content.md, as some editors write one, is no character of the
// text: it is dropped on reading, counts towards no limit, and the next save writes the text
// without it. A second mark, or one inside the text, is a character and stays.
TEST_F(PackageTest, ALeadingByteOrderMarkIsDroppedOnReading)
{
    const QByteArray mark = "\xEF\xBB\xBF";
    // The limit counts characters, not bytes. With three-byte letters the longest text takes 3 ×
    // 524288 = 1572864 bytes, and the mark in front brings the file to 1572867, which must still
    // open.
    const qsizetype longest = LXDocumentInterface::MAX_TEXT_LENGTH;
    struct Case {
        const char *name;
        QByteArray content;
        QString text;
        // The saved bytes differ from `content` where a single mark was dropped. With two marks
        // the second is part of the text, so the save has to write a mark in front of it again;
        // without that the next reading would drop the character itself.
        QByteArray saved;  // content.md once the document read is saved again
    };
    const Case cases[] = {
        {"a mark", mark + "Mit BOM", QStringLiteral("Mit BOM"), "Mit BOM"},
        {"two marks", mark + mark + "x", QStringLiteral("\uFEFFx"), mark + mark + "x"},
        {"a mark inside", "a" + mark + "b", QStringLiteral("a\uFEFFb"), "a" + mark + "b"},
        {"a mark before the longest text", mark + QByteArray(longest, 'a'), QString(longest, u'a'),
         QByteArray(longest, 'a')},
        {"a mark before the longest text of three-byte letters", mark + QString(longest, u'\u20AC').toUtf8(),
         QString(longest, u'\u20AC'), QString(longest, u'\u20AC').toUtf8()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LXKestroDocument saved;
        // Saving a valid package first and then overwriting content.md keeps index.plist good, so
        // the bytes of the text are what varies between the cases.
        saved.saveToURL(path("Mark.kestro"));
        QFile content(path("Mark.kestro") + QStringLiteral("/content.md"));
        ASSERT_TRUE(content.open(QIODevice::WriteOnly | QIODevice::Truncate));
        content.write(c.content);
        // QFile buffers what is written; closing it puts the bytes on disk before the document
        // reads them.
        content.close();

        LXKestroDocument read;
        ASSERT_NO_THROW(read.readFromURL(path("Mark.kestro"), LXKestroDocument::DOCUMENT_TYPE));
        // The sizes are compared first and the texts with EXPECT_TRUE, because a failing EXPECT_EQ
        // would print two texts of half a million characters.
        EXPECT_EQ(read.text_storage()->string().size(), c.text.size());
        EXPECT_TRUE(read.text_storage()->string() == c.text);
        read.saveToURL(path("Mark.kestro"));
        EXPECT_TRUE(read_member(path("Mark.kestro"), "content.md") == c.saved);
    }
}

TEST_F(PackageTest, ExtraMembersAndKeysAreIgnored)
{
    LXKestroDocument source;
    source.text_processing_config()->value_for_key("gap_length")->set_value(qint64(6));
    platform::ArchiveDictionary root;
    // The unknown entry stands between the two models, so the reader has to find them by key and
    // not by position.
    root.entries = {{"text_processing_config", source.text_processing_config()->encode()},
                    {"unknown_config", ArchiveValue("ignored")},
                    {"source_text_config", source.source_text_config()->encode()}};
    write_package(path("Extra.kestro"), {{"index.plist", platform::archiveToData(ArchiveValue(std::move(root)))},
                                         {"content.md", "Text"},
                                         {"notes.txt", "ignored"}});
    LXKestroDocument read;
    // Reading takes a type other than the document's own without complaint; the type is checked on
    // writing, as the next test shows.
    read.readFromURL(path("Extra.kestro"), QStringLiteral("any type"));
    EXPECT_EQ(read.text_processing_config()->value_for_key("gap_length")->value(), QVariant(qint64(6)));
    EXPECT_EQ(read.source_string(), QStringLiteral("Text"));
}

TEST_F(PackageTest, OnlyTheKestroTypeIsWritten)
{
    LXKestroDocument document;
    // StrEq fixes the whole message, so a change of its wording shows here.
    EXPECT_THAT([&] { document.fileWrapperOfType(QStringLiteral("RTF")); },
                ::testing::ThrowsMessage<std::runtime_error>(
                    ::testing::StrEq("Document type other than 'Kestro text' requested")));
}

// ---- the archive as an independent reader sees it ----

namespace {

using PlistPtr = std::unique_ptr<std::remove_pointer_t<plist_t>, decltype(&plist_free)>;

QString string_of(plist_t node)
{
    // A node of another kind, or none at all, yields a marker that equals no expected string. The
    // comparison then fails with readable output, and no null pointer is read.
    if (plist_get_node_type(node) != PLIST_STRING)
        return QStringLiteral("<not a string>");
    // The library hands out a copy of the string that belongs to the caller, hence the free once
    // QString has its own copy.
    char *text = nullptr;
    plist_get_string_val(node, &text);
    QString result = QString::fromUtf8(text);
    free(text);
    return result;
}

// The object an "$objects" reference points to.
plist_t deref(plist_t objects, plist_t reference)
{
    EXPECT_EQ(plist_get_node_type(reference), PLIST_UID);
    // In a keyed archive the objects stand in one list and refer to each other by index. EXPECT
    // does not stop the helper, so for a node that is no reference the index stays 0, which is the
    // archive's "$null" entry, and the caller's comparison fails too.
    uint64_t uid = 0;
    plist_get_uid_val(reference, &uid);
    return plist_array_get_item(objects, uint32_t(uid));
}

// An object's "$class" refers to a class entry whose "$classes" lists the class itself and then
// its ancestors. A setting, for example, gives LXConfigObject and NSObject.
QStringList class_chain(plist_t objects, plist_t object)
{
    plist_t classes = plist_dict_get_item(deref(objects, plist_dict_get_item(object, "$class")), "$classes");
    QStringList chain;
    for (uint32_t i = 0; i < plist_array_get_size(classes); ++i)
        chain << string_of(plist_array_get_item(classes, i));
    return chain;
}

// The archived value of a setting as a QVariant of the setting's data type, checking the node type.
QVariant archived_value(plist_t node, const QString &datatype)
{
    // Both the data type and the node type have to fit: an integer setting archived as a real
    // number falls through to the marker at the end.
    const plist_type type = plist_get_node_type(node);
    if (datatype == LXConfigObject::INTEGER && type == PLIST_UINT) {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        return qint64(value);
    }
    // The program's own archive must hold a true boolean node here, although reading also accepts
    // the numbers 0 and 1 for such a setting.
    if (datatype == LXConfigObject::BOOLEAN && type == PLIST_BOOLEAN) {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return value != 0;
    }
    if (datatype == LXConfigObject::STRING && type == PLIST_STRING)
        return string_of(node);
    // Equals no setting's value, so the caller's EXPECT_EQ fails and its output names the node
    // type that was found.
    return QStringLiteral("<node type %1 for %2>").arg(int(type)).arg(datatype);
}

// Goes through the settings of the live model and looks each one up in the archived one, so a
// setting that was left out of the archive is noticed.
void expect_archived_model(plist_t objects, plist_t model, LXConfigModel &expected)
{
    EXPECT_EQ(class_chain(objects, model), (QStringList{expected.class_name(), "LXConfigModel", "NSObject"}));
    for (const auto &[key, setting] : expected.config_values()) {
        SCOPED_TRACE(key.toStdString());
        plist_t object = deref(objects, plist_dict_get_item(model, key.toUtf8().constData()));
        // Guards the lookups below, which need a dictionary. A failure leaves this helper but not
        // the test, so the other model is still compared.
        ASSERT_EQ(plist_get_node_type(object), PLIST_DICT);
        EXPECT_EQ(class_chain(objects, object), (QStringList{"LXConfigObject", "NSObject"}));
        // The setting archives its own key as nil, which a keyed archive writes as a reference to
        // "$null". The name is found as the key in the model's dictionary instead.
        EXPECT_EQ(string_of(deref(objects, plist_dict_get_item(object, "key"))), QStringLiteral("$null"));
        EXPECT_EQ(string_of(deref(objects, plist_dict_get_item(object, "datatype"))), setting->datatype());
        EXPECT_EQ(archived_value(deref(objects, plist_dict_get_item(object, "value")), setting->datatype()),
                  setting->value());
    }
}

}  // namespace

TEST_F(PackageTest, SavedIndexIsABinaryKeyedArchiveOfBothModels)
{
    LXKestroDocument document;  // untouched settings are saved too, at their defaults
    change_every_setting(*document.text_processing_config());
    document.saveToURL(path("Archive.kestro"));

    const QByteArray bytes = read_member(path("Archive.kestro"), "index.plist");
    // The mark of the binary property list format. Checked first, since the parser called next
    // takes that format alone.
    ASSERT_TRUE(bytes.startsWith("bplist00"));
    plist_t parsed = nullptr;
    plist_from_bin(bytes.constData(), uint32_t(bytes.size()), &parsed);
    // Takes over the parsed tree at once, so that a failing ASSERT still frees it. The nodes
    // fetched below belong to this tree and must not be freed or used after it.
    PlistPtr top(parsed, &plist_free);
    ASSERT_TRUE(top);
    EXPECT_EQ(string_of(plist_dict_get_item(top.get(), "$archiver")), QStringLiteral("NSKeyedArchiver"));
    plist_t objects = plist_dict_get_item(top.get(), "$objects");
    plist_t root = deref(objects, plist_dict_get_item(plist_dict_get_item(top.get(), "$top"), "root"));
    EXPECT_EQ(class_chain(objects, root), (QStringList{"NSDictionary", "NSObject"}));

    // An archived dictionary is two parallel lists: entry 0 of NS.keys belongs to entry 0 of
    // NS.objects. The sizes are checked before any index is used.
    plist_t keys = plist_dict_get_item(root, "NS.keys");
    plist_t models = plist_dict_get_item(root, "NS.objects");
    ASSERT_EQ(plist_array_get_size(keys), 2u);
    ASSERT_EQ(plist_array_get_size(models), 2u);
    // The order of the two keys is fixed. That lets equal settings give equal bytes, on which
    // EverySaveWritesTheChangesSinceTheLastOne relies when it compares whole index files.
    EXPECT_EQ(string_of(deref(objects, plist_array_get_item(keys, 0))), QStringLiteral("source_text_config"));
    EXPECT_EQ(string_of(deref(objects, plist_array_get_item(keys, 1))), QStringLiteral("text_processing_config"));
    expect_archived_model(objects, deref(objects, plist_array_get_item(models, 0)), *document.source_text_config());
    expect_archived_model(objects, deref(objects, plist_array_get_item(models, 1)), *document.text_processing_config());
}

// ---- a package as the desktop platform writes it ----

namespace {

QByteArray platform_written_index()
{
    PlatformArchive a;
    // Shared data-type strings, as the archiver stores equal strings once.
    const uint64_t integer = a.add(plist_new_string("integer"));
    const uint64_t boolean = a.add(plist_new_string("boolean"));
    const uint64_t string = a.add(plist_new_string("string"));
    // Many values are stored in another kind of node than their data type suggests: integer
    // settings as real numbers, such as 5 + 75/29, about 7.586, and booleans as 1 and 0. The
    // reader has to go by the data type and convert. The model also holds a setting that the
    // program does not have, and lacks some that it has.
    const uint64_t processing =
        a.model("LXTextProcessingConfig",
                {
                    {"gap_length", a.setting(integer, a.add(plist_new_real(5 + 3 * 25.0 / 29)))},  // a slider's stop
                    {"nth_word_gap_every", a.setting(integer, a.add(plist_new_real(5.0)))},        // a slider's real
                    {"hint_text_distractors_number", a.setting(integer, a.add(plist_new_real(20.0 / 19)))},
                    {"hint_obfuscate_mode", a.setting(integer, a.add(plist_new_uint(3)))},  // a pop-up's tag
                    {"gap_number_gaps", a.setting(boolean, a.add(plist_new_uint(1)))},      // a check box's 0/1
                    {"hint_lower_case", a.setting(boolean, a.add(plist_new_uint(0)))},
                    {"include_key", a.setting(boolean, a.add(plist_new_bool(0)))},
                    {"task_text", a.setting(string, a.string_object("Setze die W\xC3\xB6rter ein"))},
                    {"gap_fill_character", a.setting(string, a.add(plist_new_string(".")))},
                    {"retired_setting", a.setting(integer, a.add(plist_new_uint(1)))},  // unknown: ignored
                });
    const uint64_t source = a.model("LXSourceTextConfig", {{"lang_tag", a.setting(integer, a.add(plist_new_uint(3)))}});
    return a.finish(processing, source);
}

}  // namespace

TEST_F(PackageTest, OpensAPackageInTheFormTheDesktopPlatformWrites)
{
    write_package(path("Desktop.kestro"), {{"index.plist", platform_written_index()},
                                           {"content.md", "Ein _Text_.\r\nZweite Zeile \xF0\x9F\x98\x80"}});
    platform::DocumentController controller(LXKestroDocument::DOCUMENT_TYPE,
                                            [] { return std::make_unique<LXKestroDocument>(); });
    // The cast holds because the factory given to the controller makes nothing but
    // LXKestroDocument.
    auto *document = static_cast<LXKestroDocument *>(controller.openDocument(path("Desktop.kestro"), false));
    LXTextProcessingConfig &processing = *document->text_processing_config();
    EXPECT_EQ(processing["gap_length"]->value(), QVariant(5 + 3 * 25.0 / 29));  // a slider's stop, kept
    // A real number without a fraction is read as an integer, 5.0 as 5, while 20/19 and 5 + 75/29
    // keep their fraction and stay doubles.
    EXPECT_EQ(processing["nth_word_gap_every"]->value(), QVariant(qint64(5)));
    EXPECT_EQ(processing["hint_text_distractors_number"]->value(), QVariant(20.0 / 19));
    EXPECT_EQ(processing["hint_obfuscate_mode"]->value(), QVariant(qint64(3)));
    // The archive held the numbers 1 and 0; the data type "boolean" turns them into true and
    // false.
    EXPECT_EQ(processing["gap_number_gaps"]->value(), QVariant(true));
    EXPECT_EQ(processing["hint_lower_case"]->value(), QVariant(false));
    EXPECT_EQ(processing["include_key"]->value(), QVariant(false));
    EXPECT_EQ(processing["task_text"]->value(), QVariant(QStringLiteral("Setze die Wörter ein")));
    EXPECT_EQ(processing["gap_fill_character"]->value(), QVariant(QStringLiteral(".")));
    EXPECT_EQ(processing["hint_show_mode"]->value(), LXTextProcessingConfig()["hint_show_mode"]->value())
        << "a setting the package lacks keeps its default";
    EXPECT_EQ((*document->source_text_config())["lang_tag"]->value(), QVariant(qint64(3)));
    EXPECT_EQ(document->text_storage()->string(), QString::fromUtf8("Ein _Text_.\r\nZweite Zeile \xF0\x9F\x98\x80"));
    // Converting values while reading is no edit, so a package from the other platform does not
    // open as changed.
    EXPECT_FALSE(document->isDocumentEdited());

    // Saved again, the values are normalised by data type.
    document->save();
    // Compares with the open document, not with the first file: after one pass through the
    // program's own writer the values, fractions included, must read back unchanged.
    LXKestroDocument reread;
    reread.readFromURL(path("Desktop.kestro"), LXKestroDocument::DOCUMENT_TYPE);
    EXPECT_EQ(settings_of(reread), settings_of(*document));
}

// ---- broken packages ----

namespace {

// Gives a copy of the archived object another class name; the object passed in stays as it is and
// must hold an archived object, not a plain value. The name stands in two places, as the class and
// as the first entry of its chain, and both have to agree.
ArchiveValue with_class(const ArchiveValue &archived, const QString &class_name)
{
    ArchiveObject object = *archived.asObject();
    object.className = class_name;
    object.classChain.first() = class_name;
    return ArchiveValue(std::move(object));
}

// The bytes of a path for system calls. The result is a temporary, so constData() may be passed
// straight into a call but must not be kept beyond that statement.
QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

// Puts a symbolic link to `target` in the place of the member.
void link_member(const QString &package, const char *member, const QByteArray &target)
{
    // One call removes a file and the other a folder, and whichever does not fit does nothing. The
    // name has to be free, since symlink fails on an existing entry. A relative target counts from
    // the package folder: ".." is the folder around the package.
    const QString path = package + u'/' + QString::fromLatin1(member);
    QFile::remove(path);
    QDir(path).removeRecursively();
    ASSERT_EQ(::symlink(target.constData(), native(path).constData()), 0);
}

// A member that holds `size` bytes without taking the space (a sparse file).
void grow_member(const QString &package, const char *member, qint64 size)
{
    // ReadWrite opens the file without emptying it, so the resize just lengthens it: the old bytes
    // stay in front and the rest reads as zeros.
    QFile file(package + u'/' + QString::fromLatin1(member));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(size));
}

struct BrokenCase {
    const char *name;
    const char *message;  // a part of the error's message
    // Turns the valid package at `path` (other values than the document's) into a broken one.
    std::function<void(const QString &path, const ArchiveValue &source, const ArchiveValue &processing)> breakIt;
    // Set where the fault is a file mode, which root would simply ignore. The test then gives up
    // root's permissions before reading, or skips if it cannot.
    bool needsPermissions = false;
};

void PrintTo(const BrokenCase &c, std::ostream *os)
{
    *os << c.name;
}

class BrokenPackage : public PackageTest, public ::testing::WithParamInterface<BrokenCase> {};

}  // namespace

TEST_P(BrokenPackage, IsRefusedWithItsOwnMessageAndTheDocumentStaysAsItWas)
{
    // The package's values all differ from the document's, so any partial reading would show.
    LXKestroDocument other;
    change_every_setting(*other.text_processing_config(), 50);
    change_every_setting(*other.source_text_config(), 150);
    const QString package = path("Broken.kestro");
    write_package(package, {{"index.plist", settings_archive(other.source_text_config()->encode(),
                                                             other.text_processing_config()->encode())},
                            {"content.md", "Anderer Text"}});
    // The two encoded models are passed along so that a case can build an archive in which one
    // thing is wrong and the rest is good.
    GetParam().breakIt(package, other.source_text_config()->encode(), other.text_processing_config()->encode());
    // An ASSERT or GTEST_SKIP inside the case's function leaves that function alone. Without this
    // check the test would go on with a package that was never broken.
    if (IsSkipped() || HasFatalFailure())
        return;

    LXKestroDocument document;
    change_every_setting(*document.text_processing_config());
    document.setString(QStringLiteral("Mein Text\r\n"));
    const QVariantMap settings_before = settings_of(document);
    // Taken after the document has been filled, so that a failed reading is caught whether it adds
    // steps to the history or clears it.
    const int undo_steps = document.undoManager()->undoCount();
    const int change_count = document.changeCount();
    // With the text document fetched here, the check below shows that a refused package does not
    // replace the one an editor would be using.
    QTextDocument *text_before = platform::textDocumentOf(*document.text_storage());

    // Lives until the end of the test, so the reading runs without root's permissions. It starts
    // after the package was built and broken, which may need them, and is created for the cases
    // that ask for it.
    std::optional<UnprivilegedScope> nobody;
    if (GetParam().needsPermissions && !nobody.emplace().active())
        GTEST_SKIP() << "cannot give up root's permissions here";
    EXPECT_THAT([&] { document.readFromURL(package, LXKestroDocument::DOCUMENT_TYPE); },
                ::testing::ThrowsMessage<std::runtime_error>(HasSubstr(GetParam().message)));
    EXPECT_EQ(settings_of(document), settings_before);
    EXPECT_EQ(document.text_storage()->string(), QStringLiteral("Mein Text\r\n"));
    EXPECT_EQ(platform::textDocumentOf(*document.text_storage()), text_before);
    EXPECT_EQ(document.undoManager()->undoCount(), undo_steps);
    EXPECT_EQ(document.changeCount(), change_count);
    // This document was neither saved nor successfully read, so it must hold no file wrapper; one
    // left behind would come from the refused package.
    EXPECT_FALSE(document.document_file_wrapper().has_value());
}

// The messages are matched as parts, so a case names what matters to it. Most faults have wording
// of their own, which shows that the package was refused for the intended reason and not for
// another one.
INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenPackage,
    ::testing::Values(
        BrokenCase{"RegularFileInsteadOfFolder",
                   "Error in LXKestroDocument::readFromFileWrapper "
                   "{\"NSLocalizedDescription\"=>\"Illegal Document Format\"}",
                   [](const QString &path, auto, auto) {
                       // The folder has to go first, since a file cannot take the name of an
                       // existing folder.
                       QDir(path).removeRecursively();
                       QFile file(path);
                       file.open(QIODevice::WriteOnly);
                       file.write("plain");
                   }},
        BrokenCase{"MissingIndex", "“Broken.kestro” is not a Kestro document: index.plist is missing",
                   [](const QString &path, auto, auto) { QFile::remove(path + "/index.plist"); }},
        BrokenCase{"MissingContent", "“Broken.kestro” is not a Kestro document: content.md is missing",
                   [](const QString &path, auto, auto) { QFile::remove(path + "/content.md"); }},
        BrokenCase{"FolderWithNeitherMember",
                   "“Broken.kestro” is not a Kestro document: it is a folder without index.plist and "
                   "content.md",
                   [](const QString &path, auto, auto) {
                       // With both members gone the message speaks of the folder as a whole and
                       // does not name just one of them, as the two cases before do.
                       QFile::remove(path + "/index.plist");
                       QFile::remove(path + "/content.md");
                   }},
        BrokenCase{"IndexIsAFolder", "index.plist is a folder, not a file",
                   [](const QString &path, auto, auto) {
                       QFile::remove(path + "/index.plist");
                       // The name is there but is a folder, so the message must not call
                       // index.plist missing.
                       QDir().mkdir(path + "/index.plist");
                   }},
        BrokenCase{"IndexIsNotAPlist", "index.plist is not a settings archive",
                   [](const QString &path, auto, auto) {
                       // A valid content.md keeps the index the one fault in the package; the
                       // cases below that rewrite both members do the same.
                       write_package(path, {{"index.plist", "<html>not a plist"}, {"content.md", "x"}});
                   }},
        BrokenCase{"RootIsNotAMap", "the settings archive does not hold a map of settings",
                   [](const QString &path, auto, auto) {
                       // This is a genuine keyed archive, so it passes the check of the case
                       // before and fails later, at the type of its root object.
                       write_package(path, {{"index.plist", platform::archiveToData(ArchiveValue("just text"))},
                                            {"content.md", "x"}});
                   }},
        BrokenCase{"MissingModel", "the settings archive holds no source_text_config",
                   [](const QString &path, auto, const ArchiveValue &processing) {
                       platform::ArchiveDictionary root;
                       root.entries = {{"text_processing_config", processing}};
                       write_package(path, {{"index.plist", platform::archiveToData(ArchiveValue(std::move(root)))},
                                            {"content.md", "x"}});
                   }},
        BrokenCase{"UnknownModelClass", "LXForeignConfig",
                   [](const QString &path, const ArchiveValue &source, const ArchiveValue &processing) {
                       // The settings in the model are unchanged and only the name of its class is
                       // foreign, so a reader that looked at the keys alone would accept it.
                       write_package(
                           path, {{"index.plist", settings_archive(source, with_class(processing, "LXForeignConfig"))},
                                  {"content.md", "x"}});
                   }},
        BrokenCase{"ContentIsNotUtf8", "content.md is not UTF-8 text",
                   [](const QString &path, auto, auto) {
                       // FC and DF are the Latin-1 bytes of two letters, and FC cannot occur in
                       // UTF-8 at all. The literal is split because the e that follows would
                       // otherwise be taken into the escape \xDF.
                       QFile file(path + "/content.md");
                       file.open(QIODevice::WriteOnly);
                       file.write("Gr\xFC\xDF"
                                  "e in Latin-1");
                   }},
        BrokenCase{"IndexLinksOutOfThePackage", "index.plist is a link that leads out of the package",
                   [](const QString &path, auto, auto) { link_member(path, "index.plist", "/etc/passwd"); }},
        BrokenCase{"ContentLinksToAFolderOutside", "content.md is a link that leads out of the package",
                   [](const QString &path, auto, auto) { link_member(path, "content.md", ".."); }},
        BrokenCase{"ContentIsALinkLoop", "content.md is a link that leads round in a loop",
                   [](const QString &path, auto, auto) { link_member(path, "content.md", "content.md"); }},
        BrokenCase{"ContentIsAPipe", "content.md is a named pipe (FIFO), not a file",
                   [](const QString &path, auto, auto) {
                       // Opening a pipe for reading waits until someone writes to it, so the kind
                       // of the entry has to be checked before it is opened, or this case would
                       // hang.
                       QFile::remove(path + "/content.md");
                       ASSERT_EQ(::mkfifo(native(path + "/content.md").constData(), 0644), 0);
                   }},
        BrokenCase{"IndexIsADevice", "index.plist is a device, not a file",
                   [](const QString &path, auto, auto) {
                       // Making a device node usually takes root's permissions. The skip below
                       // leaves just this function, and the test then ends at its IsSkipped check.
                       QFile::remove(path + "/index.plist");
                       // The numbers of /dev/null: reading it would give an empty archive.
                       if (::mknod(native(path + "/index.plist").constData(), S_IFCHR | 0644, makedev(1, 3)) != 0)
                           GTEST_SKIP() << "cannot make a device node here";
                   }},
        BrokenCase{"ContentLargerThanItsBound", "the text is longer than the 524288 characters a document holds",
                   [](const QString &path, auto, auto) {
                       // One byte over the bound on the file's size. The message gives the limit
                       // but no length, unlike the next case, where the characters have been
                       // counted.
                       grow_member(path, "content.md", LXDocumentFileWrapperModule::MAX_CONTENT_SIZE + 1);
                   }},
        BrokenCase{"TextLongerThanADocumentHolds",
                   "the text is 524289 characters long, more than the 524288 a document holds",
                   [](const QString &path, auto, auto) {
                       // One letter takes one byte, so the file has 524289 bytes. That is well
                       // below the bound on the size, since a text of three-byte letters with
                       // 1572867 bytes opens; this file is therefore decoded, and its characters
                       // are counted.
                       QFile file(path + "/content.md");
                       ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                       file.write(QByteArray(LXDocumentInterface::MAX_TEXT_LENGTH + 1, 'a'));
                   }},
        BrokenCase{
            "IndexLargerThanItsBound", "index.plist is larger than 16 MiB",
            [](const QString &path, auto, auto) { grow_member(path, "index.plist", platform::MAX_ARCHIVE_BYTES + 1); }},
        BrokenCase{"UnreadableIndex", "index.plist: Permission denied",
                   [](const QString &path, auto, auto) { ::chmod(native(path + "/index.plist").constData(), 0); },
                   true},
        BrokenCase{"UnreadableFolder", "Permission denied",
                   [](const QString &path, auto, auto) { ::chmod(QFile::encodeName(path).constData(), 0); }, true}),
    [](const auto &info) { return std::string(info.param.name); });

// A failed save leaves the saved package as it was and the document as it was.
TEST_F(PackageTest, SaveIntoAReadOnlyFolderFailsAndKeepsTheOldPackage)
{
    QDir().mkdir(path("shelf"));
    // The package lies one folder deeper because the folder around it is the one made read-only:
    // in a folder with mode 0555 no entry can be added, renamed or removed.
    const QString package = path("shelf/Lesson.kestro");
    LXKestroDocument document;
    document.text_processing_config()->value_for_key("gap_length")->set_value(qint64(5));
    document.setString(QStringLiteral("gespeichert"));
    document.saveToURL(package);
    // Changed after the save, so the file and the document differ: 5 against 8, and one text
    // against another.
    document.text_processing_config()->value_for_key("gap_length")->set_value(qint64(8));
    document.setString(QStringLiteral("geändert"));
    ::chmod(QFile::encodeName(path("shelf")).constData(), 0555);
    {
        // The block ends this scope before the package is read again, so root's permissions are
        // back for the rest of the test.
        UnprivilegedScope nobody;
        if (!nobody.active())
            GTEST_SKIP() << "cannot give up root's permissions here";
        // The message has to name both the package and the system's reason.
        EXPECT_THAT([&] { document.save(); }, ::testing::ThrowsMessage<std::runtime_error>(::testing::AllOf(
                                                  HasSubstr("Lesson.kestro"), HasSubstr("Permission denied"))));
    }
    // A save that failed must not count as one: the document stays marked as changed, so the edits
    // are not taken for saved.
    EXPECT_TRUE(document.isDocumentEdited());
    LXKestroDocument old;
    // Read by a fresh document, so the values come from the disk: 5 and the first text, not the 8
    // and the second text of the open document.
    old.readFromURL(package, LXKestroDocument::DOCUMENT_TYPE);
    EXPECT_EQ(old.text_processing_config()->value_for_key("gap_length")->value(), QVariant(qint64(5)));
    EXPECT_EQ(old.source_string(), QStringLiteral("gespeichert"));
    // Hidden entries are listed as well, so a temporary file or folder that the failed save left
    // beside the package would show.
    EXPECT_EQ(QDir(path("shelf")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Lesson.kestro"});
}

// ---- what a package holds besides the two members ----

namespace {

struct StrayEntry {
    const char *name;
    // Called with the path of a package already saved and valid; it adds one entry and leaves the
    // two members alone.
    std::function<void(const QString &package)> add;
    // Set for entries closed by their mode, which would not hinder root; as in BrokenCase, the
    // test then drops the permissions or skips.
    bool needsPermissions = false;
};

void PrintTo(const StrayEntry &c, std::ostream *os)
{
    *os << c.name;
}

class PackageWithStrayEntry : public PackageTest, public ::testing::WithParamInterface<StrayEntry> {};

}  // namespace

// Only the two members are read: nothing else in the folder can keep a good package from opening.
TEST_P(PackageWithStrayEntry, StillOpens)
{
    const QString package = path("Stray.kestro");
    LXKestroDocument saved;
    saved.text_processing_config()->value_for_key("gap_length")->set_value(qint64(7));
    saved.setString(QStringLiteral("Der Text"));
    saved.saveToURL(package);
    // Added after the save and before root's permissions are dropped, so the entry comes from
    // outside the program and the folder can still be written.
    GetParam().add(package);

    std::optional<UnprivilegedScope> nobody;
    if (GetParam().needsPermissions && !nobody.emplace().active())
        GTEST_SKIP() << "cannot give up root's permissions here";
    LXKestroDocument read;
    read.readFromURL(package, LXKestroDocument::DOCUMENT_TYPE);
    EXPECT_EQ(read.source_string(), QStringLiteral("Der Text"));
    EXPECT_EQ(read.text_processing_config()->value_for_key("gap_length")->value(), QVariant(qint64(7)));
}

// Each entry would trouble a reader that opens or follows whatever it finds: the loop and the
// dangling link cannot be resolved, the link to ".." leads back to the folder that holds the
// package, and the pipe would block on opening.
INSTANTIATE_TEST_SUITE_P(
    Entries, PackageWithStrayEntry,
    ::testing::Values(
        StrayEntry{"DanglingLink",
                   [](const QString &p) { ::symlink("/no/such/file", native(p + "/stray").constData()); }},
        StrayEntry{"LinkLoop", [](const QString &p) { ::symlink("loop", native(p + "/loop").constData()); }},
        StrayEntry{"LinkToTheFolderAround",
                   [](const QString &p) { ::symlink("..", native(p + "/around").constData()); }},
        StrayEntry{"Pipe", [](const QString &p) { ::mkfifo(native(p + "/pipe").constData(), 0644); }},
        StrayEntry{"UnreadableFile",
                   [](const QString &p) {
                       QFile file(p + "/private.txt");
                       file.open(QIODevice::WriteOnly);
                       file.write("secret");
                       // Empty permissions clear every mode bit, so the file's owner cannot open
                       // it either.
                       file.setPermissions({});
                   },
                   true},
        StrayEntry{"UnreadableFolder",
                   [](const QString &p) {
                       QDir().mkdir(p + "/private");
                       ::chmod(native(p + "/private").constData(), 0);
                   },
                   true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PackageTest, AMemberMayBeALinkToAnotherEntryOfThePackage)
{
    const QString package = path("Linked.kestro");
    LXKestroDocument saved;
    saved.saveToURL(package);
    QDir().mkdir(package + "/texts");
    QFile text(package + "/texts/real.md");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Verlinkt");
    text.close();
    // The target is relative to the package and stays inside it, which sets this link apart from
    // the refused ones that lead out of the package.
    link_member(package, "content.md", "texts/real.md");
    LXKestroDocument read;
    read.readFromURL(package, LXKestroDocument::DOCUMENT_TYPE);
    EXPECT_EQ(read.source_string(), QStringLiteral("Verlinkt"));
}

TEST_F(PackageTest, SavingKeepsWhatTheProgramDoesNotKnowAndEveryMode)
{
    const QString package = path("Kept.kestro");
    LXKestroDocument first;
    first.saveToURL(package);
    QFile notes(package + "/notes.txt");
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("Notizen der Lehrerin");
    notes.close();
    QDir().mkpath(package + "/media/old");
    QFile picture(package + "/media/old/pic.png");
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    // The length is given because the literal contains a null byte, at which the array would
    // otherwise end after four bytes. The 7 covers the six written characters and the literal's
    // closing null; the check below builds the same array.
    picture.write(QByteArray("\x89PNG\0\xFF", 7));
    picture.close();
    // A relative link to another entry that the program does not know; it has to survive as a link
    // and not as a copy of the notes.
    ASSERT_EQ(::symlink("notes.txt", native(package + "/see-notes").constData()), 0);
    // The three modes differ from one another, so a mode that was swapped or reset to a default
    // would show.
    ASSERT_EQ(::chmod(native(package).constData(), 0700), 0);
    ASSERT_EQ(::chmod(native(package + "/content.md").constData(), 0600), 0);
    ASSERT_EQ(::chmod(native(package + "/index.plist").constData(), 0640), 0);

    platform::DocumentController controller(LXKestroDocument::DOCUMENT_TYPE,
                                            [] { return std::make_unique<LXKestroDocument>(); });
    auto *document = static_cast<LXKestroDocument *>(controller.openDocument(package, false));
    document->setString(QStringLiteral("Neuer Text"));
    document->save();
    document->save();  // twice: the carried members carry on

    EXPECT_EQ(read_member(package, "content.md"), "Neuer Text");
    EXPECT_EQ(read_member(package, "notes.txt"), "Notizen der Lehrerin");
    EXPECT_EQ(read_member(package, "media/old/pic.png"), QByteArray("\x89PNG\0\xFF", 7));
    // Qt returns the target as an absolute path, so the relative link "notes.txt" reads as the
    // path inside the package. An empty result would mean that the entry is no longer a link.
    EXPECT_EQ(QFile::symLinkTarget(package + "/see-notes"), package + "/notes.txt");
    struct stat info {};
    // The empty name stands for the package folder itself.
    for (const auto &[member, mode] : {std::pair{"", 0700u}, {"/content.md", 0600u}, {"/index.plist", 0640u}}) {
        ASSERT_EQ(::stat(native(package + member).constData(), &info), 0) << member;
        // Masks off the bits for the kind of entry, so a folder and a file can both be compared by
        // their permissions.
        EXPECT_EQ(info.st_mode & 07777, mode) << member;
    }
    // Two saves must leave nothing beside the package, hidden entries included.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Kept.kestro"});
}

// ---- what the user reads when an open fails ----

namespace {

struct ToolRun {
    // Stays -1 unless the program ended by itself, for example when a signal killed it, so no
    // expected exit status matches.
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Runs kestro-package with arguments given as bytes, as a shell would pass them.
std::optional<ToolRun> run_tool(const QTemporaryDir &dir, const std::vector<QByteArray> &args)
{
    // The tool is looked for beside the test program. If it is not there, or cannot be started,
    // the result is empty and the callers skip their checks of it.
    const QByteArray tool = native(QCoreApplication::applicationDirPath() + QStringLiteral("/kestro-package"));
    if (::access(tool.constData(), X_OK) != 0)
        return std::nullopt;
    // Output goes to files and not to pipes, so the tool cannot block on a full pipe while the
    // test waits for it. Each run empties the files of the run before, so the results are read
    // into memory before returning.
    const QByteArray out = native(dir.filePath("tool.out")), err = native(dir.filePath("tool.err"));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The list holds pointers into `tool` and `args`, which have to stay alive and unchanged until
    // the program is started. The casts are needed because posix_spawn takes pointers to non-const
    // characters.
    std::vector<char *> argv{const_cast<char *>(tool.constData())};
    for (const QByteArray &arg : args)
        argv.push_back(const_cast<char *>(arg.constData()));
    // The argument list has to end with a null pointer.
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, tool.constData(), &actions, nullptr, argv.data(), environ);
    // Freed before the result is looked at, so a failed start releases it too.
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return std::nullopt;
    ToolRun run;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The exit status means something only for a program that exited normally.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    QFile o(QFile::decodeName(out)), e(QFile::decodeName(err));
    o.open(QIODevice::ReadOnly);
    e.open(QIODevice::ReadOnly);
    run.out = o.readAll();
    run.err = e.readAll();
    return run;
}

// The line the tool itself wrote to standard error (Qt may add lines of its own).
QByteArray tool_error(const ToolRun &run)
{
    for (const QByteArray &line : run.err.split('\n')) {
        if (line.startsWith("kestro-package: "))
            return line;
    }
    // Without such a line the whole error output is returned, so a failing comparison shows what
    // the tool did say.
    return run.err;
}

// Removes a tree by the bytes of its name (QDir would decode them into U+FFFD and miss it).
void remove_tree(const QByteArray &path)
{
    ::nftw(
        path.constData(), [](const char *entry, const struct stat *, int, struct FTW *) { return ::remove(entry); }, 16,
        FTW_DEPTH | FTW_PHYS);
}

std::string open_failure(platform::DocumentController &controller, const QString &path)
{
    try {
        controller.openDocument(path, false);
    } catch (const std::exception &error) {
        // Returns the message and not the exception, so that a test can compare the full sentence
        // the user reads. An open that succeeds gives "<opened>", which matches no expected
        // message.
        return error.what();
    }
    return "<opened>";
}

}  // namespace

TEST_F(PackageTest, AnOpenThatFailsNamesThePackageAndTheCause)
{
    platform::DocumentController controller(LXKestroDocument::DOCUMENT_TYPE,
                                            [] { return std::make_unique<LXKestroDocument>(); });
    QFile plain(path("notes.txt"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("kein Paket");
    plain.close();
    EXPECT_EQ(open_failure(controller, path("notes.txt")),
              "“notes.txt” cannot be opened: it is a file, not a Kestro package folder.");

    // This package has two faults, a missing content.md and an index that is no archive. The
    // missing member is the one reported, so the members are looked for before the index is
    // decoded.
    write_package(path("Broken.kestro"), {{"index.plist", "x"}});
    EXPECT_EQ(open_failure(controller, path("Broken.kestro")),
              "“Broken.kestro” cannot be opened: content.md is missing.");
    // Now the name exists, and the complaint moves on to where its link leads; the bad index still
    // comes second.
    link_member(path("Broken.kestro"), "content.md", "/etc/hostname");
    EXPECT_EQ(open_failure(controller, path("Broken.kestro")),
              "“Broken.kestro” cannot be opened: content.md is a link that leads out of the package.");
    EXPECT_EQ(open_failure(controller, path("Missing.kestro")),
              "“Missing.kestro” cannot be opened: No such file or directory.");
    // An open that failed must not leave a half-made document in the controller's list.
    EXPECT_TRUE(controller.documents().empty());

    // The same failure through the command line tool: the same sentence behind the tool's name,
    // and exit status 1.
    const std::optional<ToolRun> run = run_tool(dir_, {"dump", native(path("notes.txt"))});
    if (!run)
        GTEST_SKIP() << "kestro-package is not built";
    EXPECT_EQ(run->status, 1);
    EXPECT_EQ(tool_error(*run),
              "kestro-package: “notes.txt” cannot be opened: it is a file, not a Kestro package folder.");
}

// Another program is saving into the folder (it holds the folder's lock): the tool waits a few
// seconds at most (less than the other holds on), writes nothing and says so in one line. The test
// prints how long it waited.
TEST_F(PackageTest, PackingIntoAFolderAnotherProgramIsSavingIntoGivesUpSoonAndWritesNothing)
{
    ASSERT_TRUE(QDir().mkdir(path("shelf")));
    // Lies outside the shelf, so the shelf must still be empty at the end.
    const QByteArray json = native(path("in.json"));
    {
        QFile file(QFile::decodeName(json));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"text": "Text"})");
    }
    FolderLockHolder other(path("shelf"), 10);
    // Without the lock in place the tool would simply save, and the test would say nothing about
    // waiting.
    ASSERT_TRUE(other.holding());
    QElapsedTimer clock;
    clock.start();
    const std::optional<ToolRun> run = run_tool(dir_, {"pack", json, native(path("shelf/Lesson.kestro"))});
    const qint64 waited = clock.elapsed();
    // Released as soon as the tool has ended, before any check or skip can leave the test.
    other.release();
    if (!run)
        GTEST_SKIP() << "kestro-package is not built";
    std::cout << "kestro-package gave up after " << waited << " ms\n";
    EXPECT_EQ(run->status, 1);
    EXPECT_EQ(tool_error(*run), "kestro-package: “" + native(path("shelf/Lesson.kestro")) +
                                    "” could not be saved: another program is saving into the folder “" +
                                    native(path("shelf")) + "”, so nothing was written.");
    // Hidden entries count as well, so the refused save must not even leave a temporary file in
    // the folder.
    EXPECT_EQ(QDir(path("shelf")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

// A file name is bytes; one that is not UTF-8 must still reach its package, and show in a
// message with U+FFFD in place of the byte.
TEST_F(PackageTest, APackageWhoseNameIsNotUtf8SavesAndOpens)
{
    // The byte FF occurs in no UTF-8 text, so an ordinary conversion to a string and back would
    // change the name.
    const QByteArray name = native(dir_.path()) + "/Lektion\xFF.kestro";
    const QString package = platform::decodeFileName(name);
    // The decoded name has to lead back to the same bytes, or the save below would create a
    // package under another name.
    EXPECT_EQ(platform::encodeFileName(package), name);
    LXKestroDocument saved;
    saved.setString(QStringLiteral("Text"));
    saved.saveToURL(package);
    struct stat info {};
    ASSERT_EQ(::stat(name.constData(), &info), 0) << "saved under the very bytes of its name";
    // The name for display has lost the byte to U+FFFD, so it must not be used to find the file;
    // the path held in `package` can still be turned back.
    EXPECT_EQ(saved.displayName(), QStringLiteral("Lektion\uFFFD"));
    // A second save replaces a package that already exists under this name, which is another path
    // than creating it.
    saved.saveToURL(package);

    platform::DocumentController controller(LXKestroDocument::DOCUMENT_TYPE,
                                            [] { return std::make_unique<LXKestroDocument>(); });
    auto *document = static_cast<LXKestroDocument *>(controller.openDocument(package, false));
    EXPECT_EQ(document->source_string(), QStringLiteral("Text"));
    EXPECT_EQ(platform::encodeFileName(document->fileURL()), name);
    // The same pointer comes back, so the odd name is also matched against the documents already
    // open and no second copy is made.
    EXPECT_EQ(controller.openDocument(package, false), document) << "recognised as already open";

    ::unlink((name + "/content.md").constData());
    const std::optional<ToolRun> broken = run_tool(dir_, {"dump", name});
    if (!broken) {
        // Has to happen before the skip, which leaves the test at once.
        remove_tree(name);
        GTEST_SKIP() << "kestro-package is not built";
    }
    EXPECT_EQ(broken->status, 1);
    // EF BF BD is U+FFFD in UTF-8: the message stays valid text although the name is not.
    EXPECT_EQ(tool_error(*broken),
              "kestro-package: “Lektion\xEF\xBF\xBD.kestro” cannot be opened: content.md is missing.");
    const QByteArray json = native(dir_.path()) + "/in\xFE.json";
    {
        // Written with system calls, so that the name with the byte FE reaches the disk unchanged;
        // the tool must cope with such a name for its input too.
        const int fd = ::open(json.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        const QByteArray content = R"({"text": "aus JSON"})";
        ASSERT_EQ(::write(fd, content.constData(), content.size()), content.size());
        ::close(fd);
    }
    // The package lacks content.md at this point, so packing must replace what is left there with
    // a complete one. The result is used without a check because the run before has shown that the
    // tool is there.
    const std::optional<ToolRun> packed = run_tool(dir_, {"pack", json, name});
    EXPECT_EQ(packed->status, 0) << packed->err.toStdString();
    const std::optional<ToolRun> dumped = run_tool(dir_, {"dump", name});
    EXPECT_EQ(dumped->status, 0) << dumped->err.toStdString();
    // This text stands only in the JSON file, so finding it shows that both odd names reached the
    // right files.
    EXPECT_TRUE(dumped->out.contains("aus JSON"));
    remove_tree(name);
    remove_tree(json);
}

// A save encodes again only what changed since the last save or read; every kind of change must
// still reach the package: settings, the text edited in place, and both taken back by undo.
TEST_F(PackageTest, EverySaveWritesTheChangesSinceTheLastOne)
{
    const QString package = path("Again.kestro");
    LXKestroDocument document;
    document.setString(QStringLiteral("Erster Text"));
    document.saveToURL(package);
    // The index with the settings untouched, kept to be compared byte for byte after the undo.
    const QByteArray first_index = read_member(package, "index.plist");

    document.text_processing_config()->value_for_key("gap_length")->set_value(qint64(9));
    // Closes the undo step as the end of a user event would, so the setting and the text become
    // separate steps.
    document.undoManager()->closeEventGroup();
    platform::textDocumentOf(*document.text_storage());  // an editor shows the text
    // Replaces the six letters of "Erster" and leaves " Text" alone: an edit in place, which the
    // save has to notice although the text was not set as a whole.
    document.text_storage()->replaceCharacters(0, 6, QStringLiteral("Zweiter"));
    document.save();
    LXKestroDocument read;
    read.readFromURL(package, LXKestroDocument::DOCUMENT_TYPE);
    EXPECT_EQ(read.text_processing_config()->value_for_key("gap_length")->value(), QVariant(qint64(9)));
    EXPECT_EQ(read_member(package, "content.md"), "Zweiter Text");

    // Goes back beyond the last save. The text ends at "Erster Text" and not empty, so setting it
    // at the start was no step of the history.
    while (document.undoManager()->canUndo())
        document.undoManager()->undo();
    document.save();
    // Equal bytes and not just equal values: the setting taken back must be encoded again, and
    // encoding the same settings twice gives the same file.
    EXPECT_EQ(read_member(package, "index.plist"), first_index);
    EXPECT_EQ(read_member(package, "content.md"), "Erster Text");

    // A document read from a package writes the same text back, and then its edits.
    read.saveToURL(package);
    // This document was read before the undo, so it still holds the second state and writes it
    // over the first text now on disk.
    EXPECT_EQ(read_member(package, "content.md"), "Zweiter Text");
    read.setString(QString());
    read.saveToURL(package);
    // An emptied text is a change like another one: the file must become empty and not keep the
    // text from before.
    EXPECT_EQ(read_member(package, "content.md"), "");
}
