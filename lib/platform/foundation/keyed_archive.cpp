/*
 * Turns a tree of ArchiveValue into a binary property list laid out as a keyed archive, and reads
 * binary or XML ones back. Entries sit in the flat "$objects" list and are referred to by index,
 * with "$null" at index 0. ArchiveWriter numbers values as it meets them, sharing entries between
 * equal plain values and between repeated pointers. For reading, the raw bytes are checked,
 * libplist parses them, and ArchiveReader follows references from "$top", decoding an entry once
 * and reusing the result. Both directions refuse cycles and overly deep recursion, and rely on
 * fail not returning.
 */
#include "platform/foundation/keyed_archive.hpp"

#include "platform/foundation/archive_error.hpp"
#include "platform/foundation/binary_plist_check.hpp"
#include "platform/foundation/xml_plist_check.hpp"

#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <plist/plist.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <vector>

namespace platform {

// Null both when the value holds another kind and when it holds an empty shared pointer, so one
// test covers both. The pointer is borrowed: it stays good only while some value still shares the
// object. The two accessors below work the same way.
const ArchiveObject *ArchiveValue::asObject() const
{
    const auto *object = std::get_if<std::shared_ptr<ArchiveObject>>(&data);
    return object ? object->get() : nullptr;
}

const ArchiveDictionary *ArchiveValue::asDictionary() const
{
    const auto *dictionary = std::get_if<std::shared_ptr<ArchiveDictionary>>(&data);
    return dictionary ? dictionary->get() : nullptr;
}

const ArchiveArray *ArchiveValue::asArray() const
{
    const auto *array = std::get_if<std::shared_ptr<ArchiveArray>>(&data);
    return array ? array->get() : nullptr;
}

// Linear search that returns the first match in stored order. The result points into `members`, so
// adding or removing members can leave it dangling.
const ArchiveValue *findMember(const ArchiveMembers &members, const QString &key)
{
    for (const auto &member : members) {
        if (member.first == key)
            return &member.second;
    }
    return nullptr;
}

namespace {

using archive::fail;
using archive::quoted;

// The writer stores this name and the version below, and ArchiveReader::checkHeader accepts
// nothing else; changing either makes archives already written unreadable.
const char *const ARCHIVER_NAME = "NSKeyedArchiver";
constexpr uint64_t ARCHIVE_VERSION = 100000;
// Nesting of archived values; the settings archive nests four deep.
constexpr int MAX_VALUE_DEPTH = 64;
// A shared value counts once per reference; this bounds the tree a caller may walk.
constexpr uint64_t MAX_EXPANDED_VALUES = 1'000'000;

// plist_free releases a node with everything below it, so a Plist may own only the root of a tree.
// A node handed to a dictionary or array belongs to that container and must no longer be held
// here.
struct PlistDeleter {
    void operator()(plist_t node) const { plist_free(node); }
};
using Plist = std::unique_ptr<void, PlistDeleter>;

struct MallocDeleter {
    void operator()(void *pointer) const { std::free(pointer); }
};

// The three name tests serve both directions. The reader turns objects of these classes into plain
// strings, dictionaries and arrays, mutable or not; the writer refuses the names for an
// ArchiveObject, which could not come back as one.
bool isStringClass(const QString &name)
{
    return name == QLatin1String("NSString") || name == QLatin1String("NSMutableString");
}

bool isDictionaryClass(const QString &name)
{
    return name == QLatin1String("NSDictionary") || name == QLatin1String("NSMutableDictionary");
}

bool isArrayClass(const QString &name)
{
    return name == QLatin1String("NSArray") || name == QLatin1String("NSMutableArray");
}

// Where in the archive a value is read; spelt out only when reading fails.
struct Place {
    const char *name;                 // "object", "class", or a fixed name such as "$archiver"
    uint64_t uid = 0;                 // the entry of "$objects", for "object" and "class"
    const QString *member = nullptr;  // the member key within that object, if any

