// What of a word a gap of the n-th word test or the C-test may take: the sentence's punctuation at
// its edges stays outside, what belongs to the word stays in.

#include "linguistics/lx_word_edges.hpp"

#include <QString>
#include <gtest/gtest.h>

namespace {

// The word with markers around the part a gap may take ("" when it may take none).
QString marked(const QString &word)
{
    const LXWordEdges::Part part = LXWordEdges::gap_part(word);
    if (part.empty())
        return word;
    return word.first(part.start) + u'_' + word.sliced(part.start, part.end - part.start) + u'_' +
           word.sliced(part.end);
}

}  // namespace

TEST(LXWordEdges, LeavesTheSentencesPunctuationOutsideAndTheWordsOwnInside)
{
    struct Case {
        const char *word;
        const char *expected;
    };
    const Case cases[] = {
        {"centre", "_centre_"},
        // The sentence's: terminal punctuation, brackets, quotation marks, dashes, "…", "¿".
        {"centre.", "_centre_."},
        {"ansah,", "_ansah_,"},
        {"Wort?!", "_Wort_?!"},
        {"(Wort);", "(_Wort_);"},
        {"„Haus,“", "„_Haus_,“"},
        {"«Ça»,", "«_Ça_»,"},
        {"\"word\"", "\"_word_\""},
        {"‚doppelt‘", "‚_doppelt_‘"},
        {"‘word’.", "‘_word_’."},
        {"'word'", "'_word_'"},
        {"word—", "_word_—"},
        {"word…", "_word_…"},
        {"word...", "_word_..."},
        {"¿Qué?", "¿_Qué_?"},
        {"終わり。", "_終わり_。"},
        // The word's own: apostrophes, hyphens, inner punctuation, symbols, an abbreviation's dots.
        {"don't.", "_don't_."},
        {"geht’s", "_geht’s_"},
        {"students'", "_students'_"},
        {"'tis", "_'tis_"},
        {"well-known,", "_well-known_,"},
        {"Ein-", "_Ein-_"},
        {"5.5%.", "_5.5%_."},
        {"U.S.", "_U.S._"},
        {"z.B.,", "_z.B._,"},
        {"$100", "_$100_"},
        {"\U0001D504\U0001D505.", "_\U0001D504\U0001D505_."},
        // Punctuation alone leaves nothing to gap.
        {"—", "—"},
        {"...", "..."},
        {"-", "-"},
        {"''", "''"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(marked(QString::fromUtf8(c.word)), QString::fromUtf8(c.expected)) << c.word;
}

// The abbreviations only a language knows keep their full stop in the gap when the language is
// given; the initials any language has keep it always.
TEST(LXWordEdges, KnowsTheAbbreviationsOfTheGivenLanguage)
{
    EXPECT_EQ(LXWordEdges::gap_part(u"Mr.", QStringLiteral("en")), LXWordEdges::Part(0, 3));
    EXPECT_EQ(LXWordEdges::gap_part(u"usw.,", QStringLiteral("de")), LXWordEdges::Part(0, 4));
    EXPECT_EQ(LXWordEdges::gap_part(u"Mr."), LXWordEdges::Part(0, 2));
    EXPECT_EQ(LXWordEdges::gap_part(u"e.g.,"), LXWordEdges::Part(0, 4));
}
