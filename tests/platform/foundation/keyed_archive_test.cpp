/*
 * Tests the conversion between ArchiveValue trees and keyed-archive bytes in both directions.
 * Trees go through archiveToData and archiveFromData and are compared as text made by describe,
 * while libplist examines the written bytes on its own. For reading, a hand-built graph of
 * numbered entries is serialised as binary or XML, and altered copies of it must be refused with
 * an ArchiveError. Further inputs are put together byte by byte or as XML text. Seeded random
 * damage to several of these forms then checks that reading either succeeds or throws that one
 * exception type.
 */
#include "platform/foundation/keyed_archive.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <plist/plist.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <random>

using namespace platform;
using ::testing::HasSubstr;

namespace {

// ---------------------------------------------------------------------------------------------
// Trees

ArchiveValue setting(const QString &datatype, const ArchiveValue &value)
{
    // "key" is left null, and it has to stay the first member: expectedPlatformTree overwrites it
    // by position. The datatype is a mere label that nothing here checks against the value, so a
    // "boolean" setting can hold the integer 1 and an "integer" one 5.5.
    return ArchiveObject{"LXConfigObject",
                         {"LXConfigObject", "NSObject"},
                         {{"key", ArchiveValue()}, {"datatype", datatype}, {"value", value}}};
}

ArchiveValue model(const QString &className, const ArchiveMembers &settings)
{
    return ArchiveObject{className, {className, "LXConfigModel", "NSObject"}, settings};
}

// The shape the document writes, with every kind of value a setting can hold.
ArchiveValue settingsTree()
{
    const ArchiveValue source = model("LXSourceTextConfig", {{"lang_tag", setting("string", "de")},
                                                             {"nth_word", setting("integer", 7)},
                                                             {"keep_case", setting("boolean", false)}});
    // The values cover cases where kinds could get mixed up: 1 << 40 needs more than 32 bits, 5.5
    // is a real under an "integer" label, and the emoji takes two UTF-16 units. The text "$null"
    // equals the placeholder in entry 0 of an archive, so it must come back as a string while the
    // null value must come back as null.
    const ArchiveValue processing =
        model("LXTextProcessingConfig", {{"numbering", setting("boolean", true)},
                                         {"gap_size", setting("integer", qint64(-3))},
                                         {"big", setting("integer", qint64(1) << 40)},
                                         {"slider", setting("integer", 5.5)},
                                         {"task", setting("string", "Füllen Sie die Lücken 😀")},
                                         {"empty", setting("string", "")},
                                         {"literal_null", setting("string", "$null")},
                                         {"absent", setting("string", ArchiveValue())},
                                         {"alternatives", setting("string", ArchiveArray{{"a", 1, ArchiveValue()}})}});
    return ArchiveDictionary{{{"source_text_config", source}, {"text_processing_config", processing}}};
}

// A canonical text of a tree, kinds included, to compare trees with readable failures.
QString describe(const ArchiveValue &value)
{
    // The kinds are tested one after another, and the last lines dereference asArray without a
    // check, so a new kind needs its own branch before them. Integers and reals carry a prefix
    // that keeps 5 ("int:5") apart from 5.0 ("real:5"), and strings are quoted so that the text
    // 'null' differs from null.
    if (value.isNull())
        return "null";
    if (const bool *b = value.asBool())
        return *b ? "true" : "false";
    if (const qint64 *i = value.asInteger())
        return QString("int:%1").arg(*i);
    if (const double *d = value.asReal())
        return QString("real:%1").arg(*d, 0, 'g', 17);
    if (const QString *s = value.asString())
        return "'" + *s + "'";
    auto members = [](const ArchiveMembers &entries) {
        QStringList parts;
        for (const auto &[key, member] : entries)
            parts << key + "=" + describe(member);
        return parts.join(", ");
    };
    if (const ArchiveObject *o = value.asObject())
        return o->className + "<" + o->classChain.join("/") + ">{" + members(o->members) + "}";
    if (const ArchiveDictionary *d = value.asDictionary())
        return "dict{" + members(d->entries) + "}";
    QStringList items;
    for (const auto &item : value.asArray()->items)
        items << describe(item);
    return "[" + items.join(", ") + "]";
}

// ---------------------------------------------------------------------------------------------
// libplist helpers, independent of the code under test

struct PlistFree {
    // libplist's plist_t is a plain void pointer, hence the unique_ptr to void below. Freeing a
    // node frees the nodes inside it, so a Plist may own just the root of a tree.
    void operator()(plist_t p) const { plist_free(p); }
};
using Plist = std::unique_ptr<void, PlistFree>;

QByteArray toBinary(plist_t p)
{
    char *bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(p, &bytes, &length);
    QByteArray result(bytes, length);
    plist_to_bin_free(bytes);
    return result;
}

QByteArray toXml(plist_t p)
{
    char *bytes = nullptr;
    uint32_t length = 0;
    plist_to_xml(p, &bytes, &length);
    QByteArray result(bytes, length);
    plist_to_xml_free(bytes);
    return result;
}

QString stringOf(plist_t node)
{
    // A missing or wrong node yields a marker text instead of a crash, so the caller's comparison
    // fails with something readable. The text that libplist hands out is a fresh copy that must be
    // freed here.
    if (!node || plist_get_node_type(node) != PLIST_STRING)
        return "<not a string>";
    char *text = nullptr;
    plist_get_string_val(node, &text);
    QString result = QString::fromUtf8(text);
    std::free(text);
    return result;
}

uint64_t uidOf(plist_t node)
{
    // EXPECT is used since ASSERT cannot leave a function that returns a value. A wrong node gives
    // 0, the reference for null, which at() then reports as well.
    EXPECT_TRUE(node && plist_get_node_type(node) == PLIST_UID);
    uint64_t uid = 0;
    if (node && plist_get_node_type(node) == PLIST_UID)
        plist_get_uid_val(node, &uid);
    return uid;
}

QStringList stringsOf(plist_t array)
{
    QStringList result;
    for (uint32_t i = 0; array && i < plist_array_get_size(array); ++i)
        result << stringOf(plist_array_get_item(array, i));
    return result;
}

QStringList dictKeys(plist_t dict)
{
    QStringList keys;
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(dict, &it);
    // The end of the iteration shows as a null value, not as a return code. Keys come in the order
    // stored, and the tests on key order rely on that. The key and the iterator are allocated by
    // libplist and freed here, whereas the value still belongs to the dictionary.
    for (;;) {
        char *key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(dict, it, &key, &value);
        if (!value)
            break;
        keys << QString::fromUtf8(key);
        std::free(key);
    }
    std::free(it);
    return keys;
}

plist_t uids(std::initializer_list<uint64_t> values)
{
    plist_t array = plist_new_array();
    for (uint64_t v : values)
        plist_array_append_item(array, plist_new_uid(v));
    return array;
}

plist_t classDict(const char *name, std::initializer_list<const char *> chain)
{
    plist_t dict = plist_new_dict();
    plist_dict_set_item(dict, "$classname", plist_new_string(name));
    plist_t classes = plist_new_array();
    for (const char *c : chain)
        plist_array_append_item(classes, plist_new_string(c));
    plist_dict_set_item(dict, "$classes", classes);
    return dict;
}

plist_t object(uint64_t classUid, std::initializer_list<std::pair<const char *, plist_t>> members)
{
    // "$class" goes in first, then the members in the order given. The dictionary takes over the
    // member nodes, so a node passed here must not be freed or put into a second container.
    plist_t dict = plist_new_dict();
    plist_dict_set_item(dict, "$class", plist_new_uid(classUid));
    for (const auto &[key, value] : members)
        plist_dict_set_item(dict, key, value);
    return dict;
}

// ---------------------------------------------------------------------------------------------
// A hand-built archive in the form the platform's archiver writes: a mutable dictionary as root,
// keys and values as NSString/NSMutableString objects or inline, shared references, a real in an
// integer setting, 0/1 in a boolean one, an inline integer member, a mutable array.

Plist platformArchive()
{
    plist_t objects = plist_new_array();
    // An entry's position is its reference number, so inserting or removing one shifts the numbers
    // after it and breaks the references here and the indexes in the malformed cases below. Read
    // from the root: entry 1 pairs key 3 with value 5 and key 4 with value 6. Entry 5 reaches 9 as
    // "lang_tag" and entry 6 reaches the same 9 as "lang_again", which is the shared reference.
    // Key 3 is an object with its text in "NS.string", key 4 a bare string; both must read as
    // strings.
    const std::vector<plist_t> entries = {
        /* 0 */ plist_new_string("$null"),
        /* 1 */ object(2, {{"NS.keys", uids({3, 4})}, {"NS.objects", uids({5, 6})}}),
        /* 2 */ classDict("NSMutableDictionary", {"NSMutableDictionary", "NSDictionary", "NSObject"}),
        /* 3 */ object(7, {{"NS.string", plist_new_string("source_text_config")}}),
        /* 4 */ plist_new_string("text_processing_config"),
        /* 5 */ object(8, {{"lang_tag", plist_new_uid(9)}, {"nth_word", plist_new_uid(10)}}),
        /* 6 */
        object(11, {{"numbering", plist_new_uid(12)},
                    {"gap_size", plist_new_uid(13)},
                    {"history", plist_new_uid(25)},
                    {"lang_again", plist_new_uid(9)}}),
        /* 7 */ classDict("NSString", {"NSString", "NSObject"}),
        /* 8 */ classDict("LXSourceTextConfig", {"LXSourceTextConfig", "LXConfigModel", "NSObject"}),
        /* 9 */ object(15, {{"key", plist_new_uid(0)}, {"datatype", plist_new_uid(16)}, {"value", plist_new_uid(17)}}),
        /* 10 */
        object(15, {{"key", plist_new_uid(19)}, {"datatype", plist_new_uid(20)}, {"value", plist_new_uid(21)}}),
        /* 11 */ classDict("LXTextProcessingConfig", {"LXTextProcessingConfig", "LXConfigModel", "NSObject"}),
        /* 12 */ object(15, {{"key", plist_new_uid(0)}, {"datatype", plist_new_uid(22)}, {"value", plist_new_uid(23)}}),
        /* 13 */ object(15, {{"key", plist_new_uid(0)}, {"datatype", plist_new_uid(20)}, {"value", plist_new_uint(7)}}),
        /* 14 */ plist_new_bool(1),  // unreferenced
        /* 15 */ classDict("LXConfigObject", {"LXConfigObject", "NSObject"}),
        /* 16 */ plist_new_string("string"),
        /* 17 */ object(18, {{"NS.string", plist_new_string("Grüße")}}),
        /* 18 */ classDict("NSMutableString", {"NSMutableString", "NSString", "NSObject"}),
        /* 19 */ plist_new_string("nth_word"),
        /* 20 */ plist_new_string("integer"),
        /* 21 */ plist_new_real(5.0),
        /* 22 */ plist_new_string("boolean"),
        /* 23 */ plist_new_uint(1),
        /* 24 */ plist_new_bool(1),
        /* 25 */ object(26, {{"NS.objects", uids({16, 0, 21, 24})}}),
        /* 26 */ classDict("NSMutableArray", {"NSMutableArray", "NSArray", "NSObject"}),
    };
    for (plist_t entry : entries)
        plist_array_append_item(objects, entry);
    plist_t top = plist_new_dict();
    plist_dict_set_item(top, "$version", plist_new_uint(100000));
    plist_dict_set_item(top, "$archiver", plist_new_string("NSKeyedArchiver"));
    plist_t topRefs = plist_new_dict();
    plist_dict_set_item(topRefs, "root", plist_new_uid(1));
    plist_dict_set_item(top, "$top", topRefs);
    plist_dict_set_item(top, "$objects", objects);
    return Plist(top);
}

ArchiveValue expectedPlatformTree()
{
    // One value is used in both models to mirror entry 9. describe would not notice a copy; the
    // sharing itself is checked by address in the test.
    const ArchiveValue lang = setting("string", "Grüße");
    // The setting helper gives a null key, but entry 10 refers to entry 19 for it, so the first
    // member of a copy is replaced. Its value is the real 5.0 of entry 21 and must not turn into
    // the integer 5.
    ArchiveObject nth = *setting("integer", 5.0).asObject();
    nth.members[0].second = "nth_word";
    return ArchiveDictionary{
        {{"source_text_config", model("LXSourceTextConfig", {{"lang_tag", lang}, {"nth_word", nth}})},
         {"text_processing_config",
          model("LXTextProcessingConfig", {{"numbering", setting("boolean", 1)},
                                           {"gap_size", setting("integer", 7)},
                                           {"history", ArchiveArray{{"string", ArchiveValue(), 5.0, true}}},
                                           {"lang_again", lang}})}}};
}

plist_t entry(plist_t top, uint32_t index)
{
    return plist_array_get_item(plist_dict_get_item(top, "$objects"), index);
}

// ---------------------------------------------------------------------------------------------

TEST(KeyedArchive, RoundTripKeepsKindsValuesAndOrder)
{
    const std::vector<std::pair<const char *, ArchiveValue>> roots = {
        {"settings tree", settingsTree()},
        {"null root", ArchiveValue()},
        {"plain root", ArchiveValue(qint64(42))},
        {"empty containers", ArchiveArray{{ArchiveDictionary{}, ArchiveArray{}}}},
        {"object without members", ArchiveObject{"Plain", {"Plain", "NSObject"}, {}}},
    };
    for (const auto &[name, root] : roots) {
        SCOPED_TRACE(name);
        const QByteArray bytes = archiveToData(root);
        EXPECT_TRUE(bytes.startsWith("bplist00"));
        const ArchiveValue back = archiveFromData(bytes);
        EXPECT_EQ(describe(back).toStdString(), describe(root).toStdString());
    }
}

TEST(KeyedArchive, ObjectReachedTwiceIsArchivedOnceAndReadBackShared)
{
    // The same value is placed three times, twice in the list and once as member "x", yet the
    // archive must hold one setting entry with three references to it.
    const ArchiveValue shared = setting("boolean", true);
    const ArchiveValue root = ArchiveArray{{shared, shared, model("M", {{"x", shared}})}};
    const QByteArray bytes = archiveToData(root);

    plist_t raw = nullptr;
    plist_from_bin(bytes.constData(), uint32_t(bytes.size()), &raw);
    Plist top(raw);
    ASSERT_TRUE(top);
    int settingObjects = 0;
    plist_t objects = plist_dict_get_item(top.get(), "$objects");
    // "datatype" marks a setting, because the object M has just "x". Entries that are not
    // dictionaries, such as strings, give null in libplist's lookup and add 0.
    for (uint32_t i = 0; i < plist_array_get_size(objects); ++i)
        settingObjects += plist_dict_get_item(plist_array_get_item(objects, i), "datatype") != nullptr;
    EXPECT_EQ(settingObjects, 1);

    const ArchiveValue back = archiveFromData(bytes);
    const auto &items = back.asArray()->items;
    ASSERT_EQ(items.size(), 3);
    // Addresses are compared, not contents: equal but separate objects would fail.
    EXPECT_EQ(items[0].asObject(), items[1].asObject());
    EXPECT_EQ(findMember(items[2].asObject()->members, "x")->asObject(), items[0].asObject());
}

// Checks the written bytes with libplist alone, as the platform's unarchiver would see them.
class WrittenArchive : public ::testing::Test {
protected:
    void SetUp() override
    {
        bytes = archiveToData(settingsTree());
        ASSERT_TRUE(bytes.startsWith("bplist00"));
        plist_t raw = nullptr;
        plist_from_bin(bytes.constData(), uint32_t(bytes.size()), &raw);
        top.reset(raw);
        ASSERT_TRUE(top);
        objects = plist_dict_get_item(top.get(), "$objects");
        ASSERT_TRUE(objects && plist_get_node_type(objects) == PLIST_ARRAY);
    }