    QString text() const
    {
        QString base = QLatin1String(name);
        if (uid != 0)
            base += QStringLiteral(" %1").arg(uid);
        return member ? QStringLiteral("member %1 of %2").arg(quoted(*member), base) : base;
    }
};

// A property list as libplist reads it, and the strings of "$objects" it cannot carry as stored.
struct PropertyList {
    Plist top;
    archive::StringsWithLoneSurrogates loneSurrogates;
};

PropertyList parsePropertyList(const QByteArray &data)
{
    if (data.isEmpty())
        fail(QStringLiteral("empty data is not a property list"));
    // Bounded before the length is narrowed to the 32 bits that libplist takes, where a larger one
    // would wrap.
    if (data.size() > MAX_ARCHIVE_BYTES)
        fail(QStringLiteral("%1 bytes is too large for a settings archive").arg(data.size()));
    const auto length = uint32_t(data.size());
    PropertyList list;
    // The raw bytes are checked before libplist parses them. Only the binary check yields strings
    // with lone surrogates; for XML the collection stays empty and the entries are read from the
    // parsed tree.
    if (plist_is_binary(data.constData(), length))
        list.loneSurrogates = archive::checkBinaryPlist(data);
    else
        archive::checkXmlPlist(data);
    plist_t parsed = nullptr;
    plist_from_memory(data.constData(), length, &parsed);
    if (!parsed)
        fail(QStringLiteral("not a property list"));
    list.top.reset(parsed);
    return list;
}

// ---------------------------------------------------------------------------------------------
// Plain values

QString decodeUtf8(const char *text, size_t length, const Place &where)
{
    // Stateless makes a sequence cut off at the end an error instead of keeping it for a next
    // call, and ConvertInitialBom keeps a leading U+FEFF as part of the text instead of dropping
    // it.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString result = decoder(QByteArrayView(text, qsizetype(length)));
    // Decoding happens when the result is converted to QString above, so the error can only be
    // asked for afterwards; storing the call's result with auto would move the decoding past this
    // test.
    if (decoder.hasError())
        fail(QStringLiteral("%1 holds a string that is not valid UTF-8").arg(where.text()));
    return result;
}

std::optional<QString> stringValue(plist_t node, const Place &where)
{
    if (!node || plist_get_node_type(node) != PLIST_STRING)
        return std::nullopt;
    uint64_t length = 0;
    const char *text = plist_get_string_ptr(node, &length);
    if (!text)
        return QString();
    return decodeUtf8(text, size_t(length), where);
}

std::optional<ArchiveValue> plainValue(plist_t node, const Place &where)
{
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return ArchiveValue(value != 0);
    }
    case PLIST_UINT: {
        // Eight-byte integers are signed in the format; libplist hands them over as unsigned.
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        // A stored -1 arrives as 18446744073709551615, and the cast brings it back to -1.
        return ArchiveValue(qint64(value));
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return ArchiveValue(value);
    }
    case PLIST_STRING:
        return ArchiveValue(*stringValue(node, where));
    default:
        return std::nullopt;
    }
}

// A UID in a binary archive; an XML archive spells it as the dictionary {"CF$UID": n}.
std::optional<uint64_t> uidValue(plist_t node)
{
    if (!node)
        return std::nullopt;
    uint64_t value = 0;
    if (plist_get_node_type(node) == PLIST_UID) {
        plist_get_uid_val(node, &value);
        return value;
    }
    // Exactly one key is required, so a dictionary that holds CF$UID next to other keys is not
    // taken for a reference. {"CF$UID": 7} gives 7, the same as a binary UID node of 7.
    if (plist_get_node_type(node) == PLIST_DICT && plist_dict_get_size(node) == 1) {
        plist_t number = plist_dict_get_item(node, "CF$UID");
        if (number && plist_get_node_type(number) == PLIST_UINT) {
            plist_get_uint_val(number, &value);
            return value;
        }
    }
    return std::nullopt;
}

// The entries of a dictionary node in stored order; keys are checked for UTF-8.
std::vector<std::pair<QString, plist_t>> dictionaryEntries(plist_t dict, const Place &where)
{
    std::vector<std::pair<QString, plist_t>> entries;
    plist_dict_iter rawIterator = nullptr;
    plist_dict_new_iter(dict, &rawIterator);
    std::unique_ptr<void, MallocDeleter> iterator(rawIterator);
    for (;;) {
        // Each key is a fresh allocation, freed at the end of the step, while the value still
        // belongs to `dict` and must not be freed or used after the tree is gone. A null value
        // marks the end.
        char *rawKey = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(dict, rawIterator, &rawKey, &value);
        std::unique_ptr<char, MallocDeleter> key(rawKey);
        if (!value)
            break;
        entries.emplace_back(key ? decodeUtf8(key.get(), std::strlen(key.get()), where) : QString(), value);
    }
    return entries;
}

