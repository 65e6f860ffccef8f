// The settings archive inside a document package: written by us and read back, checked with an
// independent property-list reader, and read from an archive in the form the desktop platform writes.

#include "linguistics/lx_source_text_config.hpp"
#include "platform_archive_builder.hpp"
#include "text_processor/lx_text_processing_config.hpp"

#include <gtest/gtest.h>
#include <plist/plist.h>

#include <cstdlib>
#include <functional>
#include <memory>

using platform::ArchiveDictionary;
using platform::ArchiveValue;

namespace {

// Checks that settings survive the trip through a keyed archive, in both directions. One path
// encodes two models under fixed keys, turns the root dictionary into bytes and either restores
// the models from them or walks the raw object table with libplist, so that writer and reader
// cannot share a mistake. The other path builds archives by hand with PlatformArchive, with value
// types that differ from the declared ones, and restores models from those. Both paths pick a
// model out of the decoded root by its key and compare setting values, so a setting that was not
// taken over shows up as its default.
QByteArray archive_models(const LXSourceTextConfig &source, const LXTextProcessingConfig &processing)
{
    ArchiveDictionary root;
    // These two keys are what the tests later look up. Their order counts too, because the
    // byte-level test compares the stored key list without sorting it.
    root.entries = {{"source_text_config", source.encode()}, {"text_processing_config", processing.encode()}};
    return platform::archiveToData(ArchiveValue(std::move(root)));
}

// The root must be a dictionary that holds the key. The result is a reference and not a copy, so
// callers keep the decoded root in a named local while they restore from it.
const ArchiveValue &entry(const ArchiveValue &root, const char *key)
{
    const ArchiveDictionary *dict = root.asDictionary();
    EXPECT_NE(dict, nullptr);
    const ArchiveValue *found = platform::findMember(dict->entries, key);
    EXPECT_NE(found, nullptr) << key;
    return *found;
}

using PlistPtr = std::unique_ptr<std::remove_pointer_t<plist_t>, decltype(&plist_free)>;

// The returned pointer owns the whole tree. Nodes fetched from it with the dict and array getters
// are borrowed: they must not be freed and are valid only while this pointer lives. If parsing
// fails, root stays null and the caller gets an empty pointer.
PlistPtr parse_plist(const QByteArray &bytes)
{
    plist_t root = nullptr;
    plist_from_bin(bytes.constData(), uint32_t(bytes.size()), &root);
    return PlistPtr(root, &plist_free);
}

QString string_of(plist_t node)
{
    char *text = nullptr;
    // libplist hands out a freshly allocated copy, which has to be released with free once QString
    // has converted it. For a node that is not a string, text stays null, which gives a null
    // QString and a harmless free.
    plist_get_string_val(node, &text);
    QString result = QString::fromUtf8(text);
    free(text);
    return result;
}

quint64 uid_of(plist_t node)
{
    // A UID is an index into the "$objects" array. A node of another type leaves 0 here, which is
    // the slot of "$null".
    uint64_t uid = 0;
    plist_get_uid_val(node, &uid);
    return uid;
}

}  // namespace

TEST(SettingsArchive, EveryValueComesBack)
{
    LXSourceTextConfig source;
    LXTextProcessingConfig processing;
    // The numbers and flags set here differ from the defaults, for example 7 against 2 for
    // "gap_length" and false against true for "nth_word_remove_gaps". A setting lost on the way
    // would come back as its default and fail the comparison.
    source["lang_tag"]->set_value(qint64(4));
    source["nth_word_remove_gaps"]->set_value(false);
    processing["gap_length"]->set_value(qint64(7));
    processing["hint_show_mode"]->set_value(qint64(3));
    processing["gap_number_gaps"]->set_value(true);
    // Covers text beyond ASCII: an umlaut, quotes, and an emoji that takes two UTF-16 units in a
    // QString.
    processing["task_text"]->set_value(QString("Füll die Lücken: 100% \"richtig\" 😀"));
    // The value is three characters: a dollar sign, a backslash and the digit 1. They must come
    // back literally, neither escaped nor expanded.
    processing["gap_fill_character"]->set_value(QString("$\\1"));

    const ArchiveValue root = platform::archiveFromData(archive_models(source, processing));
    auto restored_source = LXConfigModel::restore<LXSourceTextConfig>(entry(root, "source_text_config"));
    auto restored = LXConfigModel::restore<LXTextProcessingConfig>(entry(root, "text_processing_config"));
    // Looping over all keys also compares the settings left untouched above, so a default must
    // survive the trip as well.
    for (const QString &key : processing.keys())
        EXPECT_EQ(restored->value_for_key(key)->value(), processing[key]->value()) << key.toStdString();
    for (const QString &key : source.keys())
        EXPECT_EQ(restored_source->value_for_key(key)->value(), source[key]->value()) << key.toStdString();
}

