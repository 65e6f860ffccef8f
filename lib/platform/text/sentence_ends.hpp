#pragma once
// Where a sentence ends: the one rule behind the sentences the tagger and the C-test find, and
// behind the words a word bank and a hint list take as a sentence's first.
//
// A full stop that is no word's (WordEdges::fullStopBelongsToWord) ends its sentence. One that is
// a word's (an abbreviation's, an initial's, an ordinal number's) ends it too where the text goes
// on as a new sentence does: with a capitalised word that has its capital only for beginning a
// sentence, as the language's lexicon reads it: no name, and in German no noun ("The", "In",
// "Examples"; "Die", "Er", "Auch"). So "documentation, etc. Examples are" and "usw. Die Kinder" end
// after the abbreviation, which keeps its full stop, while "U.S. Army", "Dr. Smith", "J. R. R.
// Tolkien", "z. B. Berlin" and "am 3. Mai" go on. A German noun after "usw." cannot be told from
// one that goes on the sentence and is taken to go on. Without a lexicon of the language no such
// word is known, and a word's full stop ends nothing.
//
// A number with a full stop at a sentence's start numbers it ("1. Die Kinder spielen."), and a
// question or exclamation mark (or a full stop) behind which a quotation or a bracket closes goes
// on before a lower-case word: "„Kommst du?“, fragte er", "(mit Personal!) und gute". Without
// such a mark a lower-case word begins a new sentence, as in much written on the web ("where did
// you grow up? i …").

#include <QString>
#include <QStringView>

namespace platform::SentenceEnds {

// Whether a sentence ends at the full stop at `dot` of `text` in `language` ("de", "en"). Any
// other character at `dot` that ends a sentence (a full stop of another script) ends it.
bool endsAtFullStop(QStringView text, qsizetype dot, const QString &language);

// Whether a sentence ends at the mark at `mark` of `text` (a full stop, "?", "!"; closing marks
// may follow it): as endsAtFullStop() for a full stop, and unless a lower-case word goes on after
// a closing mark.
bool endsAtMark(QStringView text, qsizetype mark, const QString &language);

// Whether the capitalised word at `start` of `text` is written so only where it begins a sentence.
bool beginsSentenceOnly(QStringView text, qsizetype start, const QString &language);

}  // namespace platform::SentenceEnds