// ---------------------------------------------------------------------------------------------
// Writing

class ArchiveWriter {
public:
    QByteArray write(const ArchiveValue &root)
    {
        // Entry 0 must exist before anything is encoded: a null value is written as reference 0,
        // and the first real entry gets number 1.
        objects_.emplace_back(plist_new_string("$null"));
        const uint64_t rootUid = encode(root, 1);
        Plist top(plist_new_dict());
        plist_dict_set_item(top.get(), "$version", plist_new_uint(ARCHIVE_VERSION));
        plist_dict_set_item(top.get(), "$archiver", plist_new_string(ARCHIVER_NAME));
        plist_t topReferences = plist_new_dict();
        plist_dict_set_item(topReferences, "root", plist_new_uid(rootUid));
        plist_dict_set_item(top.get(), "$top", topReferences);
        plist_t objects = plist_new_array();
        // Appending passes ownership to the array, hence release(). The list must be complete by
        // now, since references are plain positions in it.
        for (auto &object : objects_)
            plist_array_append_item(objects, object.release());
        plist_dict_set_item(top.get(), "$objects", objects);
        return toBinary(top.get());
    }

private:
    static QByteArray toBinary(plist_t top)
    {
        char *bytes = nullptr;
        uint32_t length = 0;
        plist_to_bin(top, &bytes, &length);
        if (!bytes)
            fail(QStringLiteral("the property list could not be serialised"));
        QByteArray result(bytes, qsizetype(length));
        plist_to_bin_free(bytes);
        return result;
    }

    // Returns the entry number that stands for the value, adding entries as needed. The visit
    // picks an encodeAlternative overload by the held type, so a new kind of ArchiveValue needs
    // one too. With the root at depth 1, 63 nested arrays around a string pass, the string being
    // level 64; one array more fails.
    uint64_t encode(const ArchiveValue &value, int depth)
    {
        if (depth > MAX_VALUE_DEPTH)
            fail(QStringLiteral("values nested deeper than %1 levels").arg(MAX_VALUE_DEPTH));
        return std::visit([&](const auto &alternative) { return encodeAlternative(alternative, depth); }, value.data);
    }

    uint64_t encodeAlternative(const ArchiveNull &, int) { return 0; }

    uint64_t encodeAlternative(bool value, int)
    {
        // The letter in front keeps equal spellings of different types apart: true is b1, the
        // integer 1 is i1 and the string "1" is s1.
        return encodeScalar(value ? QStringLiteral("b1") : QStringLiteral("b0"), [&] { return plist_new_bool(value); });
    }

    uint64_t encodeAlternative(qint64 value, int)
    {
        return encodeScalar(QStringLiteral("i%1").arg(value), [&] { return plist_new_uint(uint64_t(value)); });
    }

    uint64_t encodeAlternative(double value, int)
    {
        // Compared by bit pattern, not by value, so 0.0 and -0.0 get entries of their own and a
        // NaN can still find its equal. 1.0 is keyed as r3ff0000000000000.
        uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return encodeScalar(QStringLiteral("r%1").arg(bits, 0, 16), [&] { return plist_new_real(value); });
    }

    uint64_t encodeAlternative(const QString &value, int)
    {
        const QByteArray utf8 = textForPlist(value, QStringLiteral("string"));
        return encodeScalar(QStringLiteral("s") + value, [&] { return plist_new_string(utf8.constData()); });
    }

    uint64_t encodeAlternative(const std::shared_ptr<ArchiveObject> &object, int depth)
    {
        return encodeShared(object, [&](const ArchiveObject &o) { return objectEntry(o, depth); });
    }

    uint64_t encodeAlternative(const std::shared_ptr<ArchiveDictionary> &dictionary, int depth)
    {
        return encodeShared(dictionary, [&](const ArchiveDictionary &d) { return dictionaryEntry(d, depth); });
    }

    uint64_t encodeAlternative(const std::shared_ptr<ArchiveArray> &array, int depth)
    {
        return encodeShared(array, [&](const ArchiveArray &a) { return arrayEntry(a, depth); });
    }

