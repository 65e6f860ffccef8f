/*
 * Finds gaps by pairing markers from the left. One search step serves the listing, the counting
 * and the hunt for an unpaired marker, each resuming where the last gap ended, so the three agree
 * on the pairs.
 */
#include "lx_gap_syntax.hpp"

#include "platform/text/icu_text.hpp"

platform::text::Regex LXGapSyntax::gap_regex()
{
    // FreeSpacing makes the line breaks and blanks of the pattern count for nothing. The marker
    // goes in unescaped, so one with a meaning in a regex would change the pattern.
    const QString pattern = QStringLiteral("\n    (?:") + GAP_MARKER + QStringLiteral(")\n    (.+?)\n    (?:") +
                            GAP_MARKER + QStringLiteral(")\n    ");
    return platform::text::Regex(pattern, platform::text::Regex::FreeSpacing | platform::text::Regex::DotAll);
}

namespace {

QChar gap_marker()
{
    Q_ASSERT(LXGapSyntax::GAP_MARKER.size() == 1);
    return LXGapSyntax::GAP_MARKER.front();
}

// The rule itself, with the marker read once by the loops below: the statistics count every gap
// of the text at each marker typed, so the loop is kept free of calls and of re-reading it.
inline std::optional<LXGapSyntax::Span> gap_from(QStringView text, qsizetype from, QChar marker)
{
    const qsizetype open = text.indexOf(marker, from);
    if (open < 0)
        return std::nullopt;
    // In "__x_" the search starts at 2 and finds the marker at 3, giving the span 0 to 4; in "__"
    // it starts at the text's end and finds none.
    const qsizetype close = text.indexOf(marker, open + LXGapSyntax::CLOSING_MARKER_DISTANCE);
    if (close < 0)
        return std::nullopt;
    return LXGapSyntax::Span{open, close + 1};
}

}  // namespace

std::optional<LXGapSyntax::Span> LXGapSyntax::next_gap(QStringView text, qsizetype from)
{
    return gap_from(text, from, gap_marker());
}

QList<LXGapSyntax::Span> LXGapSyntax::gap_spans(QStringView text)
{
    const QChar marker = gap_marker();
    QList<Span> spans;
    for (std::optional<Span> gap = gap_from(text, 0, marker); gap; gap = gap_from(text, gap->end, marker))
        spans.append(*gap);
    return spans;
}

qsizetype LXGapSyntax::lone_marker(QStringView text)
{
    const QChar marker = gap_marker();
    qsizetype behind_gaps = 0;
    for (std::optional<Span> gap = gap_from(text, 0, marker); gap; gap = gap_from(text, gap->end, marker))
        behind_gaps = gap->end;
    // In "_a_ b_" the only gap ends at 3, so the search from there returns 5.
    return text.indexOf(marker, behind_gaps);
}

qsizetype LXGapSyntax::gap_count(QStringView text)
{
    const QChar marker = gap_marker();
    qsizetype count = 0;
    for (std::optional<Span> gap = gap_from(text, 0, marker); gap; gap = gap_from(text, gap->end, marker))
        ++count;
    return count;
}

bool LXGapSyntax::edit_may_repair(QStringView before, qsizetype from, qsizetype old_end, QStringView inserted)
{
    const QChar marker = gap_marker();
    const QStringView removed = before.sliced(from, old_end - from);
    if (removed.contains(marker) || inserted.contains(marker))
        return true;
    const bool between_markers =
        from > 0 && old_end < before.size() && before[from - 1] == marker && before[old_end] == marker;
    // Emptying "_a_" leaves "__", which is no gap, and filling "__" makes one; swapping one
    // non-empty text for another keeps the markers far enough apart.
    return between_markers && (removed.isEmpty() || inserted.isEmpty());
}
