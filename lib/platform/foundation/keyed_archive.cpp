#include "platform/foundation/keyed_archive.hpp"

#include <QHash>
#include <QLocale>
#include <QSet>
#include <QStringDecoder>
#include <QVarLengthArray>
#include <QXmlStreamReader>
#include <plist/plist.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cctype>
#include <cstring>
#include <deque>
#include <optional>
#include <vector>

namespace platform {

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

const ArchiveValue *findMember(const ArchiveMembers &members, const QString &key)
{
    for (const auto &member : members) {
        if (member.first == key)
            return &member.second;
    }
    return nullptr;
}

namespace {

const char *const ARCHIVER_NAME = "NSKeyedArchiver";
constexpr uint64_t ARCHIVE_VERSION = 100000;
// Nesting of archived values; the settings archive nests four deep.
constexpr int MAX_VALUE_DEPTH = 64;
// Nesting of the property list itself; a keyed archive is flat (about four levels).
constexpr int MAX_PLIST_DEPTH = 32;
// A shared value counts once per reference; this bounds the tree a caller may walk.
constexpr uint64_t MAX_EXPANDED_VALUES = 1'000'000;
constexpr qsizetype MAX_ARCHIVE_BYTES = 16 * 1024 * 1024;

[[noreturn]] void fail(const QString &message)
{
    throw ArchiveError(QStringLiteral("keyed archive: %1").arg(message).toStdString());
}

struct PlistDeleter {
    void operator()(plist_t node) const { plist_free(node); }
};
using Plist = std::unique_ptr<void, PlistDeleter>;

struct MallocDeleter {
    void operator()(void *pointer) const { std::free(pointer); }
};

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

// Text from the archive or the tree, quoted for a one-line message: control characters (a NUL
// would end the message early) become escapes, and long text is cut.
QString quoted(const QString &text)
{
    constexpr qsizetype maxShown = 60;
    QString shown;
    for (const QChar c : text.left(maxShown)) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    if (text.size() > maxShown)
        shown += QStringLiteral("...");
    return QStringLiteral("\"%1\"").arg(shown);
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

// Where a value sits in the property list, for messages about broken values found before libplist
// reads the data: the entries of "$objects" are "object n", the entries of a dictionary
// `member "k" of …`, and the top-level dictionary's entries go by their keys.
struct PlistPath {
    QString text;          // empty for the top level
    bool objects = false;  // the "$objects" list itself

    QString name() const { return text.isEmpty() ? QStringLiteral("the top level") : text; }

    PlistPath member(const QString &key) const
    {
        if (text.isEmpty())
            return {quoted(key), key == QLatin1String("$objects")};
        return {QStringLiteral("member %1 of %2").arg(quoted(key), text)};
    }

    PlistPath item(qint64 index) const
    {
        if (objects)
            return {QStringLiteral("object %1").arg(index)};
        if (text.isEmpty())
            return {QStringLiteral("item %1").arg(index)};
        return {QStringLiteral("item %1 of %2").arg(QString::number(index), text)};
    }

    QString dictionaryName() const
    {
        return text.isEmpty() ? QStringLiteral("the top-level dictionary") : text;
    }
};

// A step of the way from the top of the property list to the value being checked. The steps live
// on the stack of the checking code, and the way is spelt out only when a check fails.
struct PathStep {
    enum class Kind { Top, Member, Item, Key };
    Kind kind = Kind::Top;
    const PathStep *parent = nullptr;
    QAnyStringView key;  // of a member; the text it views outlives the step
    qint64 item = 0;     // of an item

    static PathStep memberOf(const PathStep &dictionary, QAnyStringView key) { return {Kind::Member, &dictionary, key, 0}; }
    static PathStep itemOf(const PathStep &array, qint64 item) { return {Kind::Item, &array, {}, item}; }
    static PathStep keyOf(const PathStep &dictionary) { return {Kind::Key, &dictionary, {}, 0}; }

    PlistPath path() const
    {
        switch (kind) {
        case Kind::Member:
            return parent->path().member(key.toString());
        case Kind::Item:
            return parent->path().item(item);
        case Kind::Key:
            return {QStringLiteral("a key of %1").arg(parent->path().dictionaryName())};
        default:
            return {};
        }
    }
    QString name() const { return path().name(); }
    QString dictionaryName() const { return path().dictionaryName(); }
};

[[noreturn]] void failDuplicateKey(const PathStep &dictionary, const QString &key)
{
    // Readers differ in which of the two they keep (libplist keeps the last one of an XML list).
    fail(QStringLiteral("%1 has the key %2 twice").arg(dictionary.dictionaryName(), quoted(key)));
}

// ---------------------------------------------------------------------------------------------
// Guards run before libplist sees the data. Its parsers and plist_free recurse once per nesting
// level, so hostile nesting would overflow the stack; a keyed archive is flat, so a low limit
// costs nothing. And libplist asserts (aborts) when a dictionary key holds a NUL character.

class BinaryPlistCheck {
public:
    explicit BinaryPlistCheck(QByteArrayView data) : data_(data) {}

    void run()
    {
        readTrailer();
        heights_.assign(count_, -1);
        keysChecked_.assign(count_, false);
        height(top_, 0);
        valuesChecked_.assign(count_, false);
        checkValues(top_, PathStep{});
    }

private:
    [[noreturn]] static void malformed(const char *what)
    {
        fail(QStringLiteral("malformed binary property list (%1)").arg(QLatin1String(what)));
    }

    [[noreturn]] static void tooDeep()
    {
        fail(QStringLiteral("property list nested deeper than %1 levels").arg(MAX_PLIST_DEPTH));
    }

    uint64_t readNumber(uint64_t at, uint64_t width) const
    {
        if (width == 0 || width > 8 || at > end_ || width > end_ - at)
            malformed("reads past the end");
        uint64_t value = 0;
        for (uint64_t i = 0; i < width; ++i)
            value = (value << 8) | uint8_t(data_[qsizetype(at + i)]);
        return value;
    }

    void readTrailer()
    {
        constexpr uint64_t headerSize = 8, trailerSize = 32;
        if (uint64_t(data_.size()) < headerSize + trailerSize + 2)
            malformed("truncated");
        end_ = uint64_t(data_.size()) - trailerSize;
        offsetSize_ = uint8_t(data_[qsizetype(end_ + 6)]);
        refSize_ = uint8_t(data_[qsizetype(end_ + 7)]);
        if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8)
            malformed("bad integer sizes in the trailer");
        const auto trailerNumber = [this](uint64_t at) {
            uint64_t value = 0;
            for (uint64_t i = 0; i < 8; ++i)
                value = (value << 8) | uint8_t(data_[qsizetype(end_ + at + i)]);
            return value;
        };
        count_ = trailerNumber(8);
        top_ = trailerNumber(16);
        tableOffset_ = trailerNumber(24);
        if (count_ == 0 || top_ >= count_)
            malformed("bad object count");
        if (tableOffset_ < headerSize || tableOffset_ >= end_
            || count_ > (end_ - tableOffset_) / offsetSize_)
            malformed("offset table out of bounds");
    }

    uint64_t objectOffset(uint64_t index) const
    {
        const uint64_t offset = readNumber(tableOffset_ + index * offsetSize_, offsetSize_);
        if (offset < 8 || offset >= end_)
            malformed("object offset out of bounds");
        return offset;
    }

    // The object's marker byte; `at` moves past the marker and any extended length, which is
    // returned in `length` (a count of entries, characters or bytes by type).
    uint8_t readHead(uint64_t index, uint64_t &at, uint64_t &length) const
    {
        at = objectOffset(index);
        const auto marker = uint8_t(readNumber(at, 1));
        length = marker & 0x0F;
        ++at;
        if (length == 0x0F) {
            const uint64_t lengthMarker = readNumber(at, 1);
            if ((lengthMarker >> 4) != 1 || (lengthMarker & 0x0F) > 3)
                malformed("bad length");
            const uint64_t width = uint64_t(1) << (lengthMarker & 0x0F);
            length = readNumber(at + 1, width);
            at += 1 + width;
        }
        return marker;
    }

    // Calls visit(child, isKey) for every reference held by the container at index; nothing
    // for scalars.
    template <class Visit>
    void forEachChild(uint64_t index, Visit visit) const
    {
        uint64_t at = 0, length = 0;
        const int type = readHead(index, at, length) >> 4;
        if (type != 0xA && type != 0xC && type != 0xD)
            return;
        const uint64_t refs = type == 0xD ? 2 : 1;
        if (length > (end_ - at) / refSize_ / refs)
            malformed("container runs past the end");
        for (uint64_t i = 0; i < length * refs; ++i) {
            const uint64_t child = readNumber(at + i * refSize_, refSize_);
            if (child >= count_)
                malformed("object reference out of range");
            visit(child, type == 0xD && i < length);
        }
    }

    void checkKey(uint64_t index)
    {
        if (keysChecked_[index])
            return;
        keysChecked_[index] = true;
        uint64_t at = 0, length = 0;
        const int type = readHead(index, at, length) >> 4;
        if (type != 0x5 && type != 0x6)
            return;  // not a string: libplist refuses it itself
        const uint64_t unit = type == 0x6 ? 2 : 1;
        if (length > (end_ - at) / unit)
            malformed("string runs past the end");
        for (uint64_t i = 0; i < length; ++i) {
            if (readNumber(at + i * unit, unit) == 0)
                fail(QStringLiteral("dictionary key with a NUL character"));
        }
    }

    // The text of a string object (for keys in messages and the duplicate check); null for
    // anything else. The string's characters were checked by checkString.
    std::optional<QString> stringAt(uint64_t index) const
    {
        uint64_t at = 0, length = 0;
        const int type = readHead(index, at, length) >> 4;
        if (type == 0x5)
            return QString::fromLatin1(data_.sliced(qsizetype(at), qsizetype(length)));
        if (type != 0x6)
            return std::nullopt;
        QString text(qsizetype(length), Qt::Uninitialized);
        for (uint64_t i = 0; i < length; ++i)
            text[qsizetype(i)] = QChar(char16_t(readNumber(at + 2 * i, 2)));
        return text;
    }

    // libplist reads these values as other values without a word: a 16-byte integer by its low
    // eight bytes, a string up to its first NUL, a UTF-16 string with a lone surrogate as whatever
    // its converter makes of it, and a dictionary with a key given twice by one of the two.
    void checkValues(uint64_t index, const PathStep &path)
    {
        if (valuesChecked_[index])
            return;
        valuesChecked_[index] = true;
        const auto marker = uint8_t(readNumber(objectOffset(index), 1));
        switch (marker >> 4) {
        case 0x1:
            checkInteger(index, marker, path);
            return;
        case 0x5:
        case 0x6:
            checkString(index, path);
            return;
        case 0xA:
        case 0xC: {
            qint64 item = 0;
            forEachChild(index, [&](uint64_t child, bool) { checkValues(child, PathStep::itemOf(path, item++)); });
            return;
        }
        case 0xD:
            checkDictionary(index, path);
            return;
        default:
            return;
        }
    }

    void checkInteger(uint64_t index, uint8_t marker, const PathStep &path) const
    {
        // The format's integers of up to eight bytes are what a 64-bit integer holds; one of 16
        // bytes (how the platform writes a number above the signed range) only when its upper
        // half merely extends the sign of the lower.
        if ((marker & 0x0F) != 4)
            return;
        const uint64_t at = objectOffset(index) + 1;
        const uint64_t high = readNumber(at, 8), low = readNumber(at + 8, 8);
        if (high != ((low >> 63) ? ~uint64_t(0) : 0))
            fail(QStringLiteral("%1 holds a 16-byte integer that is out of range for a 64-bit integer").arg(path.name()));
    }

    // The i-th code unit of a string that starts at `at`, once checkString has found it in bounds.
    uint32_t unitAt(uint64_t at, uint64_t i, uint64_t unit) const
    {
        const auto *bytes = reinterpret_cast<const uint8_t *>(data_.data()) + at;
        return unit == 1 ? bytes[i] : uint32_t(bytes[2 * i]) << 8 | bytes[2 * i + 1];
    }

    void checkString(uint64_t index, const PathStep &path) const
    {
        uint64_t at = 0, length = 0;
        const int type = readHead(index, at, length) >> 4;
        const uint64_t unit = type == 0x6 ? 2 : 1;
        if (length > (end_ - at) / unit)
            malformed("string runs past the end");
        bool highSurrogatePending = false;
        for (uint64_t i = 0; i < length; ++i) {
            const uint32_t c = unitAt(at, i, unit);
            if (c == 0)
                fail(QStringLiteral("%1 holds a string with a NUL character").arg(path.name()));
            if (unit == 1) {
                if (c > 0x7F)
                    fail(QStringLiteral("%1 holds an ASCII string with a byte outside ASCII").arg(path.name()));
                continue;
            }
            const bool high = c >= 0xD800 && c <= 0xDBFF, low = c >= 0xDC00 && c <= 0xDFFF;
            if (low != highSurrogatePending)
                fail(QStringLiteral("%1 holds a string with a lone UTF-16 surrogate").arg(path.name()));
            highSurrogatePending = high;
        }
        if (highSurrogatePending)
            fail(QStringLiteral("%1 holds a string with a lone UTF-16 surrogate").arg(path.name()));
    }

    void checkDictionary(uint64_t index, const PathStep &path)
    {
        QVarLengthArray<uint64_t, 32> keys, values, stringKeys;
        forEachChild(index, [&](uint64_t child, bool isKey) { (isKey ? keys : values).push_back(child); });
        for (uint64_t key : keys) {
            checkValues(key, PathStep::keyOf(path));
            if (isString(key))
                stringKeys.push_back(key);
        }
        // Sorted by text, a key given twice (as one object or two) has its twin beside it.
        std::sort(stringKeys.begin(), stringKeys.end(), [&](uint64_t a, uint64_t b) { return compareStrings(a, b) < 0; });
        for (qsizetype i = 1; i < stringKeys.size(); ++i) {
            if (compareStrings(stringKeys[i - 1], stringKeys[i]) == 0)
                failDuplicateKey(path, *stringAt(stringKeys[i]));
        }
        for (qsizetype i = 0; i < keys.size(); ++i) {
            if (!isString(keys[i]))
                continue;  // libplist refuses a key that is not a string
            uint64_t at = 0, length = 0;
            if (readHead(keys[i], at, length) >> 4 == 0x5) {
                checkValues(values[i], PathStep::memberOf(path, QLatin1StringView(data_.data() + at, qsizetype(length))));
            } else {
                const QString key = *stringAt(keys[i]);
                checkValues(values[i], PathStep::memberOf(path, key));
            }
        }
    }

    bool isString(uint64_t index) const
    {
        const int type = uint8_t(readNumber(objectOffset(index), 1)) >> 4;
        return type == 0x5 || type == 0x6;
    }

    // Orders two checked strings by length, then by code unit: equal texts compare equal whether
    // stored as ASCII or as UTF-16.
    int compareStrings(uint64_t a, uint64_t b) const
    {
        if (a == b)
            return 0;
        uint64_t atA = 0, lengthA = 0, atB = 0, lengthB = 0;
        const uint64_t unitA = (readHead(a, atA, lengthA) >> 4) == 0x6 ? 2 : 1;
        const uint64_t unitB = (readHead(b, atB, lengthB) >> 4) == 0x6 ? 2 : 1;
        if (lengthA != lengthB)
            return lengthA < lengthB ? -1 : 1;
        for (uint64_t i = 0; i < lengthA; ++i) {
            const uint32_t ca = unitAt(atA, i, unitA), cb = unitAt(atB, i, unitB);
            if (ca != cb)
                return ca < cb ? -1 : 1;
        }
        return 0;
    }

    // Height of the subtree at index; fails once depth plus height exceeds the limit, which
    // also ends any cycle. Each object is measured once.
    int height(uint64_t index, int depth)
    {
        if (depth > MAX_PLIST_DEPTH)
            tooDeep();
        int result = heights_[index];
        if (result < 0) {
            result = 0;
            forEachChild(index, [&](uint64_t child, bool isKey) {
                if (isKey)
                    checkKey(child);
                result = std::max(result, 1 + height(child, depth + 1));
            });
            heights_[index] = int8_t(result);
        }
        if (depth + result > MAX_PLIST_DEPTH)
            tooDeep();
        return result;
    }

    QByteArrayView data_;
    uint64_t end_ = 0;  // start of the trailer
    uint64_t offsetSize_ = 0, refSize_ = 0, count_ = 0, top_ = 0, tableOffset_ = 0;
    std::vector<int8_t> heights_;
    std::vector<bool> keysChecked_;
    std::vector<bool> valuesChecked_;
};

// An XML property list must be well-formed XML of elements and text only; constructs the
// platform never writes (comments, CDATA, processing instructions, entity declarations) are
// refused so that libplist's own parser cannot read a structure other than the one checked here.
// libplist also reads broken values as other values without a word (an integer "drei" as 0, one
// beyond 64 bits as the largest, "010" as octal, text inside <true/> as nothing, of a key given
// twice the last, a document without <plist> as if it had one), so every value is checked here.
class XmlPlistCheck {
public:
    explicit XmlPlistCheck(const QByteArray &data) : data_(data), xml_(data) {}