    // Equal plain values share one entry, as the platform's archiver shares equal constants.
    template <class MakeNode>
    uint64_t encodeScalar(const QString &identity, MakeNode makeNode)
    {
        if (const auto found = scalars_.constFind(identity); found != scalars_.constEnd())
            return *found;
        const uint64_t uid = append(Plist(makeNode()));
        scalars_.insert(identity, uid);
        return uid;
    }

    // An object reached twice is archived once and referenced twice; one reached again while
    // it is being archived is a cycle, which the format could hold but no reader of ours expects.
    template <class T, class MakeEntry>
    uint64_t encodeShared(const std::shared_ptr<T> &pointer, MakeEntry makeEntry)
    {
        if (!pointer)
            return 0;
        // Identity is the address: two separate arrays with equal items stay two entries. An
        // address cannot be reused during the run because the root value keeps the whole tree
        // alive.
        const void *identity = pointer.get();
        if (open_.contains(identity))
            fail(QStringLiteral("reference cycle in the value tree"));
        if (const auto found = shared_.constFind(identity); found != shared_.constEnd())
            return *found;
        const uint64_t uid = append(nullptr);  // the object precedes its members, as on the platform
        open_.insert(identity);
        Plist entry = makeEntry(*pointer);
        open_.remove(identity);
        // Stored by index only now, because encoding the members appends to objects_ and may move
        // its elements. A root object with one string member ends up as entry 1, its string as 2
        // and its class as 3.
        objects_[uid] = std::move(entry);
        shared_.insert(identity, uid);
        return uid;
    }

    // Members are encoded in stored order, before the class. Duplicate keys are refused because
    // plist_dict_set_item would replace the first value with the second, and keys starting with
    // "$" because "$class" is written into the same dictionary.
    Plist objectEntry(const ArchiveObject &object, int depth)
    {
        const QStringList chain = classChainOf(object);
        QSet<QString> seen;
        std::vector<std::pair<QByteArray, uint64_t>> members;
        for (const auto &[key, value] : object.members) {
            if (key.startsWith(QLatin1Char('$')))
                fail(QStringLiteral("member key %1 of %2 is reserved").arg(quoted(key), quoted(object.className)));
            if (seen.contains(key))
                fail(QStringLiteral("duplicate member key %1 in %2").arg(quoted(key), quoted(object.className)));
            seen.insert(key);
            members.emplace_back(textForPlist(key, QStringLiteral("member key")), encode(value, depth + 1));
        }
        Plist dict(plist_new_dict());
        plist_dict_set_item(dict.get(), "$class", plist_new_uid(classReference(object.className, chain)));
        for (const auto &[key, uid] : members)
            plist_dict_set_item(dict.get(), key.constData(), plist_new_uid(uid));
        return dict;
    }

    Plist dictionaryEntry(const ArchiveDictionary &dictionary, int depth)
    {
        QSet<QString> seen;
        QList<uint64_t> keys, values;
        // Keys are all numbered before the values, and position ties each key to its value. As
        // root, {a: 1, b: 2} gives entry 1, keys [2, 3], values [4, 5] and the class as 6.
        for (const auto &entry : dictionary.entries) {
            if (seen.contains(entry.first))
                fail(QStringLiteral("duplicate dictionary key %1").arg(quoted(entry.first)));
            seen.insert(entry.first);
            keys.append(encode(ArchiveValue(entry.first), depth + 1));
        }
        for (const auto &entry : dictionary.entries)
            values.append(encode(entry.second, depth + 1));
        Plist dict(plist_new_dict());
        plist_dict_set_item(dict.get(), "NS.keys", uidList(keys));
        plist_dict_set_item(dict.get(), "NS.objects", uidList(values));
        plist_dict_set_item(
            dict.get(), "$class",
            plist_new_uid(classReference(QStringLiteral("NSDictionary"),
                                         {QStringLiteral("NSDictionary"), QStringLiteral("NSObject")})));
        return dict;
    }

    Plist arrayEntry(const ArchiveArray &array, int depth)
    {
        QList<uint64_t> items;
        // Items that share an entry simply repeat its number: [true, true, null] at the root gives
        // NS.objects [2, 2, 0].
        for (const auto &item : array.items)
            items.append(encode(item, depth + 1));
        Plist dict(plist_new_dict());
        plist_dict_set_item(dict.get(), "NS.objects", uidList(items));
        plist_dict_set_item(dict.get(), "$class",
                            plist_new_uid(classReference(QStringLiteral("NSArray"),
                                                         {QStringLiteral("NSArray"), QStringLiteral("NSObject")})));
        return dict;
    }