TEST(SettingsArchive, BytesAreABinaryKeyedArchiveOfTheModels)
{
    LXSourceTextConfig source;
    LXTextProcessingConfig processing;
    const QByteArray bytes = archive_models(source, processing);
    ASSERT_TRUE(bytes.startsWith("bplist00"));
    // Must stay alive to the end of the test, since objects, root and keys below point into this
    // tree.
    PlistPtr top = parse_plist(bytes);
    ASSERT_TRUE(top);
    EXPECT_EQ(string_of(plist_dict_get_item(top.get(), "$archiver")), "NSKeyedArchiver");
    plist_t objects = plist_dict_get_item(top.get(), "$objects");
    ASSERT_EQ(plist_get_node_type(objects), PLIST_ARRAY);
    // Keyed archives reserve slot 0 for "$null", so a reference with UID 0 means no object.
    EXPECT_EQ(string_of(plist_array_get_item(objects, 0)), "$null");

    // Collect the class names of every object in the archive.
    QStringList classnames;
    for (uint32_t i = 0; i < plist_array_get_size(objects); ++i) {
        plist_t item = plist_array_get_item(objects, i);
        if (plist_get_node_type(item) != PLIST_DICT)
            continue;
        // Only class descriptions carry "$classname"; instances point to theirs by UID. Strings
        // and numbers in the table are skipped above, and a dictionary without the key yields null
        // here.
        if (plist_t name = plist_dict_get_item(item, "$classname"))
            classnames << string_of(name);
    }
    // Sorting makes the check independent of the order in which classes were stored. Duplicates
    // are kept, so the comparison also demands that each class is described once, however many
    // objects use it.
    classnames.sort();
    EXPECT_EQ(classnames,
              (QStringList{"LXConfigObject", "LXSourceTextConfig", "LXTextProcessingConfig", "NSDictionary"}));

    // The root dictionary holds both models under their keys.
    plist_t root = plist_array_get_item(
        objects, uint32_t(uid_of(plist_dict_get_item(plist_dict_get_item(top.get(), "$top"), "root"))));
    // "NS.keys" holds UIDs and not strings, so each key takes a second lookup in objects. The root
    // was found the same way: "$top" gives the UID under "root", and that UID is the index of the
    // dictionary.
    plist_t keys = plist_dict_get_item(root, "NS.keys");
    ASSERT_EQ(plist_array_get_size(keys), 2u);
    QStringList names;
    for (uint32_t i = 0; i < 2; ++i)
        names << string_of(plist_array_get_item(objects, uint32_t(uid_of(plist_array_get_item(keys, i)))));
    EXPECT_EQ(names, (QStringList{"source_text_config", "text_processing_config"}));
}

namespace {

// An archive as the desktop platform writes it: a mutable dictionary at the root, a slider's real
// in an integer setting, a check box's 0/1 in a boolean, and an exercise model that lacks
// "gap_length" (written before that setting existed).
QByteArray platform_written_archive()
{
    PlatformArchive a;
    // The add call returns a number by which later calls refer to the object. The type name is
    // therefore stored once and shared by three settings.
    const uint64_t integer = a.add(plist_new_string("integer"));
    const uint64_t boolean = a.add(plist_new_string("boolean"));
    const uint64_t processing =
        a.model("LXTextProcessingConfig", {
                                              {"hint_show_mode", a.setting(integer, a.add(plist_new_real(2.0)))},
                                              {"gap_number_gaps", a.setting(boolean, a.add(plist_new_uint(1)))},
                                              {"nth_word_gap_every", a.setting(integer, a.add(plist_new_real(5.0)))},
                                          });
    const uint64_t source = a.model("LXSourceTextConfig", {{"lang_tag", a.setting(integer, a.add(plist_new_uint(3)))}});
    // Both arguments are plain numbers, so the compiler would not notice a swap: the processing
    // model comes first.
    return a.finish(processing, source);
}

}  // namespace