    void run()
    {
        while (!xml_.atEnd()) {
            switch (xml_.readNext()) {
            case QXmlStreamReader::StartElement:
                startElement();
                break;
            case QXmlStreamReader::EndElement:
                endElement();
                break;
            case QXmlStreamReader::Characters:
                characters();
                break;
            case QXmlStreamReader::DTD:
                if (xml_.text().contains(QLatin1Char('[')))
                    fail(QStringLiteral("XML property list with an internal DTD subset"));
                break;
            case QXmlStreamReader::Comment:
            case QXmlStreamReader::ProcessingInstruction:
            case QXmlStreamReader::EntityReference:
                fail(QStringLiteral("XML property list with a comment, processing instruction or entity"));
            default:
                break;
            }
        }
        if (xml_.hasError())
            xmlError();
    }

private:
    enum class Element { Plist, Dict, Array, Key, String, Integer, Real, True, False, Date, Data, Unknown };
    static constexpr const char *ELEMENT_NAMES[] = {"plist", "dict", "array", "key", "string", "integer",
                                                    "real", "true", "false", "date", "data"};

    static Element elementNamed(QStringView name)
    {
        for (int i = 0; i < int(Element::Unknown); ++i) {
            if (name == QLatin1StringView(ELEMENT_NAMES[i]))
                return Element(i);
        }
        return Element::Unknown;
    }