    static plist_t uidList(const QList<uint64_t> &uids)
    {
        plist_t list = plist_new_array();
        for (uint64_t uid : uids)
            plist_array_append_item(list, plist_new_uid(uid));
        return list;
    }

    static QStringList classChainOf(const ArchiveObject &object)
    {
        if (object.className.isEmpty())
            fail(QStringLiteral("object without a class name"));
        if (isStringClass(object.className) || isDictionaryClass(object.className) || isArrayClass(object.className))
            fail(QStringLiteral("class name %1 is reserved for strings, dictionaries and arrays")
                     .arg(quoted(object.className)));
        // An object without a chain is given one: Foo becomes [Foo, NSObject]. That also makes the
        // call to first() below valid, as the chain is never empty.
        QStringList chain =
            object.classChain.isEmpty() ? QStringList{object.className, QStringLiteral("NSObject")} : object.classChain;
        if (chain.first() != object.className)
            fail(QStringLiteral("class chain of %1 does not start with it").arg(quoted(object.className)));
        if (chain.contains(QString()))
            fail(QStringLiteral("class chain of %1 holds an empty name").arg(quoted(object.className)));
        return chain;
    }

    // One class dictionary per class name, shared by all its objects.
    uint64_t classReference(const QString &name, const QStringList &chain)
    {
        if (const auto found = classes_.constFind(name); found != classes_.constEnd()) {
            // Lookup is by name alone, so without this test an object with another chain under the
            // same name would silently take the first one's.
            if (found->first != chain)
                fail(QStringLiteral("class %1 is given two different class chains").arg(quoted(name)));
            return found->second;
        }
        Plist dict(plist_new_dict());
        plist_dict_set_item(dict.get(), "$classname",
                            plist_new_string(textForPlist(name, QStringLiteral("class name")).constData()));
        plist_t classes = plist_new_array();
        for (const QString &className : chain)
            plist_array_append_item(
                classes, plist_new_string(textForPlist(className, QStringLiteral("class name")).constData()));
        plist_dict_set_item(dict.get(), "$classes", classes);
        const uint64_t uid = append(std::move(dict));
        classes_.insert(name, {chain, uid});
        return uid;
    }

    // libplist takes NUL-terminated text, so an embedded NUL would silently cut the text short.
    static QByteArray textForPlist(const QString &text, const QString &what)
    {
        if (text.contains(QChar(0)))
            fail(QStringLiteral("%1 %2 contains a NUL character").arg(what, quoted(text)));
        return text.toUtf8();
    }

    uint64_t append(Plist node)
    {
        objects_.push_back(std::move(node));
        return objects_.size() - 1;
    }

    std::vector<Plist> objects_;
    // Addresses of finished objects, dictionaries and arrays with their entry numbers; open_ holds
    // those still being encoded. An address is in at most one of the two.
    QHash<const void *, uint64_t> shared_;
    QSet<const void *> open_;
    QHash<QString, uint64_t> scalars_;
    QHash<QString, QPair<QStringList, uint64_t>> classes_;
};

// ---------------------------------------------------------------------------------------------
// Reading

// The keys of one archived object or dictionary, for finding one written twice. Ordered rather
// than hashed: Qt's string hash runs wide AES instructions where the processor has them and
// returns with the upper vector registers still in use, which makes every plain vector loop after
// it (decoding and scanning the text that is opened next) several times slower.
using KeySet = std::set<QString>;

// Decodes one parsed archive and is meant for a single read(). The header check comes first
// because it sets objects_ and count_, from which the per-entry tables are sized. Both constructor
// arguments are borrowed and must outlive the reader.
class ArchiveReader {
public:
    ArchiveReader(plist_t top, const archive::StringsWithLoneSurrogates &loneSurrogates)
        : top_(top), loneSurrogates_(loneSurrogates)
    {
    }

    ArchiveValue read()
    {
        checkHeader();
        const uint64_t root = rootReference();
        decoded_.resize(count_);
        weights_.resize(count_, 0);
        state_.resize(count_, State::New);
        return decodeReference(root, 1, Place{"$top root"});
    }

private:
    // New turns to Decoding while the entry's own references are followed, and to Done when its
    // value is stored. Meeting an entry in Decoding means it refers to itself, directly or through
    // others.
    enum class State : uint8_t { New, Decoding, Done };

