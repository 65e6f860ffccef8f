#include "platform/text/grapheme_bound.hpp"

#include <QTextBoundaryFinder>
#include <gtest/gtest.h>

using platform::GraphemeBound;

namespace {

const QString kAccent = QStringLiteral("\u0301");
// A combining mark outside the basic plane: two code units each.
const QString kWideMark = QString::fromUcs4(U"\U0001D167");
// A family of four, each with a skin tone, joined: 15 code points.
const QString kFamily = QString::fromUcs4(U"\U0001F468\U0001F3FD\u200D\U0001F469\U0001F3FD\u200D\U0001F467\U0001F3FD"
                                          U"\u200D\U0001F466\U0001F3FD");
// The flag of a region, by tags: 7 code points.
const QString kTagFlag = QString::fromUcs4(U"\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F");
const QString kThumb = QString::fromUcs4(U"\U0001F44D");

qsizetype code_points(QStringView text)
{
    return text.toUcs4().size();
}

// The most code points one cluster of `text` holds, as Qt's own grapheme finder sees clusters.
qsizetype longest_cluster(const QString &text)
{
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    qsizetype longest = 0;
    for (qsizetype start = 0, end = clusters.toNextBoundary(); end >= 0; start = end, end = clusters.toNextBoundary())
        longest = std::max(longest, code_points(QStringView(text).sliced(start, end - start)));
    return longest;
}

}  // namespace

// What goes in keeps the first code points of each cluster up to the bound, with those the text
// around the place adds to it; real text, however many clusters it holds at the bound, is kept whole.
TEST(GraphemeBound, EachClusterKeepsItsFirstCodePointsUpToTheBound)
{
    constexpr int BOUND = GraphemeBound::kMaxCodePoints;
    struct Case {
        const char *name;
        QString before, inserted, after;
        QString kept;
    };
    const QString full = u'a' + kAccent.repeated(BOUND - 1);
    const Case cases[] = {
        {"a letter with 500,000 accents", "", u'a' + kAccent.repeated(500000), "", full},
        {"the same length in letters at the bound", "", full.repeated(500000 / BOUND), "",
         full.repeated(500000 / BOUND)},
        {"joined emoji, flags by tags, words", "Wort ", kFamily + kTagFlag + QStringLiteral(" Ende"), "",
         kFamily + kTagFlag + QStringLiteral(" Ende")},
        {"wide marks on a letter", "", u'b' + kWideMark.repeated(40), "", u'b' + kWideMark.repeated(BOUND - 1)},
        {"a syllable of 40 leading consonants", "", QString(40, QChar(0x1100)), "", QString(BOUND, QChar(0x1100))},
        {"accents onto a letter with 20", u'a' + kAccent.repeated(20), kAccent.repeated(20), "",
         kAccent.repeated(BOUND - 21)},
        {"an accent onto a full cluster", full, kAccent, "", ""},
        {"an accent after a full cluster and a space", full + u' ', kAccent, "", kAccent},
        {"letters before 40 accents", "", QStringLiteral("xb"), kAccent.repeated(40), "xb"},
        {"accents before 40 accents at a paragraph's start", QStringLiteral("\u2029"), kAccent.repeated(2),
         kAccent.repeated(40), ""},
        {"accents between a letter's marks", u'a' + kAccent.repeated(10), kAccent.repeated(30), kAccent.repeated(10),
         kAccent.repeated(BOUND - 21)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString kept = GraphemeBound::bounded(c.inserted, c.before, c.after);
        EXPECT_TRUE(kept == c.kept) << kept.size() << " code units kept of " << c.inserted.size();
    }
}

// A cut cluster never takes in what follows it (a joiner kept at the cut would join the next emoji
// to it, a sign that stands before its letter the next letter), and what follows is kept.
TEST(GraphemeBound, ACutClusterTakesInNothingThatFollowsIt)
{
    const QString joined = kThumb + (QStringLiteral("\u200D") + kThumb).repeated(20);
    const QString cut = kThumb + (QStringLiteral("\u200D") + kThumb).repeated(15);  // 31 code points
    struct Case {
        const char *name;
        QString text;
        QString kept;
    };
    const Case cases[] = {
        {"joined emoji, an emoji, joined emoji", joined + kThumb + joined, cut + kThumb + cut},
        {"40 signs before a letter, and a word", QString(40, QChar(0x0600)) + QStringLiteral("a b"), " b"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString kept = GraphemeBound::bounded(c.text);
        EXPECT_TRUE(kept == c.kept) << code_points(kept) << " code points kept";
        EXPECT_LE(longest_cluster(kept), GraphemeBound::kMaxCodePoints);
    }
}