    static QString nameOf(Element element) { return QLatin1StringView(ELEMENT_NAMES[int(element)]); }

    // Elements whose text is checked; a string's characters were checked by the XML reader.
    static bool keepsText(Element element)
    {
        return element == Element::Key || element == Element::Integer || element == Element::Real
            || element == Element::True || element == Element::False;
    }

    struct Frame {
        Element element = Element::Plist;
        PathStep path;            // refers to the parent frame, whose place in the deque is stable
        QString text;             // of a key, number or boolean
        QString key;              // a dictionary's key awaiting its value
        bool awaitsValue = false; // a dictionary after a key
        bool holdsValue = false;  // <plist> with its value
        qint64 items = 0;         // an array's items so far
        QStringList keys;         // a dictionary's keys so far
    };

    void startElement()
    {
        if (stack_.size() >= MAX_PLIST_DEPTH)
            fail(QStringLiteral("property list nested deeper than %1 levels").arg(MAX_PLIST_DEPTH));
        const Element element = elementNamed(xml_.name());
        if (stack_.empty()) {
            if (element != Element::Plist)
                fail(QStringLiteral("XML property list without a <plist> root (it starts with <%1>)").arg(xml_.name()));
            push(element, PathStep{});
            return;
        }
        Frame &parent = stack_.back();
        PathStep path;
        switch (parent.element) {
        case Element::Plist:
            if (parent.holdsValue)
                fail(QStringLiteral("XML property list with more than one value in <plist>"));
            parent.holdsValue = true;
            break;
        case Element::Dict:
            if (element == Element::Key) {
                if (parent.awaitsValue)
                    fail(QStringLiteral("%1 has the key %2 without a value")
                             .arg(parent.path.dictionaryName(), quoted(parent.key)));
                push(element, PathStep::keyOf(parent.path));
                return;
            }
            if (!parent.awaitsValue)
                fail(QStringLiteral("%1 holds a <%2> where a <key> belongs").arg(parent.path.dictionaryName(), xml_.name()));
            parent.awaitsValue = false;
            path = PathStep::memberOf(parent.path, parent.key);
            break;
        case Element::Array:
            path = PathStep::itemOf(parent.path, parent.items++);
            break;
        default:
            fail(QStringLiteral("%1 holds an element <%2> inside <%3>")
                     .arg(parent.path.name(), xml_.name().toString(), nameOf(parent.element)));
        }
        if (element == Element::Unknown || element == Element::Plist || element == Element::Key)
            fail(QStringLiteral("%1 is the %2 element <%3>")
                     .arg(path.name(), element == Element::Unknown ? QStringLiteral("unknown") : QStringLiteral("misplaced"),
                          xml_.name().toString()));
        push(element, path);
    }

