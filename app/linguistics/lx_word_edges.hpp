#pragma once
// Which part of a word (a run of characters between white space, as the n-th word test and the
// C-test count them) a gap may take: the word without the sentence's punctuation at its edges.
// The comma, the full stop, the quotation marks and brackets around a word belong to the
// sentence, and a gap that swallowed them would leave the sheet without them: "centre." gives
// the gap "centre" and keeps its full stop behind it.
//
// The edges are those a word bank and a hint leave off (platform::WordEdges), so a gap the tests
// make holds what the bank lists: a hyphen ("well-known", "Ein-"), a percent sign, the dots of an
// abbreviation ("U.S.", "z.B."), an apostrophe ("don't", "students'", "'tis") stay in the word,
// unless the apostrophe is one of a pair of single quotes around it ("'word'", "‘word’").

#include "platform/text/word_edges.hpp"

#include <QString>
#include <QStringView>

class LXWordEdges {
public:
    using Part = platform::WordEdges::Span;

    // The part of `word` a gap may take; empty when the word is punctuation alone. `language`
    // ("de", "en") adds the abbreviations it knows ("Mr.", "usw.") to those any language has.
    static Part gap_part(QStringView word, const QString &language = {});
};
