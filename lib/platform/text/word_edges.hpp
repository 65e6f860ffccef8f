#pragma once
// The punctuation at the edges of a word that belongs to the sentence around it rather than to
// the word: what a list of words taken out of their sentences (a word bank, a hint) leaves off.
//
// Left off at either edge: commas, colons, semicolons, the marks that end a sentence, quotation
// marks, brackets and dashes. Kept as part of the word: an apostrophe that begins or ends it
// ("'s", "Hans'") unless it is one of a pair of quotes around the word, a hyphen that joins it to
// a word left out ("Ein-" of "Ein- und Ausgang"), the full stop of an abbreviation ("Mr.", "U.S.",
// "z. B.", "usw."), and the signs that belong to what they stand by ("5.5%", "§", "#", "&", "*").
// Punctuation inside a word ("don't", "well-known", "5.5") is never touched.
//
// An abbreviation is one that ICU's sentence-break suppressions of the language list (as a whole
// word: ICU's filtered iterator also takes the end of a longer word for one), one of the sentence
// rules' own list (TextTokenizer::isAbbreviation, for those ICU's data lacks: "usw.", "e.g."), or
// letters each followed by a full stop ("e.g.", "U.S.A.", "z.B."), a lone letter among them ("J.").

#include <QString>
#include <QStringView>

namespace platform::WordEdges {

// A part of a word, in UTF-16 offsets into it.
struct Span {
    qsizetype start = 0;
    qsizetype end = 0;
    bool empty() const { return start >= end; }
    friend bool operator==(const Span &, const Span &) = default;
};

// The part of `word` (no white space in it) that leaving off that punctuation leaves.
Span wordPart(QStringView word, const QString &language);

// `text` with that punctuation left off the edges of each of its words (runs of characters
// between white space); the white space is kept as it is. `language` ("de", "en") decides which
// abbreviations are known.
QString trimmed(const QString &text, const QString &language);

// Whether the full stop that ends `text` is an abbreviation's ("Mr." and "z. B." are, "house."
// is not); the words before the last may take part ("z. B.").
bool endsWithAbbreviation(QStringView text, const QString &language);

}  // namespace platform::WordEdges
