#pragma once
// Scores the linguistic tagger against sentences tagged by hand in CoNLL-U files, for the five
// word classes that gaps are made of. Noun = NOUN or PROPN, Verb = VERB or AUX, Adjective = ADJ,
// Adverb = ADV, Pronoun = PRON; every other UPOS is "other"; punctuation is not scored.
//
// A file that marks its documents ("# newdoc") is tagged a document at a time, its sentences joined
// by blanks and its paragraphs by line breaks, as the program would tag a text; a file that does
// not is tagged a sentence at a time. The tagger's tokens and the file's tokens are
// aligned by their character spans: tokens that overlap form one unit (a file's multi-word token
// such as "im" = "in dem", or the tagger's "don't" against the file's "do" + "n't", or its
// "well-known" against "well" "-" "known"). A unit's gold class is that of its syntactic head
// among the file's tokens (for a multi-word token, its first part with one of the five classes);
// its predicted class is that of the tagger's first token in it with one of the five classes.
//
// With treebankTokens every token of the file's own tokenisation is scored instead (a multi-word
// token as its surface, with the class of its first part that has one of the five classes): it is
// right only where the tagger has a token of exactly the same span and class. A file's token that
// the tagger splits or joins otherwise is missed, and each such token of the tagger's (a joined
// name, a hyphenated word the file splits) counts against its class; the report counts those
// tokens by what makes them differ (a name, an apostrophe, a hyphen, digits, an address, a period).

#include "ud_corpus.hpp"

#include <QList>
#include <QMap>
#include <QString>
#include <array>

namespace kestro::tools {

class TaggerEvaluation {
public:
    enum Class { Noun, Verb, Adjective, Adverb, Pronoun, Other, ClassCount };
    // In the confusion table: no token of that span on that side (treebank tokens only).
    static constexpr int kNoToken = ClassCount;
    // Why a file's token has no tagger token of the same span.
    enum Mismatch { JoinedName, Apostrophe, Hyphen, Digits, Address, Period, OtherMismatch, MismatchCount };
    enum class Part { All, FirstHalf, SecondHalf };

    struct Options {
        Part part = Part::All;
        QString language;              // empty: the tagger chooses per sentence
        int errorsToShow = 0;          // print this many mistakes, and the most frequent wrong words
        bool sentenceAtATime = false;  // tag every sentence on its own, even within a document
        bool treebankTokens = false;   // score the file's tokens, each matched by its exact span
        bool joinNames = true;         // names of several words are one token, as the program has them
    };

    struct Counts {
        std::array<std::array<int, ClassCount + 1>, ClassCount + 1> confusion{};  // [gold][predicted]
        // The file's tokens the tagger splits or joins otherwise, by kind: all, and those of the
        // five classes.
        std::array<int, MismatchCount> mismatched{};
        std::array<int, MismatchCount> mismatchedOfFive{};
        int sentences = 0;
        int unaligned = 0;        // sentences whose tokens could not be found in their text
        int languageMatches = 0;  // sentences tagged in the file's language
        qint64 characters = 0;
        double seconds = 0;
    };

    struct Span;

    explicit TaggerEvaluation(Options options) : options_(options) {}

    // Scores one file; false (and a message on standard error) when it cannot be read.
    bool evaluateFile(const QString &path);
    // Scores the units, tagged as the program would tag them.
    void evaluateUnits(const QList<GoldUnit> &units, const QString &expectedLanguage);
    // Adds another evaluation's counts to these.
    void add(const Counts &counts);
    const Counts &counts() const { return counts_; }
    void printReport(const QString &title) const;

    static QString className(Class c);
    static Class classOfUpos(const QString &upos);
    // Precision, recall and F1 of one class.
    static std::array<double, 3> scores(const Counts &counts, Class c);

private:
    void evaluateUnit(const GoldUnit &unit, const QString &expectedLanguage);
    void scoreSentence(const GoldSentence &sentence, QList<Span> spans);
    void scoreTreebankTokens(const GoldSentence &sentence, const QList<Span> &predicted);
    static Mismatch mismatchOf(const QString &text, platform::TextRange gold, const QList<Span> &predicted);
    void noteError(const QString &word, Class gold, Class predicted, const QString &text);

    Options options_;
    Counts counts_;
    int errorsShown_ = 0;
    QMap<QString, int> frequentErrors_;
};

}  // namespace kestro::tools