    void push(Element element, const PathStep &path)
    {
        Frame frame;
        frame.element = element;
        frame.path = path;
        stack_.push_back(std::move(frame));
    }

    void characters()
    {
        if (xml_.isCDATA())
            fail(QStringLiteral("XML property list with a CDATA section"));
        if (stack_.empty())
            return;
        Frame &frame = stack_.back();
        if (keepsText(frame.element))
            frame.text += xml_.text();
        else if ((frame.element == Element::Plist || frame.element == Element::Dict || frame.element == Element::Array)
                 && !xml_.isWhitespace())
            fail(QStringLiteral("%1 holds text outside any value: %2").arg(frame.path.name(), quoted(xml_.text().toString())));
    }

    void endElement()
    {
        Frame frame = std::move(stack_.back());
        stack_.pop_back();
        switch (frame.element) {
        case Element::Key: {
            Frame &dictionary = stack_.back();
            dictionary.keys.append(frame.text);
            dictionary.key = frame.text;
            dictionary.awaitsValue = true;
            break;
        }
        case Element::Dict: {
            if (frame.awaitsValue)
                fail(QStringLiteral("%1 has the key %2 without a value").arg(frame.path.dictionaryName(), quoted(frame.key)));
            // Sorted, a key given twice has its twin beside it.
            frame.keys.sort();
            for (qsizetype i = 1; i < frame.keys.size(); ++i) {
                if (frame.keys[i - 1] == frame.keys[i])
                    failDuplicateKey(frame.path, frame.keys[i]);
            }
            break;
        }
        default:
            checkScalar(frame);
            break;
        }
    }