    // Follows a reference into "$objects". It demands a number above 0, so a test that expects
    // null has to look at uidOf itself, as the check on "key" does. Since uidOf also expects a UID
    // node, a value fetched this way is proved to be written as a reference and not inline.
    plist_t at(plist_t reference)
    {
        const uint64_t uid = uidOf(reference);
        EXPECT_GT(uid, 0u);
        EXPECT_LT(uid, plist_array_get_size(objects));
        return plist_array_get_item(objects, uint32_t(uid));
    }

    // The first name of the chain doubles as the expected class name, so the chain must not be
    // empty.
    void expectClass(plist_t object, const QStringList &chain)
    {
        plist_t cls = at(plist_dict_get_item(object, "$class"));
        EXPECT_EQ(dictKeys(cls), QStringList({"$classname", "$classes"}));
        EXPECT_EQ(stringOf(plist_dict_get_item(cls, "$classname")), chain.first());
        EXPECT_EQ(stringsOf(plist_dict_get_item(cls, "$classes")), chain);
    }

    QByteArray bytes;
    Plist top;
    plist_t objects = nullptr;
};

TEST_F(WrittenArchive, HasTheKeyedArchiveHeader)
{
    // Lists are compared with their order, so the writer has to keep this sequence of keys and may
    // add none.
    EXPECT_EQ(dictKeys(top.get()), QStringList({"$version", "$archiver", "$top", "$objects"}));
    EXPECT_EQ(stringOf(plist_dict_get_item(top.get(), "$archiver")), "NSKeyedArchiver");
    uint64_t version = 0;
    plist_get_uint_val(plist_dict_get_item(top.get(), "$version"), &version);
    EXPECT_EQ(version, 100000u);
    EXPECT_EQ(dictKeys(plist_dict_get_item(top.get(), "$top")), QStringList({"root"}));
    EXPECT_EQ(stringOf(plist_array_get_item(objects, 0)), "$null");
}

TEST_F(WrittenArchive, RootIsADictionaryOfTwoModelsOfSettingObjects)
{
    // The walk starts at "$top" and goes by references alone, since the positions the writer gives
    // its entries are not fixed by the format. NS.keys and NS.objects run in parallel: key 0
    // belongs to model 0.
    plist_t root = at(plist_dict_get_item(plist_dict_get_item(top.get(), "$top"), "root"));
    expectClass(root, {"NSDictionary", "NSObject"});
    plist_t keys = plist_dict_get_item(root, "NS.keys");
    plist_t models = plist_dict_get_item(root, "NS.objects");
    ASSERT_EQ(plist_array_get_size(keys), 2u);
    ASSERT_EQ(plist_array_get_size(models), 2u);
    EXPECT_EQ(stringOf(at(plist_array_get_item(keys, 0))), "source_text_config");
    EXPECT_EQ(stringOf(at(plist_array_get_item(keys, 1))), "text_processing_config");

    plist_t source = at(plist_array_get_item(models, 0));
    expectClass(source, {"LXSourceTextConfig", "LXConfigModel", "NSObject"});
    EXPECT_EQ(dictKeys(source), QStringList({"$class", "lang_tag", "nth_word", "keep_case"}));
    plist_t processing = at(plist_array_get_item(models, 1));
    expectClass(processing, {"LXTextProcessingConfig", "LXConfigModel", "NSObject"});

    plist_t numbering = at(plist_dict_get_item(processing, "numbering"));
    expectClass(numbering, {"LXConfigObject", "NSObject"});
    EXPECT_EQ(dictKeys(numbering), QStringList({"$class", "key", "datatype", "value"}));
    // Null is the reference 0 to "$null", not a left-out key, so the member list above still shows
    // "key".
    EXPECT_EQ(uidOf(plist_dict_get_item(numbering, "key")), 0u);
    EXPECT_EQ(stringOf(at(plist_dict_get_item(numbering, "datatype"))), "boolean");
    // true has to stay a boolean node; as the number 1 it would read back as an integer.
    EXPECT_EQ(plist_get_node_type(at(plist_dict_get_item(numbering, "value"))), PLIST_BOOLEAN);

    plist_t nth = at(plist_dict_get_item(source, "nth_word"));
    EXPECT_EQ(plist_get_node_type(at(plist_dict_get_item(nth, "value"))), PLIST_UINT);
    plist_t lang = at(plist_dict_get_item(source, "lang_tag"));
    EXPECT_EQ(stringOf(at(plist_dict_get_item(lang, "value"))), "de");
}

TEST_F(WrittenArchive, ClassDictionariesAreSharedAndEveryReferenceIsInRange)
{
    QStringList classNames;
    // A std::function, so that the lambda can call itself. It goes through the nodes below
    // "$objects", bounds each UID it meets and collects the class name where a dictionary has
    // "$classname". References are checked but not followed, so shared or circular references
    // cannot make it loop.
    std::function<void(plist_t)> checkReferences = [&](plist_t node) {
        switch (plist_get_node_type(node)) {
        case PLIST_UID: {
            uint64_t uid = 0;
            plist_get_uid_val(node, &uid);
            EXPECT_LT(uid, plist_array_get_size(objects));
            break;
        }
        case PLIST_ARRAY:
            for (uint32_t i = 0; i < plist_array_get_size(node); ++i)
                checkReferences(plist_array_get_item(node, i));
            break;
        case PLIST_DICT:
            if (plist_t name = plist_dict_get_item(node, "$classname"))
                classNames << stringOf(name);
            for (const QString &key : dictKeys(node))
                checkReferences(plist_dict_get_item(node, key.toUtf8().constData()));
            break;
        default:
            break;
        }
    };
    checkReferences(objects);
    // The matcher counts repeats, so each name must occur exactly once: the twelve settings of the
    // tree share a single LXConfigObject dictionary. NSArray comes from the "alternatives" list.
    EXPECT_THAT(classNames, ::testing::UnorderedElementsAre("NSDictionary", "NSArray", "LXSourceTextConfig",
                                                            "LXTextProcessingConfig", "LXConfigObject"));
}

// The parameter is true for XML and false for binary; both must give the same tree.
class PlatformArchive : public ::testing::TestWithParam<bool> {};

TEST_P(PlatformArchive, ReadsAsWrittenWithoutCoercion)
{
    const Plist top = platformArchive();
    const QByteArray bytes = GetParam() ? toXml(top.get()) : toBinary(top.get());
    const ArchiveValue tree = archiveFromData(bytes);
    EXPECT_EQ(describe(tree).toStdString(), describe(expectedPlatformTree()).toStdString());

    const ArchiveMembers &sources = findMember(tree.asDictionary()->entries, "source_text_config")->asObject()->members;
    const ArchiveMembers &processing =
        findMember(tree.asDictionary()->entries, "text_processing_config")->asObject()->members;
    // Both members refer to entry 9, so they must come back as one object at one address, which
    // the text comparison cannot show.
    EXPECT_EQ(findMember(sources, "lang_tag")->asObject(), findMember(processing, "lang_again")->asObject());
}

INSTANTIATE_TEST_SUITE_P(BinaryAndXml, PlatformArchive, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "Xml" : "Binary"; });

