#include "platform/foundation/binary_plist_check.hpp"

#include "platform/foundation/plist_path.hpp"

#include <QVarLengthArray>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform::archive {
namespace {

class BinaryPlistCheck {
public:
    explicit BinaryPlistCheck(QByteArrayView data) : data_(data) {}

    StringsWithLoneSurrogates run()
    {
        readTrailer();
        heights_.assign(count_, -1);
        keysChecked_.assign(count_, false);
        height(top_, 0);
        valuesChecked_.assign(count_, false);
        loneSurrogates_.assign(count_, false);
        checkValues(top_, PathStep{});
        return objectsWithLoneSurrogates();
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
        if (tableOffset_ < headerSize || tableOffset_ >= end_ || count_ > (end_ - tableOffset_) / offsetSize_)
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
        if (valuesChecked_[index]) {
            // A string with a lone surrogate may stand in "$objects", and nowhere else.
            if (loneSurrogates_[index] && !isObjectsEntry(path))
                failLoneSurrogate(path);
            return;
        }
        valuesChecked_[index] = true;
        const auto marker = uint8_t(readNumber(objectOffset(index), 1));
        switch (marker >> 4) {
        case 0x1:
            checkInteger(index, marker, path);
            return;
        case 0x5:
        case 0x6:
            if (checkString(index, path)) {
                if (!isObjectsEntry(path))
                    failLoneSurrogate(path);
                loneSurrogates_[index] = true;
            }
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
            fail(QStringLiteral("%1 holds a 16-byte integer that is out of range for a 64-bit integer")
                     .arg(path.name()));
    }

    // The i-th code unit of a string that starts at `at`, once checkString has found it in bounds.
    uint32_t unitAt(uint64_t at, uint64_t i, uint64_t unit) const
    {
        const auto *bytes = reinterpret_cast<const uint8_t *>(data_.data()) + at;
        return unit == 1 ? bytes[i] : uint32_t(bytes[2 * i]) << 8 | bytes[2 * i + 1];
    }

    // Fails for a string libplist would read as another; returns whether it holds a lone
    // surrogate.
    bool checkString(uint64_t index, const PathStep &path) const
    {
        uint64_t at = 0, length = 0;
        const int type = readHead(index, at, length) >> 4;
        const uint64_t unit = type == 0x6 ? 2 : 1;
        if (length > (end_ - at) / unit)
            malformed("string runs past the end");
        bool highSurrogatePending = false, lone = false;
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
            lone = lone || (highSurrogatePending && !low) || (low && !highSurrogatePending);
            highSurrogatePending = high;
        }
        return lone || highSurrogatePending;
    }

    [[noreturn]] static void failLoneSurrogate(const PathStep &path)
    {
        fail(QStringLiteral("%1 holds a string with a lone UTF-16 surrogate").arg(path.name()));
    }

    // Whether the path leads to an entry of the top-level "$objects" list.
    static bool isObjectsEntry(const PathStep &path)
    {
        const PathStep *list = path.parent;
        return path.kind == PathStep::Kind::Item && list && list->kind == PathStep::Kind::Member &&
               QAnyStringView::compare(list->key, QLatin1StringView("$objects")) == 0 && list->parent &&
               list->parent->kind == PathStep::Kind::Top;
    }

    // The strings with a lone surrogate, by their places in "$objects" (one string may stand in
    // several).
    StringsWithLoneSurrogates objectsWithLoneSurrogates() const
    {
        StringsWithLoneSurrogates found;
        if (std::find(loneSurrogates_.begin(), loneSurrogates_.end(), true) == loneSurrogates_.end())
            return found;
        QVarLengthArray<uint64_t, 8> keys, values;
        forEachChild(top_, [&](uint64_t child, bool isKey) { (isKey ? keys : values).push_back(child); });
        for (qsizetype i = 0; i < keys.size(); ++i) {
            if (stringAt(keys[i]) != QLatin1String("$objects"))
                continue;
            uint64_t place = 0;
            forEachChild(values[i], [&](uint64_t child, bool) {
                if (loneSurrogates_[child])
                    found.emplace(place, *stringAt(child));
                ++place;
            });
        }
        return found;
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
        std::sort(stringKeys.begin(), stringKeys.end(),
                  [&](uint64_t a, uint64_t b) { return compareStrings(a, b) < 0; });
        for (qsizetype i = 1; i < stringKeys.size(); ++i) {
            if (compareStrings(stringKeys[i - 1], stringKeys[i]) == 0)
                failDuplicateKey(path, *stringAt(stringKeys[i]));
        }
        for (qsizetype i = 0; i < keys.size(); ++i) {
            if (!isString(keys[i]))
                continue;  // libplist refuses a key that is not a string
            uint64_t at = 0, length = 0;
            if (readHead(keys[i], at, length) >> 4 == 0x5) {
                checkValues(values[i],
                            PathStep::memberOf(path, QLatin1StringView(data_.data() + at, qsizetype(length))));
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
    std::vector<bool> loneSurrogates_;  // strings that hold one
};

}  // namespace

StringsWithLoneSurrogates checkBinaryPlist(QByteArrayView data)
{
    return BinaryPlistCheck(data).run();
}

}  // namespace platform::archive
