#pragma once
// Word classes of English sentences. The lexicon lists each form's readings, the likeliest first.
// Function words are settled by small named rules of their own, tried in a fixed order ("that" as
// pronoun, determiner or subordinator; "there" as pronoun before "be"; particles after verbs). Each
// open-class word scores its readings with a table of named scoring rules:
// the lexicon's rank, plus what the neighbours make likely (after an article, a possessive or an
// adjective a noun or an adjective; after "to", a modal or a subject pronoun a verb; after "be" a
// participle or an adjective; before a noun an adjective), and the best score wins. A word with an
// apostrophe takes the class of its first part ("don't" a verb, "it's" a pronoun, "John's" a
// noun). Capitalised words inside a sentence are names unless they are adjectives at heart ("New
// York", "Iraqi forces"). Unknown words are classed by suffix; stretched spellings ("sooo") and
// capitals for emphasis are read as the plain word.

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
    LexEntry computeReading(const WordToken &word) const;
    bool computeReadsLower(const WordToken &word) const;

    LexClass decide(const QList<WordToken> &words, int i) const;
    LexClass decideCapitalised(const QList<WordToken> &words, int i) const;
    LexClass decideClosed(const QList<WordToken> &words, int i, const LexEntry &reading) const;
    LexClass decideOpen(const QList<WordToken> &words, int i, const LexEntry &reading) const;
};

}  // namespace platform
