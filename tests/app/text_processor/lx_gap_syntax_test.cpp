// The gaps found in one pass are those the gap pattern finds, on the shared table of cases and on
// short texts built at random from markers, line ends, pairs and halves of surrogate pairs, and
// letters.

#include "text_processor/lx_gap_syntax.hpp"

#include "gap_rule_cases.hpp"
#include "platform/text/icu_text.hpp"

#include <gtest/gtest.h>

#include <random>

namespace {

QList<LXGapSyntax::Span> pattern_spans(const QString &text)
{
    QList<LXGapSyntax::Span> spans;
    LXGapSyntax::gap_regex().forEachMatch(text, [&spans](const platform::text::RegexMatchRef &match) {
        spans.append({match.start(), match.end()});
    });
    return spans;
}

QString describe(const QList<LXGapSyntax::Span> &spans)
{
    QString text;
    for (const LXGapSyntax::Span &span : spans)
        text += QStringLiteral("[%1,%2) ").arg(span.start).arg(span.end);
    return text;
}

}  // namespace

TEST(LXGapSyntax, GapSpansAreThoseOfThePattern)
{
    const QString high_half(QChar(0xD83D));
    const QString low_half(QChar(0xDE00));
    const QStringList pieces = {"_", "_", "__", "a", " ", "\n", "\r\n", "😀", high_half, low_half, "/", "ä", "\u2028"};
    std::mt19937 random(7);
    for (int i = 0; i < 20000; ++i) {
        QString text;
        const int length = int(random() % 14);
        for (int j = 0; j < length; ++j)
            text += pieces[qsizetype(random() % pieces.size())];
        ASSERT_EQ(describe(LXGapSyntax::gap_spans(text)), describe(pattern_spans(text))) << text.toStdString();
    }
}

// An edit that the rule says leaves the pairs alone only shifts the gaps behind it; the rule
// answers before the edit, from the old text and what comes in, as the editor asks it.
TEST(LXGapSyntax, AnEditThatMayNotRepairOnlyShiftsTheGaps)
{
    const QStringList pieces = {"_", "_", "__", "a", "bc", " ", "\n"};
    std::mt19937 random(11);
    int kept = 0;
    for (int i = 0; i < 20000; ++i) {
        auto draw = [&](int most) {
            QString text;
            for (int j = int(random() % std::uint32_t(most + 1)); j > 0; --j)
                text += pieces[qsizetype(random() % pieces.size())];
            return text;
        };
        const QString before = draw(10);
        const qsizetype from = qsizetype(random() % std::uint32_t(before.size() + 1));
        const qsizetype old_end = from + qsizetype(random() % std::uint32_t(before.size() - from + 1));
        const QString inserted = draw(2);
        const QString after = QString(before).replace(from, old_end - from, inserted);
        if (LXGapSyntax::edit_may_repair(before, from, old_end, inserted))
            continue;
        ++kept;
        std::vector<std::pair<qsizetype, qsizetype>> shifted, now;
        const qsizetype shift = inserted.size() - (old_end - from);
        for (const LXGapSyntax::Span &span : LXGapSyntax::gap_spans(before))
            shifted.emplace_back(span.start < from ? span.start : span.start + shift,
                                 span.end <= from ? span.end : span.end + shift);
        for (const LXGapSyntax::Span &span : LXGapSyntax::gap_spans(after))
            now.emplace_back(span.start, span.end);
        ASSERT_EQ(now, shifted) << before.toStdString() << " [" << from << ", " << old_end << ") <- "
                                << inserted.toStdString();
    }
    EXPECT_GT(kept, 5000);  // the draw reaches the edits the rule lets pass
}

// Every row of the shared table: the spans, the count, the gap pattern itself, and the rule's form
// over marker positions (what the editor's side table pairs with), marker by marker.
TEST(LXGapSyntax, PairsEveryRowOfTheGapRuleTable)
{
    for (const GapRuleCase &c : gap_rule_cases()) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<qsizetype, qsizetype>> spans, pattern, by_markers;
        for (const LXGapSyntax::Span &span : LXGapSyntax::gap_spans(c.text))
            spans.emplace_back(span.start, span.end);
        for (const LXGapSyntax::Span &span : pattern_spans(c.text))
            pattern.emplace_back(span.start, span.end);
        std::vector<qsizetype> markers;
        for (qsizetype i = 0; i < c.text.size(); ++i)
            if (c.text[i] == LXGapSyntax::GAP_MARKER.front())
                markers.push_back(i);
        const auto position = [&markers](qsizetype i) { return markers[std::size_t(i)]; };
        for (qsizetype open = 0, close;
             (close = LXGapSyntax::closing_marker(open, qsizetype(markers.size()), position)) >= 0; open = close + 1)
            by_markers.emplace_back(markers[std::size_t(open)], markers[std::size_t(close)] + 1);
        EXPECT_EQ(spans, c.gaps);
        EXPECT_EQ(pattern, c.gaps);
        EXPECT_EQ(by_markers, c.gaps);
        EXPECT_EQ(LXGapSyntax::gap_count(c.text), qsizetype(c.gaps.size()));
    }
}
