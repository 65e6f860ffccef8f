#include "source_text/lx_source_gap_index.hpp"

namespace {

constexpr QChar kMarker = u'_';

}  // namespace

bool LXSourceGapIndex::pairing_may_change(QStringView before, qsizetype from, QStringView replaced,
                                          QStringView inserted) const
{
    return replaced.contains(kMarker) || inserted.contains(kMarker) || gap_at(from) ||
           pairs_with_lone_marker(before, from);
}

// Markers that pair with none lie only behind the last gap (a marker is left alone only when no
// marker follows it at a distance of two or more). An edit behind such a marker can pair it: "__"
// with a letter typed between the two is a gap.
bool LXSourceGapIndex::pairs_with_lone_marker(QStringView before, qsizetype position) const
{
    const qsizetype count = table_.gap_count();
    const qsizetype tail = count == 0 ? 0 : table_.gap_range(count - 1).end();
    if (position < tail)
        return false;
    const qsizetype lone = before.indexOf(kMarker, tail);
    return lone >= 0 && lone < position + 1;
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
    if (position < 0 || position >= table_.text_length())
        return std::nullopt;
    const qsizetype index = table_.gap_index_at(position);
    if (index < 0)
        return std::nullopt;
    const platform::TextRange range = table_.gap_range(index);
    return GapSpan{range.location, range.end()};
}
