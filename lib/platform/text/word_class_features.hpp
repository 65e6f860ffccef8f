#pragma once
// What the word-class model knows of a word in its sentence, as a list of feature keys: 64-bit
// hashes of a template number and a value (the word, its suffixes, its shape, the lexicon's set of
// classes for it, its neighbours, the classes already chosen before it). The training tool and the
// tagger both build their keys here, so that a model finds at run time the keys it was trained on.
//
// The features fall in four groups, so that the tagger can work out each as rarely as it may:
//  - form features depend on the word and its case flags only (worked out once per word form);
//  - lent features are those a neighbour's form gives a word (the previous word's form, suffix and
//    classes, ...): they depend on the neighbour's form and where it stands, so they too are worked
//    out once per form for each of the four places (or once for "no word there");
//  - context features depend on the word and its neighbours together, and on the rules' decisions;
//  - history features depend on the classes chosen for the two words before it.
// Changing any of them changes what a model means: bump kFeatureSetVersion, which the model file
// records, so that an older model is refused rather than misread.

#include "platform/text/word_token.hpp"

#include <QList>
#include <QStringView>
#include <cstdint>

namespace platform {

// The classes the model decides between: the universal part-of-speech classes that the tagger's
// tags tell apart.
enum class ModelClass : uint8_t {
    Noun,
    ProperNoun,
    Verb,
    Auxiliary,
    Adjective,
    Adverb,
    Pronoun,
    Determiner,
    Preposition,
    Conjunction,
    Subordinator,
    Particle,
    Number,
    Interjection,
    Other,
};

// The fine class the tagger reports for a class of the model.
LexClass lexClassOf(ModelClass c);

inline constexpr uint32_t kFeatureSetVersion = 2;

// A fixed-size list of keys: a word never has more features than this.
struct FeatureKeys {
    static constexpr int kCapacity = 48;
    uint64_t keys[kCapacity];
    int size = 0;

    void add(uint32_t feature, uint64_t value)
    {
        if (size < kCapacity) {
            const uint64_t key = mix(feature, value);
            keys[size++] = key == 0 ? 1 : key;  // 0 marks an empty slot in the model's table
        }
    }
    void clear() { size = 0; }

    static uint64_t mix(uint64_t a, uint64_t b)
    {
        uint64_t h = a * 0x9e3779b97f4a7c15ull ^ (b + 0x632be59bd9b4e019ull + (a << 6) + (a >> 2));
        h ^= h >> 31;
        h *= 0xbf58476d1ce4e5b9ull;
        h ^= h >> 29;
        return h;
    }
};

// Where a neighbour stands, seen from the word whose features it lends to.
enum class NeighbourPlace : uint8_t { Previous, Next, SecondPrevious, SecondNext };
inline constexpr int kNeighbourPlaces = 4;

class WordClassFeatures {
public:
    static uint64_t hash(QStringView text);

    // Needs the word looked up (TagRules::lookUpAll).
    static WordFeatures describe(const WordToken &word);

    // The feature every word has (the first of its form features).
    static void addBias(FeatureKeys &keys);
    static void addFormFeatures(const WordToken &word, const WordFeatures &described, FeatureKeys &keys);
    // What the neighbour described by `neighbour` (null: no word there) lends to a word.
    static void addLentFeatures(NeighbourPlace place, const WordFeatures *neighbour, FeatureKeys &keys);
    // Lent features of all four neighbours of words[i]; `described[k]` belongs to words[k].
    static void addAllLentFeatures(const WordFeatures *described, qsizetype count, qsizetype i, FeatureKeys &keys);
    static void addContextFeatures(const QList<WordToken> &words, const WordFeatures *described, qsizetype i,
                                   FeatureKeys &keys);
    // `previous` and `beforePrevious` are the classes chosen for the two words before (-1: none).
    static void addHistoryFeatures(const WordFeatures &described, int previous, int beforePrevious, FeatureKeys &keys);
};

}  // namespace platform
