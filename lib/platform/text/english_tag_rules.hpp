#pragma once
// Word classes of English sentences. The lexicon lists each form's readings, the likeliest first;
// the rules pick one from the neighbours, left to right: what follows an article, a possessive or
// an adjective is a noun, what follows "to", a modal or a subject pronoun is a verb, a particle
// after a verb belongs to it, and so on. A word with an apostrophe takes the class of its first
// part ("don't" a verb, "it's" a pronoun, "John's" a noun). Unknown words are classed by suffix.

#include "platform/text/tag_rules.hpp"

namespace platform {

class EnglishTagRules : public TagRules {
public:
    using TagRules::TagRules;
    void tagSentence(QList<WordToken> &words) const override;

protected:
    void lookUpWord(WordToken &word) const override;

private:
    LexEntry guessUnknown(const QString &lower) const;
    LexEntry lookUpElongated(const QString &lower) const;
    LexEntry readingOf(const WordToken &word) const;
    bool readsAsLowerCase(const WordToken &word) const;
    LexEntry computeReading(const WordToken &word) const;
    bool computeReadsLower(const WordToken &word) const;

    LexClass decide(const QList<WordToken> &words, int i) const;
    LexClass decideCapitalised(const QList<WordToken> &words, int i) const;
    LexClass decideClosed(const QList<WordToken> &words, int i, const LexEntry &reading) const;
    LexClass decideOpen(const QList<WordToken> &words, int i, const LexEntry &reading) const;
    LexClass decideParticle(const QList<WordToken> &words, int i, const LexEntry &reading) const;

    bool startsNounPhrase(const QList<WordToken> &words, int i) const;
    bool isNominal(LexClass c) const;
};

}  // namespace platform
