#pragma once
// The words of a text as every command that makes gaps cuts them (platform::WordEdges): the n-th
// word test and the C-test count them and gap their parts, the selection's gap and the gap at the
// caret take whole words, and the word-class search widens what the tagger found to its word.
//
// A gap takes a word without the sentence's punctuation at its edges, which stays on the sheet:
// "centre." gives the gap "centre" and keeps its full stop behind it, "Test. Er" the gap "Test".
// What belongs to the word stays in: a hyphen ("well-known", "Ein-"), a percent sign ("5,5 %"), the
// full stop of an abbreviation in its place ("U.S.", "z. B.", "Mr.", "Art. 5"), an apostrophe
// ("don't", "students'", "'tis"), unless the apostrophe is one of a pair of single quotes around
// the word ("'word'", "‘word’"). A word of punctuation alone has nothing for a gap.
//
// An object made for one text knows the text's language (platform::LinguisticTagger::languageOf),
// chosen the first time a word needs it.

#include "platform/text/word_edges.hpp"

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

class LXWordEdges {
public:
    using Part = platform::WordEdges::Span;
    using Word = platform::WordEdges::Word;

    // The part of `word` a gap may take, the word taken alone; empty when the word is punctuation
    // alone. `language` ("de", "en") adds the abbreviations it knows ("Mr.", "usw.") to the
    // initials any language has.
    static Part gap_part(QStringView word, const QString &language = {});

    // The edges of the words of `text`, in its language.
    explicit LXWordEdges(const QString &text);

    // Every word of the text, in text order, each part as gap_part has it.
    const QList<Word> &words() const;
    // The word whose extent holds `position`; an empty one at a blank.
    Word word_at(qsizetype position) const;
    // The part of the stretch [start, end) of the text a gap takes: from the start of its first
    // word's part to the end of its last word's, each cut to the stretch; white space and words of
    // punctuation alone at either end stay outside. Empty when it holds no word with a part.
    Part stretch_part(qsizetype start, qsizetype end) const;
    // [start, end) grown at either end to the end of the word's part it lies in, where no letter
    // or digit is left between: "Mr" takes its full stop, "students" its apostrophe, "5,5" its
    // percent sign, but "Haus" of "Haus/Hof" stays as it is.
    Part grown_to_word(qsizetype start, qsizetype end) const;
    // Whether the word is written as more than one run of characters ("z. B.", "5,5 %").
    bool spans_blank(const Word &word) const;

    // The language of the text, chosen on the first call.
    QString language() const;
    const QString &text() const { return text_; }

private:
    Word with_gap_part(Word word) const;

    QString text_;
    mutable std::optional<QString> language_;
    mutable std::optional<QList<Word>> words_;
};