// Stored values are brought to the type of the setting: the real 2.0 reads as the integer 2, and
// the number 1 as true. Settings the archive lacks, "gap_length" and "nth_word_remove_gaps", read
// as their defaults 2 and true.
TEST(SettingsArchive, ReadsWhatTheDesktopPlatformWrites)
{
    const ArchiveValue root = platform::archiveFromData(platform_written_archive());
    auto processing = LXConfigModel::restore<LXTextProcessingConfig>(entry(root, "text_processing_config"));
    auto source = LXConfigModel::restore<LXSourceTextConfig>(entry(root, "source_text_config"));
    EXPECT_EQ(processing->value_for_key("hint_show_mode")->value(), QVariant(qint64(2)));
    EXPECT_EQ(processing->value_for_key("gap_number_gaps")->value(), QVariant(true));
    EXPECT_EQ(processing->value_for_key("nth_word_gap_every")->value(), QVariant(qint64(5)));
    EXPECT_EQ(processing->value_for_key("gap_length")->value(), QVariant(qint64(2)));  // missing: default
    EXPECT_EQ(source->value_for_key("lang_tag")->value(), QVariant(qint64(3)));
    EXPECT_EQ(source->value_for_key("nth_word_remove_gaps")->value(), QVariant(true));
}

namespace {

// One setting as the desktop platform may archive it, and the value the setting then holds.
struct PlatformValueCase {
    // Becomes part of the test name, so it must be unique within its suite and made of letters and
    // digits.
    const char *name;
    const char *model;  // "processing" or "source"
    const char *key;
    const char *datatype;
    // A function and not a ready number, because the value has to be added to an archive that
    // exists only once the test body runs.
    std::function<uint64_t(PlatformArchive &)> value;
    // For a value that fits, this is what was archived, in the form the setting keeps; for one
    // that does not, it is the default of the setting.
    QVariant expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it, a failing case would be printed as raw bytes.
void PrintTo(const PlatformValueCase &c, std::ostream *os)
{
    *os << c.name;
}

QByteArray as_xml(const QByteArray &binary)
{
    PlistPtr top = parse_plist(binary);
    char *xml = nullptr;
    uint32_t length = 0;
    // The XML form has no type for UIDs, so libplist writes each as a small dictionary with the
    // key "CF$UID". A reader of this form must recognise those as references. The buffer is
    // allocated by libplist, copied into the QByteArray and then freed.
    plist_to_xml(top.get(), &xml, &length);
    QByteArray bytes(xml, qsizetype(length));
    free(xml);
    return bytes;
}

// The bool selects the form of the archive: false leaves it binary, true turns it into XML.
// Combining it with the cases runs each of them twice, so ten cases give twenty tests.
class PlatformValue : public ::testing::TestWithParam<std::tuple<PlatformValueCase, bool>> {};

}  // namespace

TEST_P(PlatformValue, ReadsIntoTheSetting)
{
    const auto &[c, xml] = GetParam();
    PlatformArchive a;
    const uint64_t setting = a.setting(a.add(plist_new_string(c.datatype)), c.value(a));
    // Compares the characters and not the pointers. Any text other than "processing" selects the
    // source model.
    const bool processing = QByteArrayView(c.model) == "processing";
    // Both models are written in each case, and the one not under test gets an empty list of
    // settings. The archive thus keeps its usual two entries.
    const uint64_t processing_model =
        a.model("LXTextProcessingConfig", processing ? QList<QPair<const char *, uint64_t>>{{c.key, setting}}
                                                     : QList<QPair<const char *, uint64_t>>{});
    const uint64_t source_model =
        a.model("LXSourceTextConfig", processing ? QList<QPair<const char *, uint64_t>>{}
                                                 : QList<QPair<const char *, uint64_t>>{{c.key, setting}});
    QByteArray bytes = a.finish(processing_model, source_model);
    if (xml)
        bytes = as_xml(bytes);

    const ArchiveValue root = platform::archiveFromData(bytes);
    std::unique_ptr<LXConfigModel> model;
    if (processing)
        model = LXConfigModel::restore<LXTextProcessingConfig>(entry(root, "text_processing_config"));
    else
        model = LXConfigModel::restore<LXSourceTextConfig>(entry(root, "source_text_config"));
    // One comparison serves both suites. The real 4.0 in "gap_length" must give 4, while 0.5 must
    // leave the default 2.
    EXPECT_EQ(model->value_for_key(c.key)->value(), c.expected);
}

// Sliders archive reals, whole or the stops between (20 stops over 0 to 20 lie 20/19 apart), which
// are kept as they are; check boxes 0/1, text fields string objects.
const double EQUAL_STOP = 5 + 3 * 25.0 / 29;  // the fourth of 30 stops over 5 to 30
// The third of the 20 stops, about 2.105; the stop for "gap_length" above is about 7.586. Both are
// expected back as reals, not rounded to 2 or 8. By contrast 1.5 lies between the stops 1.053 and
// 2.105, so the count refuses it and stays 0.
const double COUNT_STOP = 2 * 20.0 / 19;
INSTANTIATE_TEST_SUITE_P(
    Tolerated, PlatformValue,
    ::testing::Combine(
        ::testing::Values(
            PlatformValueCase{"RealInInteger", "processing", "gap_length", "integer",
                              [](PlatformArchive &a) { return a.add(plist_new_real(4.0)); }, qint64(4)},
            PlatformValueCase{"SliderStopInInteger", "processing", "gap_length", "integer",
                              [](PlatformArchive &a) { return a.add(plist_new_real(EQUAL_STOP)); }, EQUAL_STOP},
            PlatformValueCase{"SliderStopInCount", "processing", "hint_text_distractors_number", "integer",
                              [](PlatformArchive &a) { return a.add(plist_new_real(COUNT_STOP)); }, COUNT_STOP},
            PlatformValueCase{"BooleanInInteger", "processing", "hint_obfuscate_mode", "integer",
                              [](PlatformArchive &a) { return a.add(plist_new_bool(1)); }, qint64(1)},
            PlatformValueCase{"LastCode", "processing", "hint_show_mode", "integer",
                              [](PlatformArchive &a) { return a.add(plist_new_uint(4)); }, qint64(4)},
            PlatformValueCase{"OneInBoolean", "processing", "gap_number_gaps", "boolean",
                              [](PlatformArchive &a) { return a.add(plist_new_uint(1)); }, true},
            PlatformValueCase{"ZeroInBoolean", "processing", "hint_lower_case", "boolean",
                              [](PlatformArchive &a) { return a.add(plist_new_uint(0)); }, false},
            PlatformValueCase{"RealOneInBoolean", "processing", "include_key", "boolean",
                              [](PlatformArchive &a) { return a.add(plist_new_real(1.0)); }, true},
            PlatformValueCase{
                "StringObject", "processing", "task_text", "string",
                [](PlatformArchive &a) { return a.string_object("Setze die W\xC3\xB6rter ein \xF0\x9F\x98\x80"); },
                QString::fromUtf8("Setze die W\xC3\xB6rter ein \xF0\x9F\x98\x80")},
            PlatformValueCase{"EmptyString", "processing", "hint_distractors_list", "string",
                              [](PlatformArchive &a) { return a.add(plist_new_string("")); }, QString("")}),
        ::testing::Bool()),
    [](const auto &info) {
        // The suffix keeps the two runs of a case apart, as in RealInIntegerBinary and
        // RealInIntegerXml. GoogleTest rejects duplicate names within a suite.
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Xml" : "Binary");
    });

// A value of another kind, or outside the setting's range, does not pass by conversion: the model
// keeps the default (a document refuses the package, package_format_test).
INSTANTIATE_TEST_SUITE_P(
    Unfit, PlatformValue,
    ::testing::Combine(
        ::testing::Values(
            PlatformValueCase{"HalfInInteger", "processing", "gap_length", "integer",
                              [](PlatformArchive &a) { return a.add(plist_new_real(0.5)); }, qint64(2)},
            PlatformValueCase{"NoSliderStopInCount", "processing", "hint_text_distractors_number", "integer",
                              [](PlatformArchive &a) { return a.add(plist_new_real(1.5)); }, qint64(0)},
            PlatformValueCase{"HalfInBoolean", "processing", "gap_number_gaps", "boolean",
                              [](PlatformArchive &a) { return a.add(plist_new_real(0.5)); }, false},
            PlatformValueCase{"HugeRealInBoolean", "processing", "hint_lower_case", "boolean",
                              [](PlatformArchive &a) { return a.add(plist_new_real(1e300)); }, true},
            PlatformValueCase{"TwoInBoolean", "processing", "include_key", "boolean",
                              [](PlatformArchive &a) { return a.add(plist_new_uint(2)); }, true},
            PlatformValueCase{"CodeBeyondTheChoices", "processing", "hint_show_mode", "integer",
                              [](PlatformArchive &a) { return a.add(plist_new_uint(uint64_t(INT64_MAX))); }, qint64(0)},
            PlatformValueCase{"LargeCount", "processing", "gap_length", "integer",
                              [](PlatformArchive &a) { return a.add(plist_new_uint(1000000)); }, qint64(2)},
            PlatformValueCase{"NegativeTag", "source", "lang_tag", "integer",
                              [](PlatformArchive &a) { return a.add(plist_new_uint(uint64_t(-1))); }, qint64(1)},
            // A fill of no character would draw every gap as nothing.
            PlatformValueCase{"EmptyFill", "processing", "gap_fill_character", "string",
                              [](PlatformArchive &a) { return a.add(plist_new_string("")); }, QString("_")}),
        ::testing::Bool()),
    [](const auto &info) {
        // The suite prefix separates these from the accepted values, so a single case can be
        // picked with a filter such as Unfit/PlatformValue.ReadsIntoTheSetting/HalfInIntegerXml.
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Xml" : "Binary");
    });
