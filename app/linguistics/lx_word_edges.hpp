#pragma once
// Which part of a word (a run of characters between white space, as the n-th word test and the
// C-test count them) a gap may take: the word without the sentence's punctuation at its edges.
// The comma, the full stop, the quotation marks and brackets around a word belong to the
// sentence, and a gap that swallowed them would leave the sheet without them: "centre." gives
// the gap "centre" and keeps its full stop behind it.
//
// Sentence punctuation: ICU's Terminal_Punctuation (". , ; : ! ?" and their forms in other
// scripts), quotation marks, opening and closing brackets and quotes, dashes that are no hyphen,
// the ellipsis and the inverted "¡" and "¿". What belongs to the word stays in it wherever it
// stands: a hyphen ("well-known", "Ein-"), a percent sign, the inner dots of an abbreviation
// with the dot behind them ("U.S.", "z.B."), and an apostrophe ("don't", "students'", "'tis"),
// unless it is one of a pair of single quotes around the word ("'word'", "‘word’").

#include <QStringView>

class LXWordEdges {
public:
    struct Part {
        qsizetype start = 0;  // UTF-16 offsets into the word
        qsizetype end = 0;
        bool empty() const { return start >= end; }
        friend bool operator==(const Part &, const Part &) = default;
    };

    // The part of `word` a gap may take; empty when the word is punctuation alone.
    static Part gap_part(QStringView word);

    // Whether `c` is sentence punctuation (apostrophes, which may be either, are not).
    static bool is_sentence_punctuation(char32_t c);
};
