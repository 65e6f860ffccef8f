// The document package on disk: what is saved reads back exactly, the settings archive is a
// genuine keyed archive that an independent reader understands, packages in the form the desktop
// platform writes open, and broken packages are refused whole, the document left as it was.

#include "document_test_support.hpp"
#include "platform_archive_builder.hpp"
#include "platform/foundation/document_controller.hpp"
#include "unprivileged_scope.hpp"

#include <QStringDecoder>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <plist/plist.h>

#include <cstdlib>
#include <optional>
#include <sys/stat.h>

using namespace document_test;
using ::testing::HasSubstr;
using platform::ArchiveObject;
using platform::ArchiveValue;

namespace {

class PackageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        ::chmod(QFile::encodeName(dir_.path()).constData(), 0755);  // reachable by "nobody"
    }
    QString path(const char *name) const { return dir_.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir_;
};

// ---- round trip ----

struct TextCase {
    const char *name;
    QByteArray utf8;
};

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
    const QString text = decoder.decode(GetParam().utf8);
    LXKestroDocument saved;
    change_every_setting(*saved.text_processing_config());
    change_every_setting(*saved.source_text_config(), 100);
    saved.setString(text);
    saved.saveToURL(path("Round.kestro"));
    EXPECT_EQ(read_member(path("Round.kestro"), "content.md"), GetParam().utf8);

    LXKestroDocument read;
    read.readFromURL(path("Round.kestro"), LXKestroDocument::DOCUMENT_TYPE);
    EXPECT_EQ(settings_of(read), settings_of(saved));
    EXPECT_EQ(read.text_storage()->string(), text);
    EXPECT_FALSE(read.undoManager()->canUndo()) << "reading is no step of the history";
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PackageRoundTrip,
    ::testing::Values(TextCase{"Empty", QByteArray()},
                      TextCase{"NonBmpAndCombining", "Gru\xC3\x9F \xF0\x9F\x98\x80 \xF0\x9D\x84\x9E e\xCC\x81 _L\xC3\xBC" "cke_"},
                      TextCase{"CrlfLineEnds", "Erste Zeile\r\nZweite Zeile\r\n"},
                      TextCase{"LoneCrLineEnds", "Erste Zeile\rZweite Zeile\r"},
                      TextCase{"MixedLineEndsAndSeparators", "a\r\n\rb\n\r\nc\xE2\x80\xA8" "d\xE2\x80\xA9" "e\xC2\xA0" "f"},
                      TextCase{"LeadingByteOrderMark", "\xEF\xBB\xBFMit BOM"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PackageTest, ExtraMembersAndKeysAreIgnored)
{
    LXKestroDocument source;
    source.text_processing_config()->value_for_key("gap_length")->set_value(qint64(6));
    platform::ArchiveDictionary root;
    root.entries = {{"text_processing_config", source.text_processing_config()->encode()},
                    {"unknown_config", ArchiveValue("ignored")},
                    {"source_text_config", source.source_text_config()->encode()}};
    write_package(path("Extra.kestro"), {{"index.plist", platform::archiveToData(ArchiveValue(std::move(root)))},
                                         {"content.md", "Text"},
                                         {"notes.txt", "ignored"}});
    LXKestroDocument read;
    read.readFromURL(path("Extra.kestro"), QStringLiteral("any type"));
    EXPECT_EQ(read.text_processing_config()->value_for_key("gap_length")->value(), QVariant(qint64(6)));
    EXPECT_EQ(read.source_string(), QStringLiteral("Text"));
}

TEST_F(PackageTest, OnlyTheKestroTypeIsWritten)
{
    LXKestroDocument document;
    EXPECT_THAT([&] { document.fileWrapperOfType(QStringLiteral("RTF")); },
                ::testing::ThrowsMessage<std::runtime_error>(
                    ::testing::StrEq("Document type other than 'Kestro text' requested")));
}

// ---- the archive as an independent reader sees it ----

namespace {

using PlistPtr = std::unique_ptr<std::remove_pointer_t<plist_t>, decltype(&plist_free)>;

QString string_of(plist_t node)
{
    if (plist_get_node_type(node) != PLIST_STRING)
        return QStringLiteral("<not a string>");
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
    uint64_t uid = 0;
    plist_get_uid_val(reference, &uid);
    return plist_array_get_item(objects, uint32_t(uid));
}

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
    const plist_type type = plist_get_node_type(node);
    if (datatype == LXConfigObject::INTEGER && type == PLIST_UINT) {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        return qint64(value);
    }
    if (datatype == LXConfigObject::BOOLEAN && type == PLIST_BOOLEAN) {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return value != 0;
    }
    if (datatype == LXConfigObject::STRING && type == PLIST_STRING)
        return string_of(node);
    return QStringLiteral("<node type %1 for %2>").arg(int(type)).arg(datatype);
}

void expect_archived_model(plist_t objects, plist_t model, LXConfigModel &expected)
{
    EXPECT_EQ(class_chain(objects, model), (QStringList{expected.class_name(), "LXConfigModel", "NSObject"}));
    for (const auto &[key, setting] : expected.config_values()) {
        SCOPED_TRACE(key.toStdString());
        plist_t object = deref(objects, plist_dict_get_item(model, key.toUtf8().constData()));
        ASSERT_EQ(plist_get_node_type(object), PLIST_DICT);
        EXPECT_EQ(class_chain(objects, object), (QStringList{"LXConfigObject", "NSObject"}));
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
    ASSERT_TRUE(bytes.startsWith("bplist00"));
    plist_t parsed = nullptr;
    plist_from_bin(bytes.constData(), uint32_t(bytes.size()), &parsed);
    PlistPtr top(parsed, &plist_free);
    ASSERT_TRUE(top);
    EXPECT_EQ(string_of(plist_dict_get_item(top.get(), "$archiver")), QStringLiteral("NSKeyedArchiver"));
    plist_t objects = plist_dict_get_item(top.get(), "$objects");
    plist_t root = deref(objects, plist_dict_get_item(plist_dict_get_item(top.get(), "$top"), "root"));
    EXPECT_EQ(class_chain(objects, root), (QStringList{"NSDictionary", "NSObject"}));

    plist_t keys = plist_dict_get_item(root, "NS.keys");
    plist_t models = plist_dict_get_item(root, "NS.objects");
    ASSERT_EQ(plist_array_get_size(keys), 2u);
    ASSERT_EQ(plist_array_get_size(models), 2u);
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
    const uint64_t processing = a.model("LXTextProcessingConfig", {
        {"gap_length", a.setting(integer, a.add(plist_new_real(4.0)))},          // a slider's real
        {"nth_word_gap_every", a.setting(integer, a.add(plist_new_real(5.0)))},
        {"gap_number_gaps", a.setting(boolean, a.add(plist_new_uint(1)))},       // a check box's 0/1
        {"hint_lower_case", a.setting(boolean, a.add(plist_new_uint(0)))},
        {"include_key", a.setting(boolean, a.add(plist_new_bool(0)))},
        {"task_text", a.setting(string, a.string_object("Setze die W\xC3\xB6rter ein"))},
        {"gap_fill_character", a.setting(string, a.add(plist_new_string(".")))},
        {"retired_setting", a.setting(integer, a.add(plist_new_uint(1)))},        // unknown: ignored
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
    auto *document = static_cast<LXKestroDocument *>(controller.openDocument(path("Desktop.kestro"), false));
    LXTextProcessingConfig &processing = *document->text_processing_config();
    EXPECT_EQ(processing["gap_length"]->value(), QVariant(qint64(4)));
    EXPECT_EQ(processing["nth_word_gap_every"]->value(), QVariant(qint64(5)));
    EXPECT_EQ(processing["gap_number_gaps"]->value(), QVariant(true));
    EXPECT_EQ(processing["hint_lower_case"]->value(), QVariant(false));
    EXPECT_EQ(processing["include_key"]->value(), QVariant(false));
    EXPECT_EQ(processing["task_text"]->value(), QVariant(QStringLiteral("Setze die Wörter ein")));
    EXPECT_EQ(processing["gap_fill_character"]->value(), QVariant(QStringLiteral(".")));
    EXPECT_EQ(processing["hint_show_mode"]->value(), LXTextProcessingConfig()["hint_show_mode"]->value())
        << "a setting the package lacks keeps its default";
    EXPECT_EQ((*document->source_text_config())["lang_tag"]->value(), QVariant(qint64(3)));
    EXPECT_EQ(document->text_storage()->string(), QString::fromUtf8("Ein _Text_.\r\nZweite Zeile \xF0\x9F\x98\x80"));
    EXPECT_FALSE(document->isDocumentEdited());

    // Saved again, the values are normalised by data type.
    document->save();
    LXKestroDocument reread;
    reread.readFromURL(path("Desktop.kestro"), LXKestroDocument::DOCUMENT_TYPE);
    EXPECT_EQ(settings_of(reread), settings_of(*document));
}

// ---- broken packages ----

namespace {

ArchiveValue with_class(const ArchiveValue &archived, const QString &class_name)
{
    ArchiveObject object = *archived.asObject();
    object.className = class_name;
    object.classChain.first() = class_name;
    return ArchiveValue(std::move(object));
}

ArchiveValue with_setting(const ArchiveValue &archived, const QString &key, const ArchiveValue &setting)
{
    ArchiveObject object = *archived.asObject();
    for (auto &member : object.members) {
        if (member.first == key)
            member.second = setting;
    }
    return ArchiveValue(std::move(object));
}

ArchiveValue setting_object(const char *class_name, const char *datatype, const ArchiveValue &value)
{
    ArchiveObject object;
    object.className = QString::fromLatin1(class_name);
    object.classChain = {object.className, "NSObject"};
    object.members = {{"key", ArchiveValue()}, {"datatype", datatype}, {"value", value}};
    return ArchiveValue(std::move(object));
}

struct BrokenCase {
    const char *name;
    const char *message;  // a part of the error's message
    // Turns the valid package at `path` (other values than the document's) into a broken one.
    std::function<void(const QString &path, const ArchiveValue &source, const ArchiveValue &processing)> breakIt;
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
    GetParam().breakIt(package, other.source_text_config()->encode(), other.text_processing_config()->encode());

    LXKestroDocument document;
    change_every_setting(*document.text_processing_config());
    document.setString(QStringLiteral("Mein Text\r\n"));
    const QVariantMap settings_before = settings_of(document);
    const int undo_steps = document.undoManager()->undoCount();
    const int change_count = document.changeCount();
    QTextDocument *text_before = document.text_storage()->textDocument();

    std::optional<UnprivilegedScope> nobody;
    if (GetParam().needsPermissions && !nobody.emplace().active())
        GTEST_SKIP() << "cannot give up root's permissions here";
    EXPECT_THAT([&] { document.readFromURL(package, LXKestroDocument::DOCUMENT_TYPE); },
                ::testing::ThrowsMessage<std::runtime_error>(HasSubstr(GetParam().message)));
    EXPECT_EQ(settings_of(document), settings_before);
    EXPECT_EQ(document.text_storage()->string(), QStringLiteral("Mein Text\r\n"));
    EXPECT_EQ(document.text_storage()->textDocument(), text_before);
    EXPECT_EQ(document.undoManager()->undoCount(), undo_steps);
    EXPECT_EQ(document.changeCount(), change_count);
    EXPECT_FALSE(document.document_file_wrapper().has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenPackage,
    ::testing::Values(
        BrokenCase{"RegularFileInsteadOfFolder",
                   "Error in LXKestroDocument::readFromFileWrapper {\"NSLocalizedDescription\"=>\"Illegal Document Format\"}",
                   [](const QString &path, auto, auto) { QDir(path).removeRecursively();
                       QFile file(path); file.open(QIODevice::WriteOnly); file.write("plain"); }},
        BrokenCase{"MissingIndex", "“Broken.kestro” is not a Kestro document: index.plist is missing",
                   [](const QString &path, auto, auto) { QFile::remove(path + "/index.plist"); }},
        BrokenCase{"MissingContent", "“Broken.kestro” is not a Kestro document: content.md is missing",
                   [](const QString &path, auto, auto) { QFile::remove(path + "/content.md"); }},
        BrokenCase{"IndexIsAFolder", "index.plist is a folder, not a file",
                   [](const QString &path, auto, auto) { QFile::remove(path + "/index.plist");
                       QDir().mkdir(path + "/index.plist"); }},
        BrokenCase{"IndexIsNotAPlist", "index.plist is not a settings archive",
                   [](const QString &path, auto, auto) { write_package(path, {{"index.plist", "<html>not a plist"},
                                                                             {"content.md", "x"}}); }},
        BrokenCase{"RootIsNotAMap", "the settings archive does not hold a map of settings",
                   [](const QString &path, auto, auto) {
                       write_package(path, {{"index.plist", platform::archiveToData(ArchiveValue("just text"))},
                                            {"content.md", "x"}}); }},
        BrokenCase{"MissingModel", "the settings archive holds no source_text_config",
                   [](const QString &path, auto, const ArchiveValue &processing) {
                       platform::ArchiveDictionary root;
                       root.entries = {{"text_processing_config", processing}};
                       write_package(path, {{"index.plist", platform::archiveToData(ArchiveValue(std::move(root)))},
                                            {"content.md", "x"}}); }},
        BrokenCase{"UnknownModelClass", "LXForeignConfig",
                   [](const QString &path, const ArchiveValue &source, const ArchiveValue &processing) {
                       write_package(path, {{"index.plist", settings_archive(source, with_class(processing, "LXForeignConfig"))},
                                            {"content.md", "x"}}); }},
        BrokenCase{"UnknownSettingClass", "NSURL",
                   [](const QString &path, const ArchiveValue &source, const ArchiveValue &processing) {
                       const ArchiveValue bad = with_setting(source, "lang_tag", setting_object("NSURL", "integer", 2));
                       write_package(path, {{"index.plist", settings_archive(bad, processing)}, {"content.md", "x"}}); }},
        BrokenCase{"ValueOfTheWrongType", "the setting “gap_length” of LXTextProcessingConfig does not hold a value of the type “integer”",
                   [](const QString &path, const ArchiveValue &source, const ArchiveValue &processing) {
                       const ArchiveValue bad = with_setting(processing, "gap_length",
                                                             setting_object("LXConfigObject", "integer", "seven"));
                       write_package(path, {{"index.plist", settings_archive(source, bad)}, {"content.md", "x"}}); }},
        BrokenCase{"ContentIsNotUtf8", "content.md is not UTF-8 text",
                   [](const QString &path, auto, auto) { QFile file(path + "/content.md"); file.open(QIODevice::WriteOnly);
                       file.write("Gr\xFC\xDF" "e in Latin-1"); }},
        BrokenCase{"UnreadableFolder", "Permission denied",
                   [](const QString &path, auto, auto) { ::chmod(QFile::encodeName(path).constData(), 0); },
                   true}),
    [](const auto &info) { return std::string(info.param.name); });

// A failed save leaves the saved package as it was and the document as it was.
TEST_F(PackageTest, SaveIntoAReadOnlyFolderFailsAndKeepsTheOldPackage)
{
    QDir().mkdir(path("shelf"));
    const QString package = path("shelf/Lesson.kestro");
    LXKestroDocument document;
    document.text_processing_config()->value_for_key("gap_length")->set_value(qint64(5));
    document.setString(QStringLiteral("gespeichert"));
    document.saveToURL(package);
    document.text_processing_config()->value_for_key("gap_length")->set_value(qint64(8));
    document.setString(QStringLiteral("geändert"));
    ::chmod(QFile::encodeName(path("shelf")).constData(), 0555);
    {
        UnprivilegedScope nobody;
        if (!nobody.active())
            GTEST_SKIP() << "cannot give up root's permissions here";
        EXPECT_THAT([&] { document.save(); }, ::testing::ThrowsMessage<std::runtime_error>(
                                                  ::testing::AllOf(HasSubstr("Lesson.kestro"), HasSubstr("Permission denied"))));
    }
    EXPECT_TRUE(document.isDocumentEdited());
    LXKestroDocument old;
    old.readFromURL(package, LXKestroDocument::DOCUMENT_TYPE);
    EXPECT_EQ(old.text_processing_config()->value_for_key("gap_length")->value(), QVariant(qint64(5)));
    EXPECT_EQ(old.source_string(), QStringLiteral("gespeichert"));
    EXPECT_EQ(QDir(path("shelf")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Lesson.kestro"});
}
