// The gaps found in one pass are those the gap pattern finds, on short texts built at random from
// markers, line ends, pairs and halves of surrogate pairs, and letters.

#include "text_processor/lx_gap_syntax.hpp"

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