    static void checkScalar(const Frame &frame)
    {
        if (!keepsText(frame.element))
            return;
        const QString text = frame.text.trimmed();
        if (frame.element == Element::Integer)
            checkInteger(text, frame.path);
        else if (frame.element == Element::Real)
            checkReal(text, frame.path);
        else if (!text.isEmpty())
            fail(QStringLiteral("%1 holds text in <%2/>: %3").arg(frame.path.name(), nameOf(frame.element), quoted(text)));
    }

    // QChar::isDigit() takes the digits of every script; a property list has ASCII ones only.
    static bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

    // Decimal without leading zeros (libplist would read "010" as octal), or hexadecimal with
    // "0x"; within the range of a 64-bit integer.
    static void checkInteger(const QString &text, const PathStep &path)
    {
        if (text.isEmpty())
            fail(QStringLiteral("%1 holds an empty <integer>").arg(path.name()));
        qsizetype at = 0;
        const bool negative = text.front() == QLatin1Char('-');
        if (negative || text.front() == QLatin1Char('+'))
            ++at;
        int base = 10;
        if (text.mid(at, 2).compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0) {
            base = 16;
            at += 2;
        }
        const QStringView digits = QStringView(text).mid(at);
        const bool leadingZero = base == 10 && digits.size() > 1 && digits.front() == QLatin1Char('0');
        bool ok = !digits.isEmpty() && !leadingZero;
        for (const QChar c : digits)
            ok = ok && (isAsciiDigit(c) || (base == 16 && QStringLiteral("abcdefABCDEF").contains(c)));
        if (!ok)
            fail(QStringLiteral("%1 holds the integer %2, which is not a number").arg(path.name(), quoted(text)));
        // The magnitude may reach 2^63 for a negative number, 2^63 - 1 otherwise.
        const uint64_t limit = negative ? uint64_t(1) << 63 : (uint64_t(1) << 63) - 1;
        uint64_t magnitude = 0;
        for (const QChar c : digits) {
            const auto digit = uint64_t(QStringLiteral("0123456789abcdef").indexOf(c.toLower()));
            if (magnitude > (limit - digit) / uint64_t(base))
                fail(QStringLiteral("%1 holds the integer %2, which is out of range for a 64-bit integer")
                         .arg(path.name(), quoted(text)));
            magnitude = magnitude * uint64_t(base) + digit;
        }
    }

