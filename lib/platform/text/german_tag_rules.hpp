#pragma once
// Word classes of German sentences. Nouns are capitalised, so a capital inside a sentence marks a
// noun and the lexicon decides at the start of a sentence; the rest is the lexicon's readings of
// the lower-case form, narrowed by the neighbours: an article or pronoun by what follows it, a
// participle by the auxiliary of its clause, a separable particle by the verb it belongs to, and
// an unknown word by its endings or by the known word it ends with.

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
    LexEntry readingOf(const WordToken &word) const;
    bool readsAsLowerCase(const WordToken &word) const;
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

    static bool isAdjectiveClass(LexClass c);

    bool startsNounPhrase(const QList<WordToken> &words, int i) const;
    bool startsExtendedAttribute(const QList<WordToken> &words, int i) const;
    bool precedesNoun(const QList<WordToken> &words, int i) const;
    bool isNounLike(const WordToken &word) const;
};

}  // namespace platform
