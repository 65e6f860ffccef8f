/*
 * Turns the table's numbered gaps into half-open spans of text positions, and judges an edit by
 * the gaps as they stood before it.
 */
#include "source_text/lx_source_gap_index.hpp"

#include "text_processor/lx_gap_syntax.hpp"

bool LXSourceGapIndex::pairing_may_change(QStringView before, qsizetype from, QStringView replaced,
                                          QStringView inserted) const
{
    // An edit inside a gap changes that gap's parts even when the pairs stay.
    return gap_at(from) || LXGapSyntax::edit_may_repair(before, from, from + replaced.size(), inserted);
}

std::vector<LXSourceGapIndex::GapSpan> LXSourceGapIndex::gaps() const
{
    std::vector<GapSpan> spans;
    spans.reserve(std::size_t(table_.gap_count()));
    for (qsizetype i = 0; i < table_.gap_count(); ++i) {
        const platform::TextRange range = table_.gap_range(i);
        spans.push_back({range.location, range.end()});
    }
    return spans;
}

std::optional<LXSourceGapIndex::GapSpan> LXSourceGapIndex::gap_span_at(qsizetype position) const
{
    // The text's length itself is refused, so a caret behind the last character is in no gap, even
    // where a gap ends the text.
    if (position < 0 || position >= table_.text_length())
        return std::nullopt;
    const qsizetype index = table_.gap_index_at(position);
    // A negative index is the table's answer for a position outside the gaps.
    if (index < 0)
        return std::nullopt;
    const platform::TextRange range = table_.gap_range(index);
    return GapSpan{range.location, range.end()};
}