    // Decimal notation with an optional exponent, or the names the platform writes for the
    // values that have no digits.
    static void checkReal(const QString &text, const PathStep &path)
    {
        static const QStringList named = {"nan", "+nan", "-nan", "inf", "+inf", "-inf", "infinity", "+infinity", "-infinity"};
        if (named.contains(text, Qt::CaseInsensitive))
            return;
        bool ok = !text.isEmpty();
        for (const QChar c : text)
            ok = ok && (isAsciiDigit(c) || QStringLiteral("+-.eE").contains(c));
        if (ok)
            QLocale::c().toDouble(text, &ok);
        if (!ok)
            fail(QStringLiteral("%1 holds the real %2, which is not a number").arg(path.name(), quoted(text)));
    }

    // The reader stops at the first fault of the XML; a character reference to no character
    // (a lone surrogate, a NUL) is named, as it is a value the writer got wrong rather than damage.
    void xmlError() const
    {
        const QString where = stack_.empty() ? QStringLiteral("the top level") : stack_.back().path.name();
        if (const auto reference = invalidCharacterReference(xml_.lineNumber()))
            fail(QStringLiteral("%1 holds the character reference %2, which stands for no character").arg(where, *reference));
        fail(QStringLiteral("not a property list (%1 in %2)").arg(xml_.errorString(), where));
    }