// ---------------------------------------------------------------------------------------------
// Malformed input

QByteArray mutatedPlatformArchive(const std::function<void(plist_t)> &mutate)
{
    // Each call builds a fresh graph, so one case's change does not leak into the next. The change
    // is made on the nodes before serialising, so what is wrong lies in the archive's structure
    // and not in the encoding of the property list.
    const Plist top = platformArchive();
    mutate(top.get());
    return toBinary(top.get());
}

QByteArray binaryOf(plist_t node)
{
    const Plist owned(node);
    return toBinary(owned.get());
}

// A binary property list of arrays nested `levels` deep, each holding the next.
QByteArray nestedBinaryArrays(uint32_t levels)
{
    // Worked for 2 levels: object 0 at offset 8 is A1 00 00 00 01, an array of one item that
    // refers to object 1; object 1 at offset 13 is A0, an empty array. The offset table starts at
    // 14 with 8 and 13 as four-byte numbers. All numbers are big-endian, hence the shifts from 24
    // down to 0.
    QByteArray bytes("bplist00");
    QList<uint32_t> offsets;
    for (uint32_t i = 0; i < levels; ++i) {
        offsets << uint32_t(bytes.size());
        if (i + 1 == levels) {
            bytes.append(char(0xA0));
        } else {
            bytes.append(char(0xA1));
            for (int shift = 24; shift >= 0; shift -= 8)
                bytes.append(char(((i + 1) >> shift) & 0xFF));
        }
    }
    const auto tableOffset = uint64_t(bytes.size());
    for (uint32_t offset : offsets)
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.append(char((offset >> shift) & 0xFF));
    // The 32-byte trailer has the object count in bytes 8 to 15, the index of the top object in 16
    // to 23 and the table offset in 24 to 31. The middle field stays zero, which makes object 0,
    // the outermost array, the top.
    QByteArray trailer(32, '\0');
    trailer[6] = 4;  // offset size
    trailer[7] = 4;  // reference size
    for (int i = 0; i < 8; ++i) {
        trailer[8 + i] = char((uint64_t(levels) >> (8 * (7 - i))) & 0xFF);
        trailer[24 + i] = char((tableOffset >> (8 * (7 - i))) & 0xFF);
    }
    return bytes + trailer;
}

