/*
 * Scores the classes of each word by looking its feature keys up in a hash table of weight rows
 * and tags a sentence with the best ones. open() and fromBytes() both pass through check(), which
 * sets the table pointers only after the whole layout has been verified; the lookups rely on that
 * and test nothing again. addScores() is the one way into the table. tagSentence() calls it once
 * per word form for what can be cached, then once per word for what depends on the sentence.
 * serialize() writes the layout that check() expects, so the two must change together.
 */
#include "platform/text/word_class_model.hpp"

#include "platform/text/mapped_file.hpp"

#include <QVarLengthArray>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <algorithm>
#include <cstring>

namespace platform {

namespace {

constexpr char kMagic[4] = {'K', 'W', 'C', 'M'};
// Goes up when the layout changes; check() accepts no other number.
constexpr quint32 kVersion = 2;
constexpr qint64 kHeaderSize = 64;
// A slot is an 8-byte key and a 4-byte row number; the last four bytes stay zero.
constexpr qint64 kSlotSize = 16;
// A row holds one weight per class, padded to a cache line: kRowWidth floats.
constexpr int kRowWidth = 16;
// addScores() sums whole rows, so a class beyond the row's width would have no place.
static_assert(kModelClassCount <= kRowWidth);
constexpr qint64 kRowSize = kRowWidth * 4;

// Puts the number together byte by byte, so neither the alignment of p nor the byte order of the
// machine matters.
quint32 readU32(const uchar *p)
{
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

quint64 readU64(const uchar *p)
{
    return quint64(readU32(p)) | (quint64(readU32(p + 4)) << 32);
}

// The four bytes must already exist in `out`; serialize() gives it its full size first.
void writeU32(QByteArray &out, qsizetype at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = char((value >> (8 * i)) & 0xff);
}

void writeU64(QByteArray &out, qsizetype at, quint64 value)
{
    writeU32(out, at, quint32(value));
    writeU32(out, at + 4, quint32(value >> 32));
}

// FNV-1a over 32-bit words in four interleaved lanes, folded at the end.
quint32 checksum(const uchar *data, qint64 size)
{
    // Four separate lanes let the multiplications of one round run side by side instead of each
    // waiting for the one before.
    quint32 lanes[4] = {0x811c9dc5u, 0x811c9dc5u, 0x811c9dc5u, 0x811c9dc5u};
    qint64 i = 0;
    for (; i + 16 <= size; i += 16)
        for (int lane = 0; lane < 4; ++lane)
            lanes[lane] = (lanes[lane] ^ readU32(data + i + 4 * lane)) * 0x01000193u;
    // Up to three words are left over and go to the first lanes: with 24 bytes, those at 16 and 20
    // go to lanes 0 and 1. A rest under four bytes is not counted, but slots and rows are
    // multiples of 16 bytes.
    for (int lane = 0; i + 4 <= size; i += 4, ++lane)
        lanes[lane] = (lanes[lane] ^ readU32(data + i)) * 0x01000193u;
    quint32 h = 0x811c9dc5u;
    for (quint32 lane : lanes)
        h = (h ^ lane) * 0x01000193u;
    return h;
}

// Folds high bits into the low ones that the mask keeps: key 0x20000000 with mask 15 gives slot 1
// rather than 0. The mask must be a power of two less one, and writing and lookup must share this
// function.
quint32 slotOf(quint64 key, quint32 mask)
{
    return quint32((key ^ (key >> 29)) & mask);
}

}  // namespace

WordClassModel::~WordClassModel() = default;

// The result is not null even on failure: error_ then holds the reason and no table is set up.
// Look at the error before tagging, because a model without a table adds no scores.
std::unique_ptr<WordClassModel> WordClassModel::open(const QString &path)
{
    std::unique_ptr<WordClassModel> model(new WordClassModel);
    if (model->map(path))
        model->check(path);
    return model;
}

std::unique_ptr<WordClassModel> WordClassModel::fromBytes(const QByteArray &bytes, const QString &name)
{
    std::unique_ptr<WordClassModel> model(new WordClassModel);
    // The model holds its own QByteArray, and data_ points into that one, so the caller may let go
    // of `bytes`.
    model->bytes_ = bytes;
    model->data_ = reinterpret_cast<const uchar *>(model->bytes_.constData());
    model->size_ = model->bytes_.size();
    // check() reads the header without testing the length. The rows are read in place as floats at
    // offsets divisible by four, so the start has to be aligned for a float.
    if (model->size_ < kHeaderSize || (quintptr(model->data_) % alignof(float)) != 0)
        model->error_ = QStringLiteral("word-class model %1 is damaged: too short").arg(name);
    else
        model->check(name);
    return model;
}

// Passes the header size as the minimum, since check() reads that many bytes straight away.
bool WordClassModel::map(const QString &path)
{
    text::MappedFile mapped;
    if (const auto failure = text::mapReadOnly(path, QStringLiteral("word-class model"), kHeaderSize, mapped)) {
        error_ = *failure;
        return false;
    }
    file_ = std::move(mapped.file);
    data_ = mapped.data;
    size_ = mapped.size;
    return true;
}

bool WordClassModel::check(const QString &name)
{
    // Setting slotCount_ to 0 makes addScores() return at once, so a refused model is not read
    // through stale pointers.
    auto damaged = [&](const char *why) {
        error_ = QStringLiteral("word-class model %1 is damaged: %2").arg(name, QLatin1String(why));
        data_ = nullptr;
        slotCount_ = 0;
        return false;
    };
    if (std::memcmp(data_, kMagic, 4) != 0)
        return damaged("not a word-class model");
    if (readU32(data_ + 4) != kVersion)
        return damaged("unknown format version");
    // The field is eight bytes and need not end in a zero, hence the bounded length.
    language_ = QString::fromLatin1(reinterpret_cast<const char *>(data_ + 8),
                                    qstrnlen(reinterpret_cast<const char *>(data_ + 8), 8));
    if (readU32(data_ + 16) != quint32(kModelClassCount))
        return damaged("made for other classes");
    if (readU32(data_ + 20) != kFeatureSetVersion)
        return damaged("made for other features");
    const quint32 slotCount = readU32(data_ + 24);
    featureCount_ = readU32(data_ + 28);
    const quint64 slotsOffset = readU32(data_ + 32);
    const quint64 rowsOffset = readU32(data_ + 36);
    if (readU32(data_ + 44) != quint64(size_))
        return damaged("size does not match");
    // The mask in slotOf() works only for a power of two, and there must be more slots than rows.
    if (slotCount == 0 || (slotCount & (slotCount - 1)) != 0 || featureCount_ >= slotCount)
        return damaged("bad table size");
    // The sections must follow each other without a gap and fill the file. With 16 slots and 8
    // features the rows start at 64 + 256 = 320 and the size is 320 + 512 = 832. The 64-bit
    // products keep large counts from wrapping round to a match.
    if (slotsOffset != quint64(kHeaderSize) || rowsOffset != slotsOffset + quint64(slotCount) * kSlotSize ||
        rowsOffset + quint64(featureCount_) * kRowSize != quint64(size_))
        return damaged("bad section offsets");
    // Covers the slots and rows; the header holds the sum itself, and its fields are tested one by
    // one above.
    if (checksum(data_ + kHeaderSize, size_ - kHeaderSize) != readU32(data_ + 48))
        return damaged("checksum mismatch");
    // Every slot's row lies in the row section, and the table has an empty slot to end each probe:
    // lookups need not check.
    quint32 used = 0;
    for (quint32 s = 0; s < slotCount; ++s) {
        const uchar *slot = data_ + slotsOffset + quint64(s) * kSlotSize;
        if (readU64(slot) == 0)
            continue;
        ++used;
        if (readU32(slot + 8) >= featureCount_)
            return damaged("row outside its section");
    }
    // featureCount_ does not settle this, as several slots may name the same row. With no empty
    // slot, a lookup for an absent key would go round for ever.
    if (used >= slotCount)
        return damaged("bad table size");
    slotCount_ = slotCount;
    slots_ = data_ + slotsOffset;
    // The weights are used where they lie, which takes 32-bit floats in the file's little-endian
    // order.
    rows_ = reinterpret_cast<const float *>(data_ + rowsOffset);
    // What "no word there" lends, for words at the ends of a sentence.
    FeatureKeys keys;
    // Has to follow the three assignments above, because addScores() already looks up in the
    // finished table.
    for (int place = 0; place < kNeighbourPlaces; ++place) {
        keys.clear();
        WordClassFeatures::addLentFeatures(NeighbourPlace(place), nullptr, keys);
        boundaryScores_[size_t(place)].fill(0.0f);
        addScores(keys, boundaryScores_[size_t(place)].data());
    }
    return true;
}

// The keys must be distinct and not 0. A second copy of a key would land behind the first and not
// be found; a key of 0 would leave its slot looking empty, and a later feature could take it.
QByteArray WordClassModel::serialize(const QString &language, const std::vector<FeatureWeights> &features)
{
    // At most half the slots get filled, which keeps probes short: 8 features take 16 slots, 9
    // take 32.
    quint32 slotCount = 16;
    while (slotCount < features.size() * 2)
        slotCount *= 2;
    const qint64 rowsOffset = kHeaderSize + qint64(slotCount) * kSlotSize;
    const qint64 size = rowsOffset + qint64(features.size()) * kRowSize;
    // The zeros count: they mark empty slots and are the weight of each class a feature does not
    // list.
    QByteArray out(size, '\0');
    std::memcpy(out.data(), kMagic, 4);
    writeU32(out, 4, kVersion);
    // Seven characters at most leave a zero at the end of the eight-byte field.
    const QByteArray name = language.toLatin1().left(7);
    std::memcpy(out.data() + 8, name.constData(), size_t(name.size()));
    writeU32(out, 16, quint32(kModelClassCount));
    writeU32(out, 20, kFeatureSetVersion);
    writeU32(out, 24, slotCount);
    writeU32(out, 28, quint32(features.size()));
    writeU32(out, 32, quint32(kHeaderSize));
    writeU32(out, 36, quint32(rowsOffset));
    // The size must fit in 32 bits, or check() will find that it does not match.
    writeU32(out, 44, quint32(size));
    const quint32 mask = slotCount - 1;
    quint32 row = 0;
    for (const FeatureWeights &feature : features) {
        // Takes the first free slot from the key's own place on, wrapping at the end; addScores()
        // walks the same way.
        quint32 s = slotOf(feature.key, mask);
        while (readU64(reinterpret_cast<const uchar *>(out.constData()) + kHeaderSize + qint64(s) * kSlotSize) != 0)
            s = (s + 1) & mask;
        const qint64 at = kHeaderSize + qint64(s) * kSlotSize;
        writeU64(out, at, feature.key);
        writeU32(out, at + 8, row);
        for (const Weight &weight : feature.weights) {
            // A class number past the end would write into the row's padding or into the next row.
            if (weight.modelClass >= quint32(kModelClassCount))
                continue;
            quint32 bits;
            std::memcpy(&bits, &weight.value, sizeof bits);
            writeU32(out, rowsOffset + qint64(row) * kRowSize + qint64(weight.modelClass) * 4, bits);
        }
        ++row;
    }
    // Comes last, when all slots and rows are in place. It lies in the header, outside the range
    // it sums.
    writeU32(out, 48, checksum(reinterpret_cast<const uchar *>(out.constData()) + kHeaderSize, size - kHeaderSize));
    return out;
}

// Adds to what `scores` holds, so callers clear it first or go on from an earlier sum. Keys that
// the model does not have change nothing.
void WordClassModel::addScores(const FeatureKeys &keys, float *scores) const
{
    if (slotCount_ == 0)
        return;
    const quint32 mask = slotCount_ - 1;
    // Three passes, so that the cache misses of all keys overlap: fetch each key's slot, find each
    // key's row and fetch it, then add the rows.
    quint32 at[FeatureKeys::kCapacity];
    for (int k = 0; k < keys.size; ++k) {
        at[k] = slotOf(keys.keys[k], mask);
        __builtin_prefetch(slots_ + quint64(at[k]) * kSlotSize);
    }
    const float *rows[FeatureKeys::kCapacity];
    int found = 0;
    for (int k = 0; k < keys.size; ++k) {
        const quint64 key = keys.keys[k];
        // The table is never full, so probing ends at an empty slot.
        for (quint32 s = at[k];; s = (s + 1) & mask) {
            const uchar *slot = slots_ + quint64(s) * kSlotSize;
            const quint64 stored = readU64(slot);
            if (stored == key) {
                rows[found] = rows_ + quint64(readU32(slot + 8)) * kRowWidth;
                __builtin_prefetch(rows[found]);
                ++found;
                break;
            }
            // An empty slot means the key is not in the table: when it was stored, it would have
            // taken this slot.
            if (stored == 0)
                break;
        }
    }
#if defined(__SSE2__)
    // Four registers hold a whole row of 16 floats, padding included. The loads are unaligned
    // because bytes given to fromBytes() need only be aligned for a float.
    __m128 sum[kRowWidth / 4] = {_mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps()};
    for (int r = 0; r < found; ++r)
        for (int q = 0; q < kRowWidth / 4; ++q)
            sum[q] = _mm_add_ps(sum[q], _mm_loadu_ps(rows[r] + 4 * q));
    alignas(16) float total[kRowWidth];
    for (int q = 0; q < kRowWidth / 4; ++q)
        _mm_store_ps(total + 4 * q, sum[q]);
#else
    float total[kRowWidth] = {};
    for (int r = 0; r < found; ++r)
        for (int c = 0; c < kRowWidth; ++c)
            total[c] += rows[r][c];
#endif
    // `scores` has room for the classes only, so the padding must not be copied.
    for (int c = 0; c < kModelClassCount; ++c)
        scores[c] += total[c];
}

// Works from left to right and does not go back: a class once chosen is history for the next two
// words. Scores are plain sums of rows, so sums cached per form and those worked out here add up
// to the same as one lookup of all keys.
void WordClassModel::tagSentence(QList<WordToken> &words) const
{
    using Scores = std::array<float, kModelClassCount>;
    const qsizetype n = words.size();
    WordToken *const all = words.data();
    QVarLengthArray<WordFeatures, 64> described(n);
    FeatureKeys keys;
    for (qsizetype k = 0; k < n; ++k) {
        WordInfo &info = *all[k].info;
        // Words that share an info are scored once. The flag does not say which model set it, so
        // an info filled by one model must not be used with another.
        if (!info.modelReady) {
            info.features = WordClassFeatures::describe(all[k]);
            keys.clear();
            WordClassFeatures::addFormFeatures(all[k], info.features, keys);
            info.formScores.fill(0.0f);
            addScores(keys, info.formScores.data());
            for (int place = 0; place < kNeighbourPlaces; ++place) {
                keys.clear();
                WordClassFeatures::addLentFeatures(NeighbourPlace(place), &info.features, keys);
                info.lentScores[size_t(place)].fill(0.0f);
                addScores(keys, info.lentScores[size_t(place)].data());
            }
            info.modelReady = true;
        }
        // Copied into one array because the context features reach the neighbours by index.
        described[k] = info.features;
    }
    // For the only word of a sentence, all four places fall outside and come from boundaryScores_.
    auto lent = [&](NeighbourPlace place, qsizetype k) -> const Scores & {
        return k >= 0 && k < n ? all[k].info->lentScores[size_t(place)] : boundaryScores_[size_t(place)];
    };
    // The context features read the rules' decisions: the model's own are written at the end.
    QVarLengthArray<uint8_t, 64> chosen(n);
    int previous = -1;
    int beforePrevious = -1;
    for (qsizetype i = 0; i < n; ++i) {
        Scores scores = all[i].info->formScores;
        const Scores *lentToThis[] = {&lent(NeighbourPlace::Previous, i - 1), &lent(NeighbourPlace::Next, i + 1),
                                      &lent(NeighbourPlace::SecondPrevious, i - 2),
                                      &lent(NeighbourPlace::SecondNext, i + 2)};
        for (const Scores *add : lentToThis)
            for (int c = 0; c < kModelClassCount; ++c)
                scores[size_t(c)] += (*add)[size_t(c)];
        keys.clear();
        WordClassFeatures::addContextFeatures(words, described.constData(), i, keys);
        WordClassFeatures::addHistoryFeatures(described[i], previous, beforePrevious, keys);
        addScores(keys, scores.data());
        // On a tie the first class in the order of ModelClass wins.
        const int best = int(std::max_element(scores.begin(), scores.end()) - scores.begin());
        chosen[i] = uint8_t(best);
        // Must come before `previous` is overwritten, or both would hold the class just chosen.
        beforePrevious = previous;
        previous = best;
    }
    for (qsizetype i = 0; i < n; ++i) {
        const ModelClass c = ModelClass(chosen[i]);
        all[i].decided = lexClassOf(c);
        all[i].properNoun = c == ModelClass::ProperNoun;
    }
}

}  // namespace platform