    struct ClassInfo {
        QString name;
        QStringList chain;
    };

    void checkHeader()
    {
        if (plist_get_node_type(top_) != PLIST_DICT)
            fail(QStringLiteral("top level of the property list is not a dictionary"));
        const auto archiver = stringValue(plist_dict_get_item(top_, "$archiver"), Place{"$archiver"});
        // A missing or non-string node gives an empty optional, which differs from the name, so it
        // fails here too.
        if (archiver != QLatin1String(ARCHIVER_NAME))
            fail(QStringLiteral("$archiver is not %1").arg(QLatin1String(ARCHIVER_NAME)));
        plist_t version = plist_dict_get_item(top_, "$version");
        uint64_t versionNumber = 0;
        if (version && plist_get_node_type(version) == PLIST_UINT)
            plist_get_uint_val(version, &versionNumber);
        if (versionNumber != ARCHIVE_VERSION)
            fail(QStringLiteral("$version is missing or not %1").arg(ARCHIVE_VERSION));
        objects_ = plist_dict_get_item(top_, "$objects");
        if (!objects_ || plist_get_node_type(objects_) != PLIST_ARRAY || plist_array_get_size(objects_) == 0)
            fail(QStringLiteral("$objects is missing or empty"));
        count_ = plist_array_get_size(objects_);
        // References to 0 are decoded as null without a look at the entry, so this is where entry
        // 0 is checked.
        if (stringValue(plist_array_get_item(objects_, 0), Place{"$objects[0]"}) != QLatin1String("$null"))
            fail(QStringLiteral("$objects[0] is not \"$null\""));
    }

    uint64_t rootReference() const
    {
        plist_t top = plist_dict_get_item(top_, "$top");
        if (!top || plist_get_node_type(top) != PLIST_DICT)
            fail(QStringLiteral("$top is missing"));
        const auto root = uidValue(plist_dict_get_item(top, "root"));
        if (!root)
            fail(QStringLiteral("$top has no root reference"));
        return *root;
    }

    ArchiveValue decodeReference(uint64_t uid, int depth, const Place &from)
    {
        if (depth > MAX_VALUE_DEPTH)
            fail(QStringLiteral("values nested deeper than %1 levels").arg(MAX_VALUE_DEPTH));
        if (uid == 0) {
            addWeight(1);
            return {};
        }
        if (uid >= count_)
            fail(QStringLiteral("reference %1 in %2 is out of range (%3 objects)")
                     .arg(QString::number(uid), from.text(), QString::number(count_)));
        if (state_[uid] == State::Decoding)
            fail(QStringLiteral("reference cycle through object %1").arg(uid));
        if (state_[uid] == State::New) {
            state_[uid] = State::Decoding;
            // A new total starts at 1 for the entry itself, collects the weights of what it refers
            // to, and is kept in weights_ when done, so later references add the whole tree
            // without walking it. An array that holds the same string twice weighs 1 + 1 + 1 = 3.
            pendingWeights_.push_back(1);
            decoded_[uid] = decodeEntry(uid, depth);
            weights_[uid] = pendingWeights_.back();
            pendingWeights_.pop_back();
            state_[uid] = State::Done;
        }
        addWeight(weights_[uid]);
        return decoded_[uid];
    }

    // Every reference adds the size of the tree it stands for to the value that holds it.
    void addWeight(uint64_t weight)
    {
        if (pendingWeights_.empty())
            return;
        uint64_t &total = pendingWeights_.back();
        // Checked at each addition, so growth stops early and the sum cannot overflow. If each
        // array holds the one below it twice, starting from one string, the weights run 1, 3, 7,
        // 15 and reach 1,048,575 at the twentieth entry, which is refused.
        total += weight;
        if (total > MAX_EXPANDED_VALUES)
            fail(QStringLiteral("shared references expand to more than %1 values").arg(MAX_EXPANDED_VALUES));
    }