// Appends arrays to $objects: entry k holds `fanOut` references to entry k+1; entry 25's list
// gains a reference to the first.
void appendArrayChain(plist_t top, int length, int fanOut)
{
    plist_t objects = plist_dict_get_item(top, "$objects");
    // The size is read before anything is appended: the graph has entries 0 to 26, so the first
    // array becomes 27. With length 100 and fan-out 1, entries 27 to 126 form a chain 100 arrays
    // deep. With length 50 and fan-out 2 there are just 50 new entries, but each step doubles the
    // ways to reach the next, and the last one would be expanded 2^49 times.
    const uint32_t first = plist_array_get_size(objects);
    for (int i = 0; i < length; ++i) {
        plist_t items = plist_new_array();
        // The last array stays empty; a reference from it would point past the end of the list.
        for (int f = 0; i + 1 < length && f < fanOut; ++f)
            plist_array_append_item(items, plist_new_uid(first + i + 1));
        plist_array_append_item(objects, object(26, {{"NS.objects", items}}));
    }
    // Entry 25 is the "history" list of entry 6, so the chain can be reached from the root.
    plist_array_append_item(plist_dict_get_item(entry(top, 25), "NS.objects"), plist_new_uid(first));
}

// The data comes from a function, so it is made inside the test's try block when the case's turn
// comes. The message is a fragment that the error text must contain.
struct MalformedCase {
    const char *name;
    std::function<QByteArray()> data;
    const char *message;
};

TEST(KeyedArchive, MalformedArchivesAreRejectedWithAOneLineMessage)
{
    // Returns a function that builds the archive with one key set, replacing a value already
    // there. The value node is created with the table but handed to the archive when the function
    // runs, and it is freed with that archive; the function may therefore be called once.
    auto set = [](uint32_t index, const char *key, plist_t value) {
        return [=] {
            return mutatedPlatformArchive(
                [=](plist_t top) { plist_dict_set_item(index == UINT32_MAX ? top : entry(top, index), key, value); });
        };
    };
    auto remove = [](uint32_t index, const char *key) {
        return [=] {
            return mutatedPlatformArchive(
                [=](plist_t top) { plist_dict_remove_item(index == UINT32_MAX ? top : entry(top, index), key); });
        };
    };
    // No entry has this index, so it can stand for the top-level dictionary.
    const uint32_t TOP = UINT32_MAX;
    // The cases move from the outer layers inwards: bytes, top-level keys, references, class
    // dictionaries, entries, collections, then cycles and size limits. Numbers such as 9, 15 and
    // 25 are entries of platformArchive. The key "%3" looks like a QString::arg placeholder; a
    // message filled in by chained arg calls could replace it with a later argument, so the full
    // text is required, with 27 for the entries 0 to 26. A "$class" of 0 counts as out of range,
    // although 0 is allowed where a member is null.
    const std::vector<MalformedCase> cases = {
        {"empty data", [] { return QByteArray(); }, "empty data"},
        {"text", [] { return QByteArray("hello, world"); }, "not a property list"},
        {"truncated binary", [] { return toBinary(platformArchive().get()).left(30); }, "malformed binary"},
        {"top is an array", [] { return binaryOf(plist_new_array()); }, "not a dictionary"},
        {"wrong archiver", set(TOP, "$archiver", plist_new_string("NSArchiver")), "$archiver"},
        {"missing archiver", remove(TOP, "$archiver"), "$archiver"},
        {"wrong version", set(TOP, "$version", plist_new_uint(7)), "$version"},
        {"missing $top", remove(TOP, "$top"), "$top is missing"},
        {"$top without root", set(TOP, "$top", plist_new_dict()), "no root"},
        {"missing $objects", remove(TOP, "$objects"), "$objects"},
        {"$objects[0] not $null",
         [] {
             return mutatedPlatformArchive([](plist_t top) {
                 plist_array_set_item(plist_dict_get_item(top, "$objects"), plist_new_string("null"), 0);
             });
         },
         "$null"},
        {"root out of range",
         [] {
             return mutatedPlatformArchive([](plist_t top) {
                 plist_dict_set_item(plist_dict_get_item(top, "$top"), "root", plist_new_uid(999));
             });
         },
         "out of range"},
        {"member out of range", set(9, "datatype", plist_new_uid(999)), "out of range"},
        {"message keeps a key that looks like a placeholder", set(9, "%3", plist_new_uid(999)),
         "reference 999 in member \"%3\" of object 9 is out of range (27 objects)"},
        {"missing $class", remove(9, "$class"), "has no $class"},
        {"$class not a reference", set(9, "$class", plist_new_string("LXConfigObject")), "not a reference"},
        {"$class null", set(9, "$class", plist_new_uid(0)), "out of range"},
        {"$class points at a string", set(9, "$class", plist_new_uid(16)), "class dictionary"},
        {"$classes holds a number", set(15, "$classes", uids({3})), "class dictionary"},
        {"$classname missing", remove(15, "$classname"), "class dictionary"},
        {"member is an array", set(9, "value", plist_new_array()), "neither a reference nor a plain value"},
        {"member is data", set(9, "value", plist_new_data("ab", 2)), "neither a reference nor a plain value"},
        {"entry is data",
         [] {
             return mutatedPlatformArchive([](plist_t top) {
                 plist_array_set_item(plist_dict_get_item(top, "$objects"), plist_new_data("ab", 2), 17);
             });
         },
         "neither a plain value nor an object"},
        {"keys and objects differ in length", set(1, "NS.objects", uids({5})), "2 keys but 1 objects"},
        {"missing NS.keys", remove(1, "NS.keys"), "NS.keys"},
        {"key is a number", set(1, "NS.keys", uids({3, 21})), "not a string"},
        {"key is null", set(1, "NS.keys", uids({0, 4})), "not a string"},
        {"key given twice", set(1, "NS.keys", uids({3, 3})), "twice"},
        {"NS.objects holds a string", set(25, "NS.objects", plist_new_string("x")), "no NS.objects"},
        {"NS.objects holds a non-reference",
         [] {
             // An integer node 3 is not a UID node 3: the list may hold references and nothing
             // else, even when the number would fit an entry.
             return mutatedPlatformArchive([](plist_t top) {
                 plist_array_append_item(plist_dict_get_item(entry(top, 25), "NS.objects"), plist_new_uint(3));
             });
         },
         "other than a reference"},
        {"NSString without NS.string", remove(3, "NS.string"), "NS.string"},
        {"NS.string is a number", set(17, "NS.string", plist_new_uid(21)), "NS.string"},
        {"object refers to itself", set(9, "self", plist_new_uid(9)), "cycle"},
        {"array holds itself",
         [] {
             return mutatedPlatformArchive([](plist_t top) {
                 plist_array_append_item(plist_dict_get_item(entry(top, 25), "NS.objects"), plist_new_uid(25));
             });
         },
         "cycle"},
        {"values nested too deep",
         [] { return mutatedPlatformArchive([](plist_t top) { appendArrayChain(top, 100, 1); }); }, "nested deeper"},
        {"shared references expanding exponentially",
         [] { return mutatedPlatformArchive([](plist_t top) { appendArrayChain(top, 50, 2); }); }, "expand"},
        {"binary plist nested 100000 deep", [] { return nestedBinaryArrays(100000); }, "nested deeper"},
        {"XML plist nested 100000 deep",
         [] {
             return "<?xml version=\"1.0\"?><plist version=\"1.0\">" + QByteArray("<array>").repeated(100000) +
                    QByteArray("</array>").repeated(100000) + "</plist>";
         },
         "nested deeper"},
        {"XML comment", [] { return toXml(platformArchive().get()).replace("<dict>", "<dict><!-- note -->"); },
         "comment"},
        {"dictionary key with a NUL",  // libplist would abort on it
         [] {
             // The writer refuses a NUL in a key, so an ordinary key is written and then patched.
             // The replacement is three bytes long as well, which keeps the offsets and the
             // trailer of the binary form valid.
             return archiveToData(ArchiveObject{"C", {}, {{"kqz", 1}}}).replace("kqz", QByteArray("k\0z", 3));
         },
         "NUL"},
        {"ASCII string with bytes beyond ASCII",  // libplist would pass them on as UTF-8
         [] {
             // The three letters become C3 A4 63, again the same length, under a marker that still
             // says ASCII. The literal is split because a hex escape would take the following c as
             // another digit.
             return archiveToData(ArchiveValue("abc"))
                 .replace("abc", "\xc3\xa4"
                                 "c");
         },
         "byte outside ASCII"},
        {"XML string that is not UTF-8",
         [] {
             return toXml(platformArchive().get())
                 .replace("NSKeyedArchiver", "NSKeyed\xff\xfe"
                                             "chiver");
         },
         "not a property list"},
    };
    for (const MalformedCase &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            archiveFromData(c.data());
            ADD_FAILURE() << "accepted";
        } catch (const ArchiveError &error) {
            EXPECT_THAT(error.what(), HasSubstr(c.message));
            EXPECT_EQ(std::strchr(error.what(), '\n'), nullptr);
        }
    }
}

