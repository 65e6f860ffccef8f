#pragma once
// Word classes of German sentences. Nouns are capitalised, so a capital inside a sentence marks a
// noun (or the polite "Sie"); at the start of a sentence the lexicon and the next word decide. The
// rest is the lexicon's readings of the lower-case form, narrowed by the neighbours:
//  - "der", "die", "das" are articles before a noun phrase (also an extended one: "der zum Januar
//    geplanten Union"), else pronouns; quantifiers and demonstratives are determiners throughout;
//  - a participle is a verb unless a degree word makes it an adjective ("sehr bekannt");
//  - a clause without a finite verb takes the word that can be one ("weil es hier gefällt");
//  - a word ending the clause that with its verb makes a separable verb is that verb's particle
//    ("stellt ... fest");
//  - adverbially used adjectives stay adjectives ("schnell laufen"), true adverbs come from our
//    closed-class list or from their endings ("-weise", "-mals");
//  - an unknown word is classed by its endings, by comparison or inflection of a known adjective,
//    or by the known word it ends with.

#include "platform/text/tag_rules.hpp"

namespace platform {

class GermanTagRules : public TagRules {
public:
    using TagRules::TagRules;
    void tagSentence(QList<WordToken> &words) const override;

protected:
    void lookUpWord(WordToken &word) const override;

private:
    LexEntry guessUnknown(const QString &lower) const;
    LexEntry guessInflectedAdjective(const QString &lower) const;
    LexEntry guessCompound(const QString &lower) const;
    LexEntry guessBySuffix(const QString &lower) const;
    LexEntry guessByAdjectiveSuffix(const QString &lower) const;
    LexEntry guessByForm(const QString &lower) const;
    LexEntry computeReading(const WordToken &word) const;
    bool computeReadsLower(const WordToken &word) const;

    LexClass decide(const QList<WordToken> &words, int i) const;
    LexClass decideCapitalised(const QList<WordToken> &words, int i) const;
    LexClass decideClosed(const QList<WordToken> &words, int i, const LexEntry &reading) const;
    LexClass decideOpen(const QList<WordToken> &words, int i, const LexEntry &reading) const;
    LexClass decideArticleLike(const QList<WordToken> &words, int i, const LexEntry &reading) const;
    LexClass decideZu(const QList<WordToken> &words, int i) const;

    LexClass decideAdverbOrAdjective(const QList<WordToken> &words, int i, const LexEntry &reading) const;

    void markSeparableParticles(QList<WordToken> &words) const;
    void markFiniteVerbs(QList<WordToken> &words) const;

    bool hasTenseAuxiliary(const QList<WordToken> &words, int i) const;
    bool startsClause(const WordToken &word) const;
    bool isName(const WordToken &word) const;

    bool startsNounPhrase(const QList<WordToken> &words, int i) const;
    bool startsExtendedAttribute(const QList<WordToken> &words, int i) const;
    bool precedesNoun(const QList<WordToken> &words, int i) const;
    bool isNounLike(const WordToken &word) const;
};

}  // namespace platform