    ArchiveValue decodeEntry(uint64_t uid, int depth)
    {
        const Place where{"object", uid};
        // libplist has dropped its lone surrogate; the text is taken as stored.
        if (const auto found = loneSurrogates_.find(uid); found != loneSurrogates_.end())
            return found->second;
        // The narrowing loses nothing: uid is below count_, which came from a 32-bit array size.
        plist_t node = plist_array_get_item(objects_, uint32_t(uid));
        if (auto plain = plainValue(node, where))
            return *plain;
        if (plist_get_node_type(node) == PLIST_DICT)
            return decodeObject(node, uid, depth);
        fail(QStringLiteral("%1 is neither a plain value nor an object").arg(where.text()));
    }

    ArchiveValue decodeObject(plist_t dict, uint64_t uid, int depth)
    {
        const Place where{"object", uid};
        const ClassInfo info = classOf(dict, where);
        // The kind is chosen by $classname alone; the rest of the chain plays no part, so a
        // subclass of NSArray with a name of its own is read as an object.
        if (isStringClass(info.name))
            return decodeStringObject(dict, where, depth);
        if (isDictionaryClass(info.name))
            return decodeDictionary(dict, where, depth);
        if (isArrayClass(info.name))
            return decodeArray(dict, where, depth);
        ArchiveObject object;
        object.className = info.name;
        object.classChain = info.chain;
        KeySet seen;
        // Walking the stored entries can show a key written twice, which a lookup by name would
        // hide by returning one of them.
        for (const auto &[key, value] : dictionaryEntries(dict, where)) {
            if (key == QLatin1String("$class"))
                continue;
            if (seen.contains(key))
                fail(QStringLiteral("duplicate member %1 in %2").arg(quoted(key), where.text()));
            seen.insert(key);
            object.members.append({key, decodeMember(value, key, where, depth)});
        }
        return object;
    }

    // Members written by encodeObject:forKey: are references; those written by
    // encodeInteger:/encodeBool:/encodeDouble:forKey: stand inline.
    ArchiveValue decodeMember(plist_t node, const QString &key, const Place &where, int depth)
    {
        const Place member{"object", where.uid, &key};
        if (const auto uid = uidValue(node))
            return decodeReference(*uid, depth + 1, member);
        if (auto plain = plainValue(node, member))
            return *plain;
        fail(QStringLiteral("%1 is neither a reference nor a plain value").arg(member.text()));
    }

    ClassInfo classOf(plist_t dict, const Place &where)
    {
        plist_t reference = plist_dict_get_item(dict, "$class");
        if (!reference)
            fail(QStringLiteral("%1 has no $class").arg(where.text()));
        const auto uid = uidValue(reference);
        if (!uid)
            fail(QStringLiteral("$class of %1 is not a reference").arg(where.text()));
        // Entry 0 is the null string, not a class, and numbers past the end have no entry;
        // readClass relies on both being ruled out.
        if (*uid == 0 || *uid >= count_)
            fail(QStringLiteral("$class of %1 is out of range").arg(where.text()));
        // Cached by entry number, so that many objects of one class read its dictionary once.
        if (const auto found = classes_.constFind(*uid); found != classes_.constEnd())
            return *found;
        ClassInfo info = readClass(*uid, where);
        classes_.insert(*uid, info);
        return info;
    }

    ClassInfo readClass(uint64_t uid, const Place &where) const
    {
        const Place classWhere{"class", uid};
        const QString notAClass = QStringLiteral("$class of %1 does not refer to a class dictionary").arg(where.text());
        plist_t node = plist_array_get_item(objects_, uint32_t(uid));
        if (plist_get_node_type(node) != PLIST_DICT)
            fail(notAClass);
        const auto name = stringValue(plist_dict_get_item(node, "$classname"), classWhere);
        plist_t classes = plist_dict_get_item(node, "$classes");
        if (!name || name->isEmpty() || !classes || plist_get_node_type(classes) != PLIST_ARRAY ||
            plist_array_get_size(classes) == 0)
            fail(notAClass);
        ClassInfo info{*name, {}};
        for (uint32_t i = 0; i < plist_array_get_size(classes); ++i) {
            const auto className = stringValue(plist_array_get_item(classes, i), classWhere);
            if (!className)
                fail(notAClass);
            info.chain.append(*className);
        }
        return info;
    }

