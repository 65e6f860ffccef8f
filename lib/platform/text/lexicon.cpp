/*
 * Maps a lexicon file into memory, checks it once and answers lookups straight from the mapped
 * bytes. Opening runs map and then checkHeader, which sets the section pointers only after every
 * check has passed. A lookup encodes the word as UTF-8 in a stack buffer, hashes it, walks the
 * slots from its home position and compares the stored text; the matching slot gives the index of
 * the value to decode. After a failed opening data_ is null, and each lookup then returns an empty
 * entry.
 */
#include "platform/text/lexicon.hpp"

#include "platform/text/mapped_file.hpp"

#include <cstring>

namespace platform {

namespace {

constexpr char kMagic[4] = {'K', 'L', 'E', 'X'};
constexpr quint32 kVersion = 2;
// The slot table must begin right after these bytes. The checksum covers what follows them, not
// the header itself.
constexpr qint64 kHeaderSize = 64;
// Stands in a slot's string offset to mark the slot as free.
constexpr quint32 kEmptySlot = 0xffffffffu;
// A stored word is preceded by its length in a single byte, so no longer word can be in the file.
constexpr int kMaxWordBytes = 255;

// Reads little-endian byte by byte, so neither the byte order of the machine nor the alignment of
// the address matters: 02 00 00 00 gives 2.
quint32 readU32(const uchar *p)
{
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

// Encodes UTF-16 as UTF-8 into `out` after the `n` bytes already there (kMaxWordBytes in all);
// the new length, or -1 when the word is too long. A lone surrogate becomes U+FFFD, which no
// lexicon word holds.
int toUtf8(QStringView word, unsigned char *out, int n = 0)
{
    const qsizetype size = word.size();
    for (qsizetype i = 0; i < size; ++i) {
        char32_t c = word[i].unicode();
        // A valid surrogate pair is joined into one code point and its second half skipped;
        // encoding the halves separately would give bytes that match no stored word.
        if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(word[i + 1].unicode())) {
            c = QChar::surrogateToUcs4(char16_t(c), word[i + 1].unicode());
            ++i;
        } else if (QChar::isSurrogate(c)) {
            c = 0xfffd;
        }
        // "ä" (U+00E4) needs 2 bytes and becomes C3 A4.
        const int need = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        // Checked before anything is written, so the caller's buffer of kMaxWordBytes is never
        // overrun.
        if (n + need > kMaxWordBytes)
            return -1;
        if (need == 1) {
            out[n++] = uchar(c);
        } else if (need == 2) {
            out[n++] = uchar(0xc0 | (c >> 6));
            out[n++] = uchar(0x80 | (c & 0x3f));
        } else if (need == 3) {
            out[n++] = uchar(0xe0 | (c >> 12));
            out[n++] = uchar(0x80 | ((c >> 6) & 0x3f));
            out[n++] = uchar(0x80 | (c & 0x3f));
        } else {
            out[n++] = uchar(0xf0 | (c >> 18));
            out[n++] = uchar(0x80 | ((c >> 12) & 0x3f));
            out[n++] = uchar(0x80 | ((c >> 6) & 0x3f));
            out[n++] = uchar(0x80 | (c & 0x3f));
        }
    }
    return n;
}

// The file's checksum: FNV-1a over 32-bit words in four interleaved lanes (word i in lane i % 4),
// folded at the end; independent lanes let the processor overlap the multiplications.
quint32 checksum(const uchar *data, qint64 size)
{
    quint32 lanes[4] = {0x811c9dc5u, 0x811c9dc5u, 0x811c9dc5u, 0x811c9dc5u};
    qint64 i = 0;
    for (; i + 16 <= size; i += 16)
        for (int lane = 0; lane < 4; ++lane)
            lanes[lane] = (lanes[lane] ^ readU32(data + i + 4 * lane)) * 0x01000193u;
    // At most three whole words remain here, and they go to lanes 0 to 2. Bytes after the last
    // whole word would be left out, which is why checkHeader demands a file size divisible by 4.
    for (int lane = 0; i + 4 <= size; i += 4, ++lane)
        lanes[lane] = (lanes[lane] ^ readU32(data + i)) * 0x01000193u;
    quint32 h = 0x811c9dc5u;
    for (quint32 lane : lanes)
        h = (h ^ lane) * 0x01000193u;
    return h;
}

}  // namespace

Lexicon::~Lexicon() = default;

std::unique_ptr<Lexicon> Lexicon::open(const QString &path)
{
    std::unique_ptr<Lexicon> lexicon(new Lexicon);
    if (lexicon->map(path))
        lexicon->checkHeader();
    // The object is returned even after a failure, so that error() can be asked. Clearing data_ is
    // what makes lookupUtf8 refuse to use the sections.
    if (!lexicon->isValid())
        lexicon->data_ = nullptr;
    return lexicon;
}

bool Lexicon::map(const QString &path)
{
    text::MappedFile mapped;
    if (const auto failure = text::mapReadOnly(path, QStringLiteral("lexicon file"), kHeaderSize, mapped)) {
        error_ = *failure;
        return false;
    }
    // The file object has to live as long as data_ is read, since Qt removes a QFile's mappings
    // when it is destroyed.
    file_ = std::move(mapped.file);
    data_ = mapped.data;
    fileSize_ = mapped.size;
    return true;
}

bool Lexicon::checkHeader()
{
    const QString path = file_->fileName();
    // Records the reason and returns false, so that each check can return its result directly.
    auto damaged = [&](const char *why) {
        error_ = QStringLiteral("lexicon file %1 is damaged: %2").arg(path, QLatin1String(why));
        return false;
    };
    if (std::memcmp(data_, kMagic, 4) != 0)
        return damaged("not a lexicon file");
    if (readU32(data_ + 4) != kVersion)
        return damaged("unknown format version");
    // The name may fill all 8 bytes without a terminating NUL, hence the bounded length.
    language_ = QString::fromLatin1(reinterpret_cast<const char *>(data_ + 8),
                                    qstrnlen(reinterpret_cast<const char *>(data_ + 8), 8));
    slotCount_ = readU32(data_ + 16);
    entryCount_ = readU32(data_ + 20);
    valueCount_ = readU32(data_ + 24);
    stringBytes_ = readU32(data_ + 28);
    // The offsets are widened to 64 bits so that the sums checked below cannot wrap around and
    // pass by accident.
    const quint64 slotsOffset = readU32(data_ + 32);
    const quint64 valuesOffset = readU32(data_ + 36);
    const quint64 stringsOffset = readU32(data_ + 40);
    if (readU32(data_ + 44) != quint64(fileSize_))
        return damaged("size does not match");
    // The slot count must be a power of two because lookupUtf8 wraps with a bit mask. Fewer
    // entries than slots leaves a free slot to end the probing: 1024 slots hold at most 1023
    // entries.
    if (slotCount_ == 0 || (slotCount_ & (slotCount_ - 1)) != 0 || entryCount_ >= slotCount_)
        return damaged("bad table size");
    // The sections must follow each other without gaps. With 1024 slots and 100 values, the values
    // start at 64 + 8192 = 8256 and the strings at 8256 + 800 = 9056.
    if (slotsOffset != quint64(kHeaderSize) || valuesOffset != slotsOffset + quint64(slotCount_) * 8 ||
        stringsOffset != valuesOffset + quint64(valueCount_) * 8 || stringsOffset + stringBytes_ > quint64(fileSize_) ||
        (fileSize_ % 4) != 0)
        return damaged("bad section offsets");
    if (checksum(data_ + kHeaderSize, fileSize_ - kHeaderSize) != readU32(data_ + 48))
        return damaged("checksum mismatch");
    slots_ = data_ + slotsOffset;
    values_ = data_ + valuesOffset;
    strings_ = data_ + stringsOffset;
    return true;
}

// FNV-1a over single bytes. It must stay the same function that placed the words in the file, or
// stored words would be reported as unknown.
quint32 Lexicon::hashUtf8(const unsigned char *bytes, int length)
{
    quint32 h = 0x811c9dc5u;
    for (int i = 0; i < length; ++i)
        h = (h ^ bytes[i]) * 0x01000193u;
    return h;
}

LexEntry Lexicon::lookup(QStringView word) const
{
    unsigned char buffer[kMaxWordBytes];
    const int length = toUtf8(word, buffer);
    // Covers both the empty word (0) and the word that is too long (-1).
    if (length <= 0)
        return {};
    return lookupUtf8(reinterpret_cast<const char *>(buffer), length);
}

LexEntry Lexicon::lookup(QStringView first, QStringView second) const
{
    unsigned char buffer[kMaxWordBytes];
    // The second form is encoded right behind the first: "fest" fills bytes 0 to 3, "stellt"
    // follows from byte 4, and the 10 bytes are looked up as one key. If the first is too long,
    // the second is not encoded, as -1 is no position in the buffer.
    const int firstLength = toUtf8(first, buffer);
    const int length = firstLength < 0 ? -1 : toUtf8(second, buffer, firstLength);
    if (length <= 0)
        return {};
    return lookupUtf8(reinterpret_cast<const char *>(buffer), length);
}

LexEntry Lexicon::lookupUtf8(const char *bytes, int length) const
{
    if (!data_ || length <= 0 || length > kMaxWordBytes)
        return {};
    const auto *key = reinterpret_cast<const unsigned char *>(bytes);
    const quint32 mask = slotCount_ - 1;
    quint32 i = hashUtf8(key, length) & mask;
    // The table is never full, so probing ends at an empty slot; the bound guards a damaged file.
    for (quint32 probes = 0; probes < slotCount_; ++probes, i = (i + 1) & mask) {
        // A slot is 8 bytes: the offset of the word in the string section, then the index of its
        // value.
        const uchar *slot = slots_ + quint64(i) * 8;
        const quint32 offset = readU32(slot);
        if (offset == kEmptySlot)
            return {};
        // The offset is tested first, because the length byte may be read only when it lies inside
        // the section; then the whole word must fit as well.
        if (offset >= stringBytes_ || offset + 1 + strings_[offset] > stringBytes_)
            return {};
        if (strings_[offset] == length && std::memcmp(strings_ + offset + 1, key, size_t(length)) == 0)
            return valueAt(readU32(slot + 4));
    }
    return {};
}

LexEntry Lexicon::valueAt(quint32 index) const
{
    LexEntry entry;
    // The default entry has mask 0, so found() is false for an index outside the table.
    if (index >= valueCount_)
        return entry;
    const uchar *value = values_ + quint64(index) * 8;
    entry.mask = readU32(value);
    // The mask has 32 bits and the classes run from 0 to 31, so a larger byte means no class at
    // this rank.
    for (int r = 0; r < 4; ++r)
        entry.ranked[r] = value[4 + r] < 32 ? LexClass(value[4 + r]) : LexClass::None;
    return entry;
}

}  // namespace platform
