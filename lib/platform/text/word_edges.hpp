#pragma once
// Where a word of a text ends: the one rule behind every gap made of a word (by hand, every n-th
// word, the C-test, every word of a class), behind the words a word bank and a hint list show,
// and behind the sentence ends the tagger sees.
//
// A word is a run of characters between white space, without the punctuation at its edges that
// belongs to the sentence: commas, colons, semicolons, the marks that end a sentence, quotation
// marks (also written as two signs, "``" and "''"), brackets and dashes, angle brackets around an
// address ("<anna@example.com>") and asterisks around a stressed word ("*really*"). Kept as part
// of the word: an apostrophe that begins or ends it ("'s", "'tis", "students'") unless it is one
// of a pair of quotes around it or around several words ("'A Tale of Two Cities'": the next
// single quote at a word's edge within the sentence closes what one at a word's start opened), a
// hyphen that joins it to a word left out ("Ein-" of "Ein- und Ausgang"), and the signs that
// belong to what they stand by ("5.5%", "R&D", "#1"). Punctuation inside a word ("don't",
// "well-known", "5.5", "https://example.com/a-b") is never touched. Two runs make one word where a
// reader reads one: a spaced abbreviation ("z. B.", "d. h.") and a number with its percent sign
// ("5,5 %"). A word holds a letter or a digit (isWord); a sign alone ("&", "§") is none.
//
// A full stop belongs to the word before it when that word is an abbreviation in its place, judged
// from the word and from what follows (fullStopBelongsToWord):
//  - always for initialisms ("U.S.", "z.B.", "Ph.D."), spaced abbreviations, titles before a name
//    ("Dr.", "Mr.") and abbreviations that are no word ("usw.", "Nr.", "Inc."; Abbreviations);
//  - for an abbreviation that is a word as well ("Art.", "No.", a title written in lower case:
//    "st.") or that only ICU's list holds ("Test.", "Joe.", "Go."), and for a letter that is a word
//    ("I.", "a."), only where the text goes on as after an abbreviation: a lower-case word, a
//    number, a comma, semicolon or bracket ("Art. 5"). Before a capitalised word, a closing
//    quotation mark or a paragraph's end, the sentence ends ("einen Test. Er", "so did I."),
//    unless a letter stands between two names ("John I. Smith");
//  - for a short word the language does not know, before a number or a mark ("tel. 555", "Ont.;");
//  - for any other single letter, an initial ("by J. R. R. Tolkien", "Hans J. Müller");
//  - for a German ordinal number ("am 3. Oktober", "im 20. Jahrhundert", "Heinrich IV. starb");
//    before the word that begins the next sentence, known by the lexicon as a word written in
//    lower case that is no noun here ("ist 25. Die Kinder"), the full stop is the sentence's;
//  - for no other word: "Test." at a sentence's end is "Test" and the sentence's full stop.
// A word taken out of its text (a hint, a distractor the teacher typed) ends its paragraph.

#include <QList>
#include <QString>
#include <QStringView>

namespace platform::WordEdges {

// A part of a text, in UTF-16 offsets into it.
struct Span {
    qsizetype start = 0;
    qsizetype end = 0;
    bool empty() const { return start >= end; }
    bool contains(qsizetype position) const { return position >= start && position < end; }
    friend bool operator==(const Span &, const Span &) = default;
};

// A word of a text: the runs of characters between white space it takes up (two for "z. B." and
// "5,5 %"), and its part without the sentence's punctuation at the edges (empty when nothing is
// left: "–", "..."; a sign alone such as "%" is kept).
struct Word {
    Span extent;
    Span part;
    friend bool operator==(const Word &, const Word &) = default;
};

// The words of `text` in `language` ("de", "en": which abbreviations are known), in text order.
QList<Word> words(QStringView text, const QString &language);
// The word of `text` whose extent holds `position`; an empty word at `position` when white space
// is there.
Word wordAt(QStringView text, qsizetype position, const QString &language);

// Whether the full stop at `dot` of `text` belongs to the word before it (above).
bool fullStopBelongsToWord(QStringView text, qsizetype dot, const QString &language);

// Whether `part` (a word's part) is a word: it holds a letter or a digit. A sign alone ("&", "#",
// "§", "*") is none: no gap is made of it, and no word bank lists it.
bool isWord(QStringView part);

// The part of `word` (no white space in it), the word taken alone.
Span wordPart(QStringView word, const QString &language);

// `text` with the sentence's punctuation left off the edges of each of its words; the white space
// is kept as it is. `followedBy` is what follows the text where it stands (a gap's answer: the
// text after the gap), which tells an abbreviation's full stop at its end from a sentence's ("Art."
// before " 5", "Test." before " Er"); without it, the text ends its paragraph.
QString trimmed(const QString &text, const QString &language, const QString &followedBy = {});

// A word as two spellings of it are compared (a choice list's option and an answer, two words of
// a word bank): without the sentence's punctuation and full stops at its edges, every apostrophe
// written as U+0027, its case folded. "Mrs." and "Mrs", "doesn’t" and "doesn't", "„ja“" and "ja",
// "Wolf," and "wolf" compare equal; "students'" and "students" do not.
QString comparable(QStringView word);

}  // namespace platform::WordEdges