// Every input either reads or throws ArchiveError; the sanitizer builds catch anything worse.
TEST(KeyedArchive, TruncatedAndRandomBytesNeverCrash)
{
    const Plist top = platformArchive();
    std::mt19937 random(20240611);
    // Catching just ArchiveError lets any other exception fail the test. The tree that was read is
    // dropped, since damaged bytes may still be a valid archive.
    auto readOrReject = [](const QByteArray &bytes) {
        try {
            archiveFromData(bytes);
        } catch (const ArchiveError &) {
        }
    };
    for (const QByteArray &valid : {toBinary(top.get()), toXml(top.get()), archiveToData(settingsTree())}) {
        for (qsizetype length = 0; length < valid.size(); ++length)
            readOrReject(valid.left(length));
        for (int round = 0; round < 3000; ++round) {
            QByteArray bytes = valid;
            // One to six positions are overwritten; a position may be drawn twice or get its old
            // value back, so some rounds change less.
            const int flips = 1 + int(random() % 6);
            for (int f = 0; f < flips; ++f)
                bytes[qsizetype(random() % bytes.size())] = char(random());
            readOrReject(bytes);
        }
    }
    for (int round = 0; round < 2000; ++round) {
        // A valid header followed by up to 199 bytes. About a quarter of them are limited to 0 to
        // 3, so that small lengths and references turn up more often than even noise would give.
        QByteArray bytes = QByteArray("bplist00") + QByteArray(int(random() % 200), '\0');
        for (qsizetype i = 8; i < bytes.size(); ++i)
            bytes[i] = char(random() % 4 == 0 ? random() % 4 : random());
        readOrReject(bytes);
    }
}

