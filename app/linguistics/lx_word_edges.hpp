#pragma once
// Which part of a word (a run of characters between white space, as the n-th word test and the
// C-test count them) a gap may take: the word without the sentence's punctuation at its edges.
// The comma, the full stop, the quotation marks and brackets around a word belong to the
// sentence, and a gap that swallowed them would leave the sheet without them: "centre." gives
// the gap "centre" and keeps its full stop behind it.
//
// The edges are those a word bank and a hint leave off (platform::WordEdges), so a gap the tests
// make holds what the bank lists: a hyphen ("well-known", "Ein-"), a percent sign, the dots of an
// abbreviation ("U.S.", "z.B.", and in its language "Mr.", "usw."), an apostrophe ("don't",
// "students'", "'tis") stay in the word, unless the apostrophe is one of a pair of single quotes
// around it ("'word'", "‘word’").
//
// Every command that makes gaps asks here: the n-th word test and the C-test for each word they
// choose, the selection's gap for the ends of the selection, and the word-class search for the
// full stop behind a word the tagger found ("Mr" of "Mr."). An object made for one text knows the
// text's language (platform::LinguisticTagger::languageOf), chosen the first time a word's full
// stop asks for it: only an abbreviation needs it, and most words end in none.

#include "platform/text/word_edges.hpp"

#include <QString>
#include <QStringView>
#include <optional>

class LXWordEdges {
public:
    using Part = platform::WordEdges::Span;

    // The part of `word` a gap may take; empty when the word is punctuation alone. `language`
    // ("de", "en") adds the abbreviations it knows ("Mr.", "usw.") to those any language has.
    static Part gap_part(QStringView word, const QString &language = {});
    // The part of `stretch` (words and the white space between them, as a selection holds them) a
    // gap may take: from the start of its first word's part to the end of its last word's part;
    // white space and words of punctuation alone at either end stay outside. Empty when it holds
    // no word with a part.
    static Part stretch_part(QStringView stretch, const QString &language = {});

    // The edges of the words of `text`, in its language.
    explicit LXWordEdges(const QString &text);

    Part gap_part_of(QStringView word) const;
    Part stretch_part_of(QStringView stretch) const;
    // Where a gap over text()[start, end) ends so that an abbreviation stays whole: behind the
    // full stop that follows `end` when the word ending there is an abbreviation with it ("Mr"
    // before ".", "z.B" before "."); else `end`.
    qsizetype end_keeping_abbreviation(qsizetype start, qsizetype end) const;
    // The language of the text, chosen on the first call.
    QString language() const;
    const QString &text() const { return text_; }

private:
    // The language a word needs: only one holding a full stop may end in an abbreviation.
    QString language_for(QStringView word) const;

    QString text_;
    mutable std::optional<QString> language_;
};
