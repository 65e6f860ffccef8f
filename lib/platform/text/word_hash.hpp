#pragma once
// A cheap hash of a word for the tagger's tables, and a set of words built on it.
//
// The tagger hashes every word of a text at least once, and its rules ask word lists about many
// of them. Qt's string hash with a seed (what QHash and QSet use) takes its AES path, which on
// some processors costs far more than the rest of a lookup: short words are better served by
// FNV-1a over the UTF-16 units, finished with a mix of the bits. The seed enters the start value,
// so a table fed by a text (whose words nobody vets) still differs from process to process.

#include <QString>
#include <QStringView>
#include <cstdint>
#include <unordered_set>

namespace platform {

inline size_t wordHash(QStringView word, size_t seed = 0) noexcept
{
    uint64_t h = 0xcbf29ce484222325ull ^ uint64_t(seed);
    for (QChar c : word)
        h = (h ^ c.unicode()) * 0x100000001b3ull;
    // The finaliser of MurmurHash3: spreads the low bits, which pick the bucket, over the whole word.
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return size_t(h);
}

struct WordHasher {
    size_t operator()(QStringView word) const noexcept { return wordHash(word); }
    size_t operator()(const QString &word) const noexcept { return wordHash(word); }
};

// A fixed list of words (closed-class words, abbreviations) to test words against.
using WordSet = std::unordered_set<QString, WordHasher>;

}  // namespace platform
