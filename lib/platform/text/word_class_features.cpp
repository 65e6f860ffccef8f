/*
 * Boils a looked-up word down to a few numbers and turns these, alone or in pairs, into keys that
 * a model can find in its table. describe() comes first: its hashes, class mask and shape bits are
 * what the add functions read, for the word itself and for its neighbours. The add functions
 * append to the caller's FeatureKeys and keep no state, so the caller picks the groups, clears the
 * list between them and can sum their scores separately. Each value goes in under a template
 * number, so that equal values of two templates give different keys.
 */
#include "platform/text/word_class_features.hpp"

namespace platform {

namespace {

// Feature templates; the numbers are part of the model file's meaning.
enum Feature : uint32_t {
    // The unnumbered entries count on from here, up to Length = 16. One inserted in the middle
    // would shift those after it and change their keys; 17 to 31 are free.
    Bias = 1,
    Lower,
    Surface,
    Suffix1,
    Suffix2,
    Suffix3,
    Suffix4,
    Suffix5,
    Prefix3,
    Shape,
    Ambiguity,
    WrittenAndLower,
    LikeliestReading,
    Clitic,
    ShapeAndAmbiguity,
    Length,
    // Runs to RuleDecisionAndLower = 50, which leaves 51 to 63 free before the next block.
    PreviousLower = 32,
    NextLower,
    SecondPreviousLower,
    SecondNextLower,
    PreviousSuffix,
    NextSuffix,
    PreviousAmbiguity,
    NextAmbiguity,
    AmbiguityAndNext,
    NextShape,
    PunctuationBefore,
    PunctuationAfter,
    PreviousAndLower,
    LowerAndNext,
    Position,
    RuleDecision,
    PreviousRuleDecision,
    NextRuleDecision,
    RuleDecisionAndLower,
    PreviousClass = 64,
    TwoPreviousClasses,
    PreviousClassAndLower,
    PreviousClassAndAmbiguity,
    PreviousClassAndShape,
};

// Values for the neighbours of the first and the last word.
constexpr uint64_t kSentenceStart = 0x5354415254ull;
// Differs from kSentenceStart, so that a pair with a missing neighbour also tells which end of the
// sentence it is at.
constexpr uint64_t kSentenceEnd = 0x454e44ull;

// Folds two values into one, to which add() then mixes the template number. The order of the
// arguments counts: (a, b) and (b, a) give different results.
uint64_t mix(uint64_t a, uint64_t b)
{
    return FeatureKeys::mix(a, b);
}

// The bits of WordFeatures::shape.
constexpr uint32_t Capitalized = 1u << 0;
constexpr uint32_t AllCaps = 1u << 1;
constexpr uint32_t Digits = 1u << 2;
constexpr uint32_t Hyphen = 1u << 3;
constexpr uint32_t SentenceInitial = 1u << 4;
constexpr uint32_t Shouting = 1u << 5;
constexpr uint32_t ReadsLower = 1u << 6;
constexpr uint32_t Address = 1u << 7;
constexpr uint32_t HasDigit = 1u << 8;

// Packs the case flags and what the surface shows into one number. For "E-Mail" with capitalized
// and sentenceInitial set and no other flag, that is 1 + 8 + 16 = 25. The word's info must be set,
// as its address flag is read here.
uint32_t shapeOf(const WordToken &word)
{
    uint32_t shape = 0;
    shape |= word.capitalized ? Capitalized : 0;
    shape |= word.allCaps ? AllCaps : 0;
    shape |= word.number ? Digits : 0;
    shape |= word.sentenceInitial ? SentenceInitial : 0;
    shape |= word.shouting ? Shouting : 0;
    shape |= word.readsLower() ? ReadsLower : 0;
    shape |= word.info->address ? Address : 0;
    for (QChar c : word.surface) {
        shape |= c == u'-' ? Hyphen : 0;
        shape |= c.isDigit() ? HasDigit : 0;
    }
    return shape;
}

}  // namespace

// Verb becomes VerbFinite whatever the form, since the model does not tell verb forms apart.
// Other, and a value outside the enum, end up as Foreign.
LexClass lexClassOf(ModelClass c)
{
    switch (c) {
    case ModelClass::Noun:
        return LexClass::Noun;
    case ModelClass::ProperNoun:
        return LexClass::ProperNoun;
    case ModelClass::Verb:
        return LexClass::VerbFinite;
    case ModelClass::Auxiliary:
        return LexClass::Auxiliary;
    case ModelClass::Adjective:
        return LexClass::Adjective;
    case ModelClass::Adverb:
        return LexClass::Adverb;
    case ModelClass::Pronoun:
        return LexClass::Pronoun;
    case ModelClass::Determiner:
        return LexClass::Determiner;
    case ModelClass::Preposition:
        return LexClass::Preposition;
    case ModelClass::Conjunction:
        return LexClass::Conjunction;
    case ModelClass::Subordinator:
        return LexClass::Subordinator;
    case ModelClass::Particle:
        return LexClass::Particle;
    case ModelClass::Number:
        return LexClass::Number;
    case ModelClass::Interjection:
        return LexClass::Interjection;
    case ModelClass::Other:
        break;
    }
    return LexClass::Foreign;
}

// FNV-1a over the UTF-16 units: stable from process to process and from build to build.
uint64_t WordClassFeatures::hash(QStringView text)
{
    // An empty text hashes to this start value. The constants go into every stored key made from
    // text, so a model fits only the hash it was trained with.
    uint64_t h = 0xcbf29ce484222325ull;
    for (QChar c : text)
        h = (h ^ c.unicode()) * 0x100000001b3ull;
    return h;
}

WordFeatures WordClassFeatures::describe(const WordToken &word)
{
    WordFeatures d;
    const QString &lower = word.lower();
    d.lower = hash(lower);
    // A word of three units or fewer is its own suffix here: for "in" this equals d.lower.
    d.suffix = hash(QStringView(lower).right(3));
    const bool known = word.entry().found() || word.lowerEntry().found();
    // Bit 32 keeps a word found in the lexicon apart from one that is not but has the same
    // classes: mask 5 gives 0x100000005 when known and 5 when unknown.
    d.ambiguity = uint64_t(word.reading().mask) | (uint64_t(known) << 32);
    d.shape = shapeOf(word);
    return d;
}

void WordClassFeatures::addBias(FeatureKeys &keys)
{
    keys.add(Bias, 0);
}

// Adds at most 16 keys. The model keeps their summed scores with the word's info, so nothing that
// depends on the neighbours may go in here.
void WordClassFeatures::addFormFeatures(const WordToken &word, const WordFeatures &d, FeatureKeys &keys)
{
    const QStringView lower(word.lower());
    addBias(keys);
    keys.add(Lower, d.lower);
    // Without a capital the written form would say little that Lower does not say already.
    if (word.capitalized)
        keys.add(Surface, hash(word.surface));
    const Feature suffixes[] = {Suffix1, Suffix2, Suffix3, Suffix4, Suffix5};
    // The ending must be shorter than the word: "haus" gives "s", "us" and "aus", but not "haus",
    // which Lower covers. The ending of three is already hashed in d.suffix.
    for (int n = 1; n <= 5 && n < lower.size(); ++n)
        keys.add(suffixes[n - 1], n == 3 ? d.suffix : hash(lower.right(n)));
    // "hause" gives "hau"; "haus" gives no prefix.
    if (lower.size() > 4)
        keys.add(Prefix3, hash(lower.left(3)));
    keys.add(Shape, d.shape);
    keys.add(Ambiguity, d.ambiguity);
    keys.add(WrittenAndLower, mix(word.entry().mask, word.lowerEntry().mask));
    keys.add(LikeliestReading, uint64_t(word.reading().first()));
    if (!word.clitic().isEmpty())
        keys.add(Clitic, hash(word.clitic()));
    // Just three shape bits take part, so that the pairs stay few enough to recur in training.
    keys.add(ShapeAndAmbiguity, mix(d.shape & (Capitalized | SentenceInitial | AllCaps), d.ambiguity));
    // Lengths from 8 up share one value.
    keys.add(Length, uint64_t(std::min<qsizetype>(lower.size(), 8)));
}

// A missing neighbour still adds its keys, with the sentence end as the value, so the model can
// learn weights for the edge itself.
void WordClassFeatures::addLentFeatures(NeighbourPlace place, const WordFeatures *n, FeatureKeys &keys)
{
    switch (place) {
    case NeighbourPlace::Previous:
        keys.add(PreviousLower, n ? n->lower : kSentenceStart);
        keys.add(PreviousSuffix, n ? n->suffix : kSentenceStart);
        keys.add(PreviousAmbiguity, n ? n->ambiguity : kSentenceStart);
        break;
    case NeighbourPlace::Next:
        keys.add(NextLower, n ? n->lower : kSentenceEnd);
        keys.add(NextSuffix, n ? n->suffix : kSentenceEnd);
        keys.add(NextAmbiguity, n ? n->ambiguity : kSentenceEnd);
        keys.add(NextShape, n ? n->shape & (Capitalized | SentenceInitial | Digits) : kSentenceEnd);
        break;
    case NeighbourPlace::SecondPrevious:
        keys.add(SecondPreviousLower, n ? n->lower : kSentenceStart);
        break;
    case NeighbourPlace::SecondNext:
        keys.add(SecondNextLower, n ? n->lower : kSentenceEnd);
        break;
    }
}

// Adds the same nine keys whose scores tagSentence() takes from the neighbours' cached sums, so
// the two ways must keep to the same places.
void WordClassFeatures::addAllLentFeatures(const WordFeatures *described, qsizetype count, qsizetype i,
                                           FeatureKeys &keys)
{
    addLentFeatures(NeighbourPlace::Previous, i > 0 ? &described[i - 1] : nullptr, keys);
    addLentFeatures(NeighbourPlace::Next, i + 1 < count ? &described[i + 1] : nullptr, keys);
    addLentFeatures(NeighbourPlace::SecondPrevious, i > 1 ? &described[i - 2] : nullptr, keys);
    addLentFeatures(NeighbourPlace::SecondNext, i + 2 < count ? &described[i + 2] : nullptr, keys);
}

// Reads the rules' decisions on both sides of the word, so no `decided` in the sentence may be
// overwritten until its last word is done.
void WordClassFeatures::addContextFeatures(const QList<WordToken> &words, const WordFeatures *d, qsizetype i,
                                           FeatureKeys &keys)
{
    const qsizetype n = words.size();
    const WordFeatures *prev = i > 0 ? &d[i - 1] : nullptr;
    const WordFeatures *next = i + 1 < n ? &d[i + 1] : nullptr;
    keys.add(AmbiguityAndNext, mix(d[i].ambiguity, next ? next->ambiguity : kSentenceEnd));
    keys.add(PunctuationBefore, words[i].punctuationBefore.unicode());
    keys.add(PunctuationAfter, words[i].punctuationAfter.unicode());
    keys.add(PreviousAndLower, mix(prev ? prev->lower : kSentenceStart, d[i].lower));
    keys.add(LowerAndNext, mix(d[i].lower, next ? next->lower : kSentenceEnd));
    // Gives 0 inside the sentence, 1 for the first word, 2 for the last and 3 for a word that
    // stands alone.
    keys.add(Position, (i == 0 ? 1u : 0u) | (i + 1 == n ? 2u : 0u));
    // What the rules decided: they know the language's grammar that a few thousand sentences
    // cannot teach; the model learns where to trust them.
    const uint64_t rule = uint64_t(words[i].decided);
    keys.add(RuleDecision, rule);
    keys.add(RuleDecisionAndLower, mix(rule, d[i].lower));
    keys.add(PreviousRuleDecision, i > 0 ? uint64_t(words[i - 1].decided) : kSentenceStart);
    keys.add(NextRuleDecision, i + 1 < n ? uint64_t(words[i + 1].decided) : kSentenceEnd);
}

// Brings a word's keys to 40 at most: 16 of form, 9 lent, 10 of context and 5 here. FeatureKeys
// holds 48 and drops further keys silently, so a new feature has to fit in what is left.
void WordClassFeatures::addHistoryFeatures(const WordFeatures &d, int previous, int beforePrevious, FeatureKeys &keys)
{
    // Shifted by one so that "none" (-1) becomes 0 and stays apart from Noun, which is class 0 and
    // becomes 1.
    const uint64_t p = uint64_t(previous + 1);
    keys.add(PreviousClass, p);
    keys.add(TwoPreviousClasses, mix(p, uint64_t(beforePrevious + 1)));
    keys.add(PreviousClassAndLower, mix(p, d.lower));
    keys.add(PreviousClassAndAmbiguity, mix(p, d.ambiguity));
    keys.add(PreviousClassAndShape, mix(p, d.shape & (Capitalized | SentenceInitial)));
}

}  // namespace platform