    // The first character reference on `line` that XML does not allow.
    std::optional<QString> invalidCharacterReference(qint64 line) const
    {
        qint64 currentLine = 1;
        for (qsizetype i = 0; i + 2 < data_.size(); ++i) {
            if (data_[i] == '\n')
                ++currentLine;
            if (currentLine > line)
                break;
            if (currentLine < line || data_[i] != '&' || data_[i + 1] != '#')
                continue;
            const bool hex = data_[i + 2] == 'x' || data_[i + 2] == 'X';
            qsizetype end = i + (hex ? 3 : 2);
            while (end < data_.size() && end - i < 16 && std::isxdigit(uchar(data_[end])))
                ++end;
            if (end >= data_.size() || data_[end] != ';')
                continue;  // not a reference the reader could have resolved
            const QByteArray reference = data_.sliced(i, end + 1 - i);
            bool ok = false;
            const uint value = data_.sliced(i + (hex ? 3 : 2), end - i - (hex ? 3 : 2)).toUInt(&ok, hex ? 16 : 10);
            const bool allowed = ok && (value == 0x9 || value == 0xA || value == 0xD || (value >= 0x20 && value <= 0xD7FF)
                                        || (value >= 0xE000 && value <= 0xFFFD) || (value >= 0x10000 && value <= 0x10FFFF));
            if (!allowed)
                return QString::fromLatin1(reference);
        }
        return std::nullopt;
    }

    const QByteArray &data_;
    QXmlStreamReader xml_;
    std::deque<Frame> stack_;
};

Plist parsePropertyList(const QByteArray &data)
{
    if (data.isEmpty())
        fail(QStringLiteral("empty data is not a property list"));
    if (data.size() > MAX_ARCHIVE_BYTES)
        fail(QStringLiteral("%1 bytes is too large for a settings archive").arg(data.size()));
    const auto length = uint32_t(data.size());
    if (plist_is_binary(data.constData(), length))
        BinaryPlistCheck(data).run();
    else
        XmlPlistCheck(data).run();
    plist_t parsed = nullptr;
    plist_from_memory(data.constData(), length, &parsed);
    if (!parsed)
        fail(QStringLiteral("not a property list"));
    return Plist(parsed);
}

// ---------------------------------------------------------------------------------------------
// Plain values

QString decodeUtf8(const char *text, size_t length, const Place &where)
{
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString result = decoder(QByteArrayView(text, qsizetype(length)));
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
        char *rawKey = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(dict, rawIterator, &rawKey, &value);
        std::unique_ptr<char, MallocDeleter> key(rawKey);
        if (!value)
            break;
        entries.emplace_back(key ? decodeUtf8(key.get(), std::strlen(key.get()), where) : QString(),
                             value);
    }
    return entries;
}

// ---------------------------------------------------------------------------------------------
// Writing

class ArchiveWriter {
public:
    QByteArray write(const ArchiveValue &root)
    {
        objects_.emplace_back(plist_new_string("$null"));
        const uint64_t rootUid = encode(root, 1);
        Plist top(plist_new_dict());
        plist_dict_set_item(top.get(), "$version", plist_new_uint(ARCHIVE_VERSION));
        plist_dict_set_item(top.get(), "$archiver", plist_new_string(ARCHIVER_NAME));
        plist_t topReferences = plist_new_dict();
        plist_dict_set_item(topReferences, "root", plist_new_uid(rootUid));
        plist_dict_set_item(top.get(), "$top", topReferences);
        plist_t objects = plist_new_array();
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

    uint64_t encode(const ArchiveValue &value, int depth)
    {
        if (depth > MAX_VALUE_DEPTH)
            fail(QStringLiteral("values nested deeper than %1 levels").arg(MAX_VALUE_DEPTH));
        return std::visit([&](const auto &alternative) { return encodeAlternative(alternative, depth); },
                          value.data);
    }

    uint64_t encodeAlternative(const ArchiveNull &, int) { return 0; }

    uint64_t encodeAlternative(bool value, int)
    {
        return encodeScalar(value ? QStringLiteral("b1") : QStringLiteral("b0"),
                            [&] { return plist_new_bool(value); });
    }

    uint64_t encodeAlternative(qint64 value, int)
    {
        return encodeScalar(QStringLiteral("i%1").arg(value),
                            [&] { return plist_new_uint(uint64_t(value)); });
    }

    uint64_t encodeAlternative(double value, int)
    {
        uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return encodeScalar(QStringLiteral("r%1").arg(bits, 0, 16),
                            [&] { return plist_new_real(value); });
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
        const void *identity = pointer.get();
        if (open_.contains(identity))
            fail(QStringLiteral("reference cycle in the value tree"));
        if (const auto found = shared_.constFind(identity); found != shared_.constEnd())
            return *found;
        const uint64_t uid = append(nullptr);  // the object precedes its members, as on the platform
        open_.insert(identity);
        Plist entry = makeEntry(*pointer);
        open_.remove(identity);
        objects_[uid] = std::move(entry);
        shared_.insert(identity, uid);
        return uid;
    }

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
        plist_dict_set_item(dict.get(), "$class",
                            plist_new_uid(classReference(QStringLiteral("NSDictionary"),
                                                         {QStringLiteral("NSDictionary"), QStringLiteral("NSObject")})));
        return dict;
    }