    ArchiveValue decodeStringObject(plist_t dict, const Place &where, int depth)
    {
        // The text stands inline or behind a reference. The reference may lead to a plain string
        // or to another string object, since the test is on the decoded value; anything else falls
        // through to the failure at the end.
        plist_t node = plist_dict_get_item(dict, "NS.string");
        if (!node)
            fail(QStringLiteral("string %1 has no NS.string").arg(where.text()));
        if (const auto text = stringValue(node, where))
            return *text;
        if (const auto uid = uidValue(node)) {
            ArchiveValue value = decodeReference(*uid, depth + 1, where);
            if (value.asString())
                return value;
        }
        fail(QStringLiteral("NS.string of %1 is not a string").arg(where.text()));
    }

    ArchiveValue decodeDictionary(plist_t dict, const Place &where, int depth)
    {
        const QList<uint64_t> keys = references(dict, "NS.keys", where);
        const QList<uint64_t> values = references(dict, "NS.objects", where);
        // The two lists are matched by position, so equal lengths are required before values[i] is
        // read with an index that runs over the keys.
        if (keys.size() != values.size())
            fail(QStringLiteral("dictionary %1 has %2 keys but %3 objects")
                     .arg(where.text(), QString::number(keys.size()), QString::number(values.size())));
        ArchiveDictionary dictionary;
        KeySet seen;
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const ArchiveValue key = decodeReference(keys[i], depth + 1, where);
            // Tested after decoding, so a key may be a plain string or an NSString object. The
            // test for repeats below compares text, so equal keys from different entries also
            // clash.
            if (!key.asString())
                fail(QStringLiteral("dictionary %1 has a key that is not a string").arg(where.text()));
            if (seen.contains(*key.asString()))
                fail(QStringLiteral("dictionary %1 has the key %2 twice").arg(where.text(), quoted(*key.asString())));
            seen.insert(*key.asString());
            dictionary.entries.append({*key.asString(), decodeReference(values[i], depth + 1, where)});
        }
        return dictionary;
    }

    ArchiveValue decodeArray(plist_t dict, const Place &where, int depth)
    {
        ArchiveArray array;
        for (uint64_t uid : references(dict, "NS.objects", where))
            array.items.append(decodeReference(uid, depth + 1, where));
        return array;
    }

    static QList<uint64_t> references(plist_t dict, const char *key, const Place &where)
    {
        // An empty list is fine and gives an empty dictionary or array, but a missing one fails.
        // Ranges are not checked here: decodeReference does so for each number.
        plist_t list = plist_dict_get_item(dict, key);
        if (!list || plist_get_node_type(list) != PLIST_ARRAY)
            fail(QStringLiteral("%1 has no %2 list").arg(where.text(), QLatin1String(key)));
        QList<uint64_t> uids;
        const uint32_t size = plist_array_get_size(list);
        uids.reserve(size);
        for (uint32_t i = 0; i < size; ++i) {
            const auto uid = uidValue(plist_array_get_item(list, i));
            if (!uid)
                fail(QStringLiteral("%1 of %2 holds something other than a reference")
                         .arg(QLatin1String(key), where.text()));
            uids.append(*uid);
        }
        return uids;
    }

    plist_t top_;
    const archive::StringsWithLoneSurrogates &loneSurrogates_;
    plist_t objects_ = nullptr;
    uint64_t count_ = 0;
    // Indexed by entry number, like weights_ and state_; the value and the weight count only once
    // the state is Done.
    std::vector<ArchiveValue> decoded_;
    std::vector<uint64_t> weights_;
    std::vector<State> state_;
    // A stack with one open total for each entry being decoded, the innermost last.
    std::vector<uint64_t> pendingWeights_;
    QHash<uint64_t, ClassInfo> classes_;
};

}  // namespace

QByteArray archiveToData(const ArchiveValue &root)
{
    QByteArray data = ArchiveWriter().write(root);
    // The same bound that parsePropertyList sets, so an archive too large to be read back is never
    // handed out. The shift by 20 turns bytes into whole MiB.
    if (data.size() > MAX_ARCHIVE_BYTES)
        fail(QStringLiteral("the archive would take %1 bytes, more than the %2 MiB an archive may hold")
                 .arg(data.size())
                 .arg(MAX_ARCHIVE_BYTES >> 20));
    return data;
}

ArchiveValue archiveFromData(const QByteArray &data)
{
    // Held in a local for the whole read, because the reader has only a bare node pointer and a
    // reference into it.
    const PropertyList list = parsePropertyList(data);
    return ArchiveReader(list.top.get(), list.loneSurrogates).read();
}

}  // namespace platform
