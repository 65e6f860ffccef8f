#include "lx_gap_syntax.hpp"

#include "platform/text/icu_text.hpp"

platform::text::Regex LXGapSyntax::gap_regex()
{
    const QString pattern = QStringLiteral("\n    (?:") + GAP_MARKER + QStringLiteral(")\n    (.+?)\n    (?:") +
                            GAP_MARKER + QStringLiteral(")\n    ");
    return platform::text::Regex(pattern, platform::text::Regex::FreeSpacing | platform::text::Regex::DotAll);
}

// The marker is one code unit and no half of a surrogate pair, so "at least one character" after
// an opening marker is at least one code unit: the closing marker is the first one two units on.
// When an opening marker finds none, no later marker can either.
QList<LXGapSyntax::Span> LXGapSyntax::gap_spans(QStringView text)
{
    Q_ASSERT(GAP_MARKER.size() == 1);
    const QChar marker = GAP_MARKER.front();
    QList<Span> spans;
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = text.indexOf(marker, from);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(marker, open + 2);
        if (close < 0)
            break;
        spans.append({open, close + 1});
        from = close + 1;
    }
    return spans;
}