    Plist arrayEntry(const ArchiveArray &array, int depth)
    {
        QList<uint64_t> items;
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
            fail(QStringLiteral("class name %1 is reserved for strings, dictionaries and arrays").arg(quoted(object.className)));
        const QStringList chain = object.classChain.isEmpty()
            ? QStringList{object.className, QStringLiteral("NSObject")}
            : object.classChain;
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
            if (found->first != chain)
                fail(QStringLiteral("class %1 is given two different class chains").arg(quoted(name)));
            return found->second;
        }
        Plist dict(plist_new_dict());
        plist_dict_set_item(dict.get(), "$classname",
                            plist_new_string(textForPlist(name, QStringLiteral("class name")).constData()));
        plist_t classes = plist_new_array();
        for (const QString &className : chain)
            plist_array_append_item(classes,
                                    plist_new_string(textForPlist(className, QStringLiteral("class name")).constData()));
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
    QHash<const void *, uint64_t> shared_;
    QSet<const void *> open_;
    QHash<QString, uint64_t> scalars_;
    QHash<QString, QPair<QStringList, uint64_t>> classes_;
};

// ---------------------------------------------------------------------------------------------
// Reading

class ArchiveReader {
public:
    explicit ArchiveReader(plist_t top) : top_(top) {}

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
        total += weight;
        if (total > MAX_EXPANDED_VALUES)
            fail(QStringLiteral("shared references expand to more than %1 values").arg(MAX_EXPANDED_VALUES));
    }

    ArchiveValue decodeEntry(uint64_t uid, int depth)
    {
        const Place where{"object", uid};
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
        if (isStringClass(info.name))
            return decodeStringObject(dict, where, depth);
        if (isDictionaryClass(info.name))
            return decodeDictionary(dict, where, depth);
        if (isArrayClass(info.name))
            return decodeArray(dict, where, depth);
        ArchiveObject object;
        object.className = info.name;
        object.classChain = info.chain;
        QSet<QString> seen;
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
        if (*uid == 0 || *uid >= count_)
            fail(QStringLiteral("$class of %1 is out of range").arg(where.text()));
        if (const auto found = classes_.constFind(*uid); found != classes_.constEnd())
            return *found;
        const ClassInfo info = readClass(*uid, where);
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
        if (!name || name->isEmpty() || !classes || plist_get_node_type(classes) != PLIST_ARRAY
            || plist_array_get_size(classes) == 0)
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
        if (keys.size() != values.size())
            fail(QStringLiteral("dictionary %1 has %2 keys but %3 objects")
                     .arg(where.text(), QString::number(keys.size()), QString::number(values.size())));
        ArchiveDictionary dictionary;
        QSet<QString> seen;
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const ArchiveValue key = decodeReference(keys[i], depth + 1, where);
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
        plist_t list = plist_dict_get_item(dict, key);
        if (!list || plist_get_node_type(list) != PLIST_ARRAY)
            fail(QStringLiteral("%1 has no %2 list").arg(where.text(), QLatin1String(key)));
        QList<uint64_t> uids;
        const uint32_t size = plist_array_get_size(list);
        uids.reserve(size);
        for (uint32_t i = 0; i < size; ++i) {
            const auto uid = uidValue(plist_array_get_item(list, i));
            if (!uid)
                fail(QStringLiteral("%1 of %2 holds something other than a reference").arg(QLatin1String(key), where.text()));
            uids.append(*uid);
        }
        return uids;
    }

    plist_t top_;
    plist_t objects_ = nullptr;
    uint64_t count_ = 0;
    std::vector<ArchiveValue> decoded_;
    std::vector<uint64_t> weights_;
    std::vector<State> state_;
    std::vector<uint64_t> pendingWeights_;
    QHash<uint64_t, ClassInfo> classes_;
};

}  // namespace

QByteArray archiveToData(const ArchiveValue &root)
{
    return ArchiveWriter().write(root);
}

ArchiveValue archiveFromData(const QByteArray &data)
{
    const Plist top = parsePropertyList(data);
    return ArchiveReader(top.get()).read();
}

}  // namespace platform
