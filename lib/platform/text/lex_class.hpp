#pragma once
// The fine word classes that the lexicons store and the tagging rules decide between. The order is
// the bit order of the lexicon file; tools/lexicon/build-lexicon.mjs lists the same names.

#include <cstdint>

namespace platform {

enum class LexClass : uint8_t {
    Noun,
    ProperNoun,
    VerbFinite,
    VerbInfinitive,
    VerbPastParticiple,
    VerbPresentParticiple,
    VerbZuInfinitive,
    VerbImperative,
    VerbPast,
    Adjective,           // base form; in German also the predicative and adverbial use
    AdjectiveInflected,  // German attributive forms
    AdjectiveGraded,     // comparative and superlative
    Adverb,
    Pronoun,
    Determiner,
    Preposition,
    Conjunction,
    Subordinator,
    Particle,
    Number,
    Interjection,
    Auxiliary,
    Modal,
    VerbParticle,
    Possessive,
    Wh,
    Foreign,
    ClosedClass,  // the entry comes from our closed-class lists
    PronominalAdverb,
    Postposition,
    Negation,
    Infinitive,  // English "to"
    None = 0xff,
};

using LexMask = uint32_t;

constexpr LexMask lexBit(LexClass c)
{
    return c == LexClass::None ? 0u : (LexMask(1) << unsigned(c));
}

template <typename... Classes>
constexpr LexMask lexBits(Classes... classes)
{
    return (lexBit(classes) | ...);
}

constexpr LexMask kVerbMask = lexBits(
    LexClass::VerbFinite, LexClass::VerbInfinitive, LexClass::VerbPastParticiple, LexClass::VerbPresentParticiple,
    LexClass::VerbZuInfinitive, LexClass::VerbImperative, LexClass::VerbPast, LexClass::Auxiliary, LexClass::Modal);
constexpr LexMask kNounMask = lexBits(LexClass::Noun, LexClass::ProperNoun);
constexpr LexMask kAdjectiveMask =
    lexBits(LexClass::Adjective, LexClass::AdjectiveInflected, LexClass::AdjectiveGraded);

// What the lexicon knows of one word form: every class it can have, and up to four of them in
// order of likelihood (LexClass::None fills the rest).
struct LexEntry {
    LexMask mask = 0;
    LexClass ranked[4] = {LexClass::None, LexClass::None, LexClass::None, LexClass::None};

    bool found() const { return mask != 0; }
    bool has(LexClass c) const { return (mask & lexBit(c)) != 0; }
    bool hasAny(LexMask bits) const { return (mask & bits) != 0; }
    bool isClosed() const { return has(LexClass::ClosedClass); }
    LexClass first() const { return ranked[0]; }
};

}  // namespace platform