TEST(KeyedArchive, WriterRejectsTreesTheFormatCannotHold)
{
    auto writes = [](ArchiveValue root) { return [root] { archiveToData(root); }; };
    // Each pass puts the previous value into a new array, so the integer ends up under 100 arrays,
    // more than the writer accepts.
    ArchiveValue deep = 1;
    for (int i = 0; i < 100; ++i)
        deep = ArchiveArray{{deep}};
    // The line break inside the duplicate key has to come out as an escape, which keeps the
    // message on one line. A member called "$class" would collide with the reference to the
    // object's class, and a class named NSString would read back as a text instead of an object.
    // One class name with two chains cannot be stored, because the archive holds a single class
    // dictionary for a name.
    const std::vector<std::tuple<const char *, std::function<void()>, const char *>> cases = {
        {"duplicate member", writes(ArchiveObject{"C", {}, {{"a\nb", 1}, {"a\nb", 2}}}),
         "duplicate member key \"a\\x0ab\" in \"C\""},
        {"member named like a format key", writes(ArchiveObject{"C", {}, {{"$class", 1}}}), "reserved"},
        {"no class name", writes(ArchiveObject{"", {}, {}}), "without a class name"},
        {"class name of a string", writes(ArchiveObject{"NSString", {}, {}}), "reserved"},
        {"chain not starting with the class", writes(ArchiveObject{"C", {"D", "NSObject"}, {}}), "does not start"},
        {"one class, two chains",
         writes(
             ArchiveArray{{ArchiveObject{"C", {"C", "NSObject"}, {}}, ArchiveObject{"C", {"C", "B", "NSObject"}, {}}}}),
         "two different class chains"},
        {"duplicate dictionary key", writes(ArchiveDictionary{{{"k", 1}, {"k", 2}}}), "duplicate dictionary key"},
        {"NUL in a string", writes(QString("a") + QChar(0) + "b"), "NUL"},
        {"NUL in a member key", writes(ArchiveObject{"C", {}, {{QString("a") + QChar(0), 1}}}), "NUL"},
        {"too deep", writes(deep), "nested deeper"},
        {"cycle",
         [] {
             // The array holds a value that points back to the array. Its reference count could
             // then not fall to zero, so both ways out, the exception and a return, empty the list
             // first.
             auto array = std::make_shared<ArchiveArray>();
             ArchiveValue value;
             value.data = array;
             array->items.append(value);
             try {
                 archiveToData(value);
             } catch (...) {
                 array->items.clear();  // break the ownership cycle
                 throw;
             }
             array->items.clear();
         },
         "cycle"},
    };
    for (const auto &[name, write, message] : cases) {
        SCOPED_TRACE(name);
        try {
            write();
            ADD_FAILURE() << "written";
        } catch (const ArchiveError &error) {
            EXPECT_THAT(error.what(), HasSubstr(message));
            EXPECT_EQ(std::strchr(error.what(), '\n'), nullptr);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Broken values: each would read as another value if libplist alone read it.

// A keyed archive assembled byte for byte, references one byte wide. Objects 0-11 are the header
// and "$objects" lists object 11 ("$null") followed by `entries`; `more` are objects 12 on, each
// given as its encoded bytes. "$top" "root" refers to "$objects" entry 1.
QByteArray keyedArchiveBytes(const QList<QByteArray> &more, const QList<uint8_t> &entries)
{
    // Marker 0x50 has the length in its low four bits, which works for up to 14 bytes. "$archiver"
    // has nine and becomes 59 and the text. Longer strings need the form of object 2: 5F, then 10
    // 0F for a length of 15.
    auto ascii = [](const QByteArray &text) { return char(0x50 | text.size()) + text; };
    // Same limit here: at most 14 references, the one to "$null" included. Object 11 becomes entry
    // 0 of "$objects", and the entries passed in follow from 1 on, so with {12} the root is object
    // 12.
    QByteArray objectsArray(1, char(0xA0 | (1 + entries.size())));
    objectsArray += char(11);
    for (uint8_t entry : entries)
        objectsArray += char(entry);
    // Object 0 is D4, a dictionary of four pairs, with the key references first (1, 3, 5, 9) and
    // the value references after them (2, 4, 6, 10). The version is 12 and the four bytes 00 01 86
    // A0, which is 100000. Object 6 is the one-pair dictionary that maps "root" to object 8, and
    // 80 01 there is a UID with the value 1. Literals with a zero byte give their length, since
    // QByteArray would otherwise stop at the zero.
    QList<QByteArray> objects = {
        /* 0 */ QByteArray("\xD4\x01\x03\x05\x09\x02\x04\x06\x0A", 9),
        /* 1 */ ascii("$archiver"),
        /* 2 */ QByteArray("\x5F\x10\x0F") + "NSKeyedArchiver",
        /* 3 */ ascii("$version"),
        /* 4 */ QByteArray("\x12\x00\x01\x86\xA0", 5),
        /* 5 */ ascii("$top"),
        /* 6 */ QByteArray("\xD1\x07\x08", 3),
        /* 7 */ ascii("root"),
        /* 8 */ QByteArray("\x80\x01", 2),
        /* 9 */ ascii("$objects"),
        /* 10 */ objectsArray,
        /* 11 */ ascii("$null"),
    };
    objects += more;
    QByteArray bytes("bplist00");
    QByteArray table;
    for (const QByteArray &object : objects) {
        // Offsets are one byte wide, so the objects together with the header must stay below 256
        // bytes. With one entry the fixed part takes 92 bytes, which puts object 12 at offset 92.
        table += char(bytes.size());
        bytes += object;
    }
    const auto tableOffset = uint8_t(bytes.size());
    // Count and table offset are eight-byte fields, but both values fit into the last byte. The
    // index of the top object stays 0, the dictionary with "$archiver".
    QByteArray trailer(32, '\0');
    trailer[6] = 1;  // offset size
    trailer[7] = 1;  // reference size
    trailer[15] = char(objects.size());
    trailer[31] = char(tableOffset);
    return bytes + table + trailer;
}

QByteArray utf16(std::initializer_list<char16_t> units)
{
    // Marker 0x60 counts code units, not bytes, up to 14. Each unit follows with its high byte
    // first: x and the pair D83D DE00 give 63 00 78 D8 3D DE 00. Lone surrogates pass through
    // unchanged, which is what the broken cases need.
    QByteArray bytes(1, char(0x60 | units.size()));
    for (char16_t unit : units)
        bytes += char(unit >> 8) + QByteArray(1, char(unit & 0xFF));
    return bytes;
}

// An XML keyed archive whose "$objects" entry 1, the root, is `value`.
QByteArray xmlArchive(const QByteArray &value)
{
    // The value is inserted as raw markup and may be several elements: the first becomes entry 1,
    // the next entry 2. References in XML are dictionaries with the single key CF$UID.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n"
           "\t<key>$archiver</key>\n\t<string>NSKeyedArchiver</string>\n"
           "\t<key>$objects</key>\n\t<array>\n\t\t<string>$null</string>\n\t\t" +
           value +
           "\n\t</array>\n"
           "\t<key>$top</key>\n\t<dict><key>root</key><dict><key>CF$UID</key><integer>1</integer></dict></dict>\n"
           "\t<key>$version</key>\n\t<integer>100000</integer>\n"
           "</dict>\n</plist>\n";
}

// An XML setting object with the given members after its "$class" (entry 2 is its class).
QByteArray xmlSettingArchive(const QByteArray &members)
{
    // The members go inside entry 1 right after its "$class", so a member called "$class" gives
    // that key a second time. The class dictionary follows as entry 2, which the reference points
    // to.
    return xmlArchive("<dict><key>$class</key><dict><key>CF$UID</key><integer>2</integer></dict>" + members +
                      "</dict>\n\t\t<dict><key>$classname</key><string>LXConfigObject</string><key>$classes</key>"
                      "<array><string>LXConfigObject</string><string>NSObject</string></array></dict>");
}

struct ValueCase {
    const char *name;
    QByteArray bytes;
    const char *expected;  // the whole message for a refused archive, the tree read for a good one
};

// GoogleTest finds this function by the argument's type and uses it to print a parameter; it would
// otherwise dump the struct's bytes.
void PrintTo(const ValueCase &c, std::ostream *os)
{
    *os << c.name;
}

class BrokenValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(BrokenValue, IsRefusedWithItsOwnMessage)
{
    // The whole message is compared, unlike the fragments above, because it names the place and
    // the kind of the damage. If the archive reads after all, the failure shows the tree that came
    // out.
    try {
        const ArchiveValue read = archiveFromData(GetParam().bytes);
        ADD_FAILURE() << "accepted as " << describe(read).toStdString();
    } catch (const ArchiveError &error) {
        EXPECT_EQ(std::string(error.what()), std::string("keyed archive: ") + GetParam().expected);
    }
}

// Marker 14 means an integer of 2^4 = 16 bytes. The high eight are zero and the low eight all FF,
// which is 2^64 - 1. It does not fit a signed 64-bit integer, and a reader that took the low half
// alone would see -1.
const QByteArray sixteenByteMax = QByteArray(1, '\x14') + QByteArray(8, '\0') + QByteArray(8, '\xFF');
const QByteArray dollarClass = QByteArray("\x56$class");

// "object 1" in a message is the position in "$objects", not the object number in the file. The
// bytes D2 0D 0E 0F 10 are a dictionary of two pairs: keys in objects 13 and 14, values in 15 and
// 16. There "$class" is a UID and "value" sits inline, without one. With {16, 12} the string
// itself is entry 1 and the dictionary entry 2, which is why that message says object 2. Among the
// XML integers are the two that step just past either end of the signed 64-bit range.
INSTANTIATE_TEST_SUITE_P(
    Values, BrokenValue,
    ::testing::Values(
        // binary
        ValueCase{"SixteenByteIntegerBeyond64Bits", keyedArchiveBytes({sixteenByteMax}, {12}),
                  "object 1 holds a 16-byte integer that is out of range for a 64-bit integer"},
        ValueCase{"SixteenByteIntegerAsMember",
                  keyedArchiveBytes({QByteArray("\xD2\x0D\x0E\x0F\x10", 5), dollarClass, QByteArray("\x55value", 6),
                                     QByteArray("\x80\x02", 2), sixteenByteMax},
                                    {12}),
                  "member \"value\" of object 1 holds a 16-byte integer that is out of range for a 64-bit integer"},
        ValueCase{"NulInAsciiString",
                  keyedArchiveBytes({QByteArray("\x59"
                                                "Fill\0gaps",
                                                10)},
                                    {12}),
                  "object 1 holds a string with a NUL character"},
        ValueCase{"NulInUtf16String", keyedArchiveBytes({utf16({u'F', 0, u'\u00FC'})}, {12}),
                  "object 1 holds a string with a NUL character"},
        // A string with a lone surrogate anywhere but in "$objects": as a member stored inline,
        // and one string both in "$objects" and inline.
        ValueCase{"LoneSurrogateInAnInlineMember",
                  keyedArchiveBytes({QByteArray("\xD2\x0D\x0E\x0F\x10", 5), dollarClass, QByteArray("\x55value", 6),
                                     QByteArray("\x80\x02", 2), utf16({u'x', 0xD800})},
                                    {12}),
                  "member \"value\" of object 1 holds a string with a lone UTF-16 surrogate"},
        ValueCase{"LoneSurrogateInObjectsAndInline",
                  keyedArchiveBytes({QByteArray("\xD2\x0D\x0E\x0F\x10", 5), dollarClass, QByteArray("\x55value", 6),
                                     QByteArray("\x80\x03", 2), utf16({0xDC00})},
                                    {16, 12}),
                  "member \"value\" of object 2 holds a string with a lone UTF-16 surrogate"},
        ValueCase{"SameKeyObjectTwice",
                  keyedArchiveBytes({QByteArray("\xD2\x0D\x0D\x0E\x0F", 5), dollarClass, QByteArray("\x80\x02", 2),
                                     QByteArray("\x80\x03", 2)},
                                    {12}),
                  "object 1 has the key \"$class\" twice"},
        ValueCase{"EqualKeysInAsciiAndUtf16",
                  keyedArchiveBytes({QByteArray("\xD2\x0D\x10\x0E\x0F", 5), dollarClass, QByteArray("\x80\x02", 2),
                                     QByteArray("\x80\x03", 2), utf16({u'$', u'c', u'l', u'a', u's', u's'})},
                                    {12}),
                  "object 1 has the key \"$class\" twice"},
        ValueCase{"TopLevelKeyTwice",
                  keyedArchiveBytes({}, {}).replace(QByteArray("\xD4\x01\x03\x05\x09", 5),
                                                    QByteArray("\xD4\x01\x03\x05\x03", 5)),
                  "the top-level dictionary has the key \"$version\" twice"},
        ValueCase{"LoneSurrogateInAKey",
                  keyedArchiveBytes({QByteArray("\xD1\x0D\x0E", 3), utf16({0xDBFF}), QByteArray("\x80\x02", 2)}, {12}),
                  "a key of object 1 holds a string with a lone UTF-16 surrogate"},
        // XML
        ValueCase{"IntegerThatIsAWord", xmlArchive("<integer>drei</integer>"),
                  "object 1 holds the integer \"drei\", which is not a number"},
        ValueCase{"EmptyInteger", xmlArchive("<integer></integer>"), "object 1 holds an empty <integer>"},
        ValueCase{"IntegerWithLeadingZero", xmlArchive("<integer>010</integer>"),  // libplist: octal 8
                  "object 1 holds the integer \"010\", which is not a number"},
        ValueCase{"IntegerWithTrailingText", xmlArchive("<integer>5abc</integer>"),
                  "object 1 holds the integer \"5abc\", which is not a number"},
        ValueCase{"IntegerInArabicIndicDigits", xmlArchive("<integer>\xD9\xA5</integer>"),
                  "object 1 holds the integer \"\u0665\", which is not a number"},
        ValueCase{"RealInArabicIndicDigits", xmlArchive("<real>\xD9\xA5.5</real>"),
                  "object 1 holds the real \"\u0665.5\", which is not a number"},
        ValueCase{"TwentyThreeDigits", xmlArchive("<integer>12345678901234567890123</integer>"),
                  "object 1 holds the integer \"12345678901234567890123\", which is out of range for a 64-bit integer"},
        ValueCase{"TwoToThe64MinusOne", xmlArchive("<integer>18446744073709551615</integer>"),
                  "object 1 holds the integer \"18446744073709551615\", which is out of range for a 64-bit integer"},
        ValueCase{"JustAboveTheSignedRange", xmlArchive("<integer>9223372036854775808</integer>"),
                  "object 1 holds the integer \"9223372036854775808\", which is out of range for a 64-bit integer"},
        ValueCase{"JustBelowTheSignedRange", xmlArchive("<integer>-9223372036854775809</integer>"),
                  "object 1 holds the integer \"-9223372036854775809\", which is out of range for a 64-bit integer"},
        ValueCase{"HexBeyond64Bits", xmlArchive("<integer>0x1FFFFFFFFFFFFFFFF</integer>"),
                  "object 1 holds the integer \"0x1FFFFFFFFFFFFFFFF\", which is out of range for a 64-bit integer"},
        ValueCase{"RealThatIsAWord", xmlArchive("<real>abc</real>"),
                  "object 1 holds the real \"abc\", which is not a number"},
        ValueCase{"EmptyReal", xmlArchive("<real/>"), "object 1 holds the real \"\", which is not a number"},
        ValueCase{"HexadecimalReal", xmlArchive("<real>0x1p3</real>"),
                  "object 1 holds the real \"0x1p3\", which is not a number"},
        ValueCase{"LoneSurrogateEntity", xmlArchive("<string>x&#xD800;</string>"),
                  "object 1 holds the character reference &#xD800;, which stands for no character"},
        ValueCase{"DecimalSurrogateEntity", xmlArchive("<string>&#x41;&#55296;</string>"),
                  "object 1 holds the character reference &#55296;, which stands for no character"},
        ValueCase{"NonCharacterEntity", xmlArchive("<string>&#xFFFE;</string>"),
                  "object 1 holds the character reference &#xFFFE;, which stands for no character"},
        ValueCase{"NulEntity", xmlArchive("<string>Fill&#0;gaps</string>"),
                  "object 1 holds the character reference &#0;, which stands for no character"},
        ValueCase{"TextInTrue", xmlArchive("<true>x</true>"), "object 1 holds text in <true/>: \"x\""},
        ValueCase{"TextInFalse", xmlArchive("<false>no</false>"), "object 1 holds text in <false/>: \"no\""},
        ValueCase{"ClassKeyTwice",
                  xmlSettingArchive("<key>$class</key><dict><key>CF$UID</key><integer>0</integer></dict>"),
                  "object 1 has the key \"$class\" twice"},
        ValueCase{"MemberKeyTwice",
                  xmlSettingArchive("<key>value</key><integer>1</integer><key>value</key><integer>2</integer>"),
                  "object 1 has the key \"value\" twice"},
        ValueCase{"KeyWithoutValue", xmlSettingArchive("<key>value</key>"),
                  "object 1 has the key \"value\" without a value"},
        ValueCase{"ValueWithoutKey", xmlSettingArchive("<integer>1</integer>"),
                  "object 1 holds a <integer> where a <key> belongs"},
        ValueCase{"ElementInsideAString", xmlArchive("<string>a<b/>c</string>"),
                  "object 1 holds an element <b> inside <string>"},
        ValueCase{"UnknownElement", xmlArchive("<number>5</number>"), "object 1 is the unknown element <number>"},
        ValueCase{"TextBetweenValues", xmlArchive("<array>stray<true/></array>"),
                  "object 1 holds text outside any value: \"stray\""},
        ValueCase{"NoPlistRoot",
                  xmlArchive("<true/>").replace("<plist version=\"1.0\">\n", "").replace("</plist>\n", ""),
                  "XML property list without a <plist> root (it starts with <dict>)"},
        ValueCase{"TwoValuesInPlist", xmlArchive("<true/>").replace("</plist>", "<true/></plist>"),
                  "XML property list with more than one value in <plist>"}),
    [](const auto &info) { return std::string(info.param.name); });

// A text stored as a value, an entry of "$objects", that holds a lone surrogate comes back as
// stored, for the reader of the value to refuse; the archive around it reads. libplist alone
// would drop the surrogate without a word.
TEST(KeyedArchive, ALoneSurrogateInAStoredTextComesBackAsStored)
{
    // A high half without its partner, a low half alone, a high half before a complete pair and a
    // low half before a letter. In the third text just the first unit is alone, and the pair after
    // it must survive.
    const QList<QList<char16_t>> texts = {{u'x', 0xD800}, {0xDC00}, {0xD83D, 0xD83D, 0xDE00}, {0xDE00, u'y'}};
    for (const QList<char16_t> &units : texts) {
        // Built from the units directly, with no decoding that could replace a lone surrogate.
        const QString text(reinterpret_cast<const QChar *>(units.constData()), units.size());
        QByteArray bytes(1, char(0x60 | units.size()));
        for (char16_t unit : units)
            bytes += char(unit >> 8) + QByteArray(1, char(unit & 0xFF));
        const ArchiveValue read = archiveFromData(keyedArchiveBytes({bytes}, {12}));
        // Has to be fatal, as the next line dereferences the pointer.
        ASSERT_NE(read.asString(), nullptr) << describe(read).toStdString();
        EXPECT_EQ(*read.asString(), text);
    }
}

class GoodValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(GoodValue, ReadsAsWritten)
{
    // The expected text is what describe returns, so the kind is checked along with the value. A
    // sixteen-byte integer is accepted when the number fits: 14, fifteen zero bytes and 05 read as
    // int:5, and 14 with sixteen FF bytes as int:-1. Both limits of the signed range must still be
    // accepted.
    EXPECT_EQ(describe(archiveFromData(GetParam().bytes)).toStdString(), GetParam().expected);
}

// What the platform writes, and what a property list may hold that equals it, still reads.
INSTANTIATE_TEST_SUITE_P(
    Values, GoodValue,
    ::testing::Values(
        ValueCase{"SixteenByteMinusOne", keyedArchiveBytes({QByteArray(17, '\xFF').replace(0, 1, "\x14")}, {12}),
                  "int:-1"},
        ValueCase{"SixteenByteFive",
                  keyedArchiveBytes({QByteArray(16, '\0').prepend('\x14').append('\x05').remove(1, 1)}, {12}), "int:5"},
        ValueCase{"EightByteMinimum", keyedArchiveBytes({QByteArray("\x13\x80\0\0\0\0\0\0\0", 9)}, {12}),
                  "int:-9223372036854775808"},
        ValueCase{"SurrogatePair", keyedArchiveBytes({utf16({u'x', 0xD83D, 0xDE00})}, {12}), "'x\U0001F600'"},
        ValueCase{"XmlNegative", xmlArchive("<integer>-5</integer>"), "int:-5"},
        ValueCase{"XmlPlusAndSpaces", xmlArchive("<integer> +7\n</integer>"), "int:7"},
        ValueCase{"XmlZero", xmlArchive("<integer>0</integer>"), "int:0"},
        ValueCase{"XmlHex", xmlArchive("<integer>0x1F</integer>"), "int:31"},
        ValueCase{"XmlSignedMaximum", xmlArchive("<integer>9223372036854775807</integer>"), "int:9223372036854775807"},
        ValueCase{"XmlSignedMinimum", xmlArchive("<integer>-9223372036854775808</integer>"),
                  "int:-9223372036854775808"},
        ValueCase{"XmlReal", xmlArchive("<real>-1.5e3</real>"), "real:-1500"},
        ValueCase{"XmlRealWithoutFraction", xmlArchive("<real>4</real>"), "real:4"},
        ValueCase{"XmlInfinity", xmlArchive("<real>+infinity</real>"), "real:inf"},
        ValueCase{"XmlTrue", xmlArchive("<true/>"), "true"},
        ValueCase{"XmlFalseWithSpace", xmlArchive("<false> </false>"), "false"},
        ValueCase{"XmlEntities", xmlArchive("<string>Gr&#xFC;&#223;e &amp; &#x1F600;</string>"),
                  "'Grüße & \U0001F600'"}),
    [](const auto &info) { return std::string(info.param.name); });

// Every hostile variation of the archives above either reads or throws ArchiveError; the
// sanitizer builds catch anything worse. XML gets pieces of markup spliced in, binary archives
// bytes flipped where values and references sit.
TEST(KeyedArchive, HostileValuesNeverCrash)
{
    std::mt19937 random(20261212);
    QList<QByteArray> seeds;
    // Three binary and three XML archives, so the loop below runs 12000 inputs. The first and
    // third binary seeds are refused even undamaged while the second reads, so the edits start
    // from both sides of the border between accepted and refused.
    seeds << keyedArchiveBytes({sixteenByteMax}, {12}) << keyedArchiveBytes({utf16({u'x', 0xD83D, 0xDE00})}, {12})
          << keyedArchiveBytes({QByteArray("\xD2\x0D\x10\x0E\x0F", 5), dollarClass, QByteArray("\x80\x02", 2),
                                QByteArray("\x80\x03", 2), utf16({u'$', u'c', u'l', u'a', u's', u's'})},
                               {12})
          << xmlSettingArchive("<key>value</key><integer>-9223372036854775808</integer>")
          << xmlArchive("<string>Gr&#xFC;&#x1F600;</string>") << toXml(platformArchive().get());
    // Opening and closing tags are separate pieces, so splicing also breaks the nesting. ED A0 80
    // is the surrogate D800 encoded as if UTF-8 allowed it, and the last piece is a single zero
    // byte, made with a length because a literal would count as empty.
    const QList<QByteArray> pieces = {"<key>",
                                      "</key>",
                                      "<dict>",
                                      "</dict>",
                                      "<array>",
                                      "</array>",
                                      "<integer>",
                                      "</integer>",
                                      "<real>",
                                      "<true/>",
                                      "<true>",
                                      "</true>",
                                      "<string>",
                                      "&#xD800;",
                                      "&#xDC00;",
                                      "&#0;",
                                      "&amp;",
                                      "<plist>",
                                      "</plist>",
                                      "<key>$class</key>",
                                      "99999999999999999999",
                                      "-0x",
                                      "0x",
                                      "\xED\xA0\x80",
                                      QByteArray(1, '\0')};
    // Messages are checked here too, since damaged input may put line breaks into the names and
    // texts they quote.
    auto readOrReject = [](const QByteArray &bytes) {
        try {
            archiveFromData(bytes);
        } catch (const ArchiveError &error) {
            EXPECT_EQ(std::strchr(error.what(), '\n'), nullptr) << error.what();
        }
    };
    for (const QByteArray &seed : seeds) {
        const bool xml = seed.startsWith("<?xml");
        for (int round = 0; round < 2000; ++round) {
            QByteArray bytes = seed;
            const int edits = 1 + int(random() % 4);
            for (int e = 0; e < edits; ++e) {
                const auto at = qsizetype(random() % bytes.size());
                // XML grows by a piece at any byte, even within a tag or a multibyte character. A
                // binary archive keeps its length, so the trailer stays where it is looked for.
                // About one byte in three is drawn from D8 to DF, the high bytes of UTF-16
                // surrogates.
                if (xml)
                    bytes.insert(at, pieces[qsizetype(random() % pieces.size())]);
                else
                    bytes[at] = char(random() % 3 == 0 ? 0xD8 + random() % 8 : random());
            }
            readOrReject(bytes);
        }
    }
}

}  // namespace
