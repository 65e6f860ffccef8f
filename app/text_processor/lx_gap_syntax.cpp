#include "lx_gap_syntax.hpp"

#include "platform/text/icu_text.hpp"

platform::text::Regex LXGapSyntax::gap_regex()
{
    const QString pattern = QStringLiteral("\n    (?:") + GAP_MARKER + QStringLiteral(")\n    (.+?)\n    (?:") +
                            GAP_MARKER + QStringLiteral(")\n    ");
    return platform::text::Regex(pattern, platform::text::Regex::FreeSpacing | platform::text::Regex::DotAll);
}

std::optional<LXGapSyntax::Span> LXGapSyntax::next_gap(QStringView text, qsizetype from)
{
    Q_ASSERT(GAP_MARKER.size() == 1);
    const QChar marker = GAP_MARKER.front();
    const qsizetype open = text.indexOf(marker, from);
    if (open < 0)
        return std::nullopt;
    const qsizetype close = text.indexOf(marker, open + CLOSING_MARKER_DISTANCE);
    if (close < 0)
        return std::nullopt;
    return Span{open, close + 1};
}

QList<LXGapSyntax::Span> LXGapSyntax::gap_spans(QStringView text)
{
    QList<Span> spans;
    for (std::optional<Span> gap = next_gap(text, 0); gap; gap = next_gap(text, gap->end))
        spans.append(*gap);
    return spans;
}

qsizetype LXGapSyntax::gap_count(QStringView text)
{
    qsizetype count = 0;
    for (std::optional<Span> gap = next_gap(text, 0); gap; gap = next_gap(text, gap->end))
        ++count;
    return count;
}
