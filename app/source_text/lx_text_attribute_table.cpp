#include "source_text/lx_text_attribute_table.hpp"

#include "text_processor/lx_gap.hpp"
#include "text_processor/lx_gap_syntax.hpp"

#include "platform/foundation/invariants.hpp"

#include <algorithm>

namespace {

constexpr char16_t MARKER = u'_';
constexpr std::int32_t NOT_SCANNED = -2;

void append_markers(const QString &text, qsizetype from, qsizetype to, std::vector<qsizetype> &out)
{
    const char16_t *data = reinterpret_cast<const char16_t *>(text.constData());
    for (qsizetype i = from; i < to; ++i)
        if (data[i] == MARKER)
            out.push_back(i);
}

}  // namespace

LXTextAttributeTable::LXTextAttributeTable() = default;
LXTextAttributeTable::~LXTextAttributeTable() = default;

void LXTextAttributeTable::reset(const QString &text)
{
    std::vector<qsizetype> positions;
    append_markers(text, 0, text.size(), positions);
    gaps_.clear();
    kept_.clear();
    resume_.reset();
    kept_shift_ = 0;
    kept_breaks_ = 0;
    joined_ = false;
    pair_markers(positions, 0, gaps_);
    rebuild_shifts(std::move(positions));
    length_ = text.size();
    ++revision_;
    check_invariants(&text);
}

// --- marker positions: a base array and a Fenwick tree of suffix shifts ---

void LXTextAttributeTable::rebuild_shifts(std::vector<qsizetype> positions)
{
    base_ = std::move(positions);
    tree_.assign(base_.size() + 1, 0);
}

void LXTextAttributeTable::add_shift(qsizetype from_index, qsizetype delta)
{
    for (std::size_t i = std::size_t(from_index) + 1; i < tree_.size(); i += i & (~i + 1))
        tree_[i] += delta;
}

qsizetype LXTextAttributeTable::marker_position(qsizetype index) const
{
    qsizetype shift = 0;
    for (std::size_t i = std::size_t(index) + 1; i > 0; i -= i & (~i + 1))
        shift += tree_[i];
    return base_[std::size_t(index)] + shift;
}

std::vector<qsizetype> LXTextAttributeTable::flat_positions() const
{
    std::vector<qsizetype> out(base_.size());
    for (std::size_t i = 0; i < base_.size(); ++i)
        out[i] = marker_position(qsizetype(i));
    return out;
}

qsizetype LXTextAttributeTable::first_marker_at_or_after(qsizetype position) const
{
    qsizetype lo = 0;
    qsizetype hi = marker_count();
    while (lo < hi) {
        const qsizetype mid = lo + (hi - lo) / 2;
        if (marker_position(mid) < position)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// --- pairing and hints ---

void LXTextAttributeTable::pair_markers(const std::vector<qsizetype> &positions, std::size_t first_marker,
                                        std::vector<GapEntry> &out)
{
    const auto position = [&](qsizetype i) { return positions[std::size_t(i)]; };
    qsizetype k = qsizetype(first_marker);
    for (qsizetype close; (close = LXGapSyntax::closing_marker(k, qsizetype(positions.size()), position)) >= 0;
         k = close + 1) {
        out.push_back(new_gap(k, close));
    }
}

LXTextAttributeTable::GapEntry LXTextAttributeTable::new_gap(qsizetype open, qsizetype close) const
{
    GapEntry gap;
    gap.open = std::int32_t(open);
    gap.close = std::int32_t(close);
    gap.hint_offset = NOT_SCANNED;
    gap.id = next_id_++;
    return gap;
}

// --- the lazy pairing after an edit ---

LXTextAttributeTable::Step LXTextAttributeTable::pair_next(std::pair<qsizetype, qsizetype> *dropped) const
{
    if (!resume_)
        return Step::None;
    const qsizetype open = qsizetype(*resume_);
    const qsizetype close =
        LXGapSyntax::closing_marker(open, marker_count(), [this](qsizetype i) { return marker_position(i); });
    if (close < 0) {
        resume_.reset();
        kept_.clear();
        kept_breaks_ = 0;
        return Step::None;
    }
    resume_ = std::size_t(close) + 1;
    // Kept gaps that open before this one can come back no more.
    while (!kept_.empty() && kept_.back().open + kept_shift_ < open) {
        if (dropped) {
            dropped->first = std::min(dropped->first, marker_position(kept_.back().open + kept_shift_));
            dropped->second = std::max(dropped->second, marker_position(kept_.back().close + kept_shift_) + 1);
        }
        kept_breaks_ -= kept_.back().break_after ? 1 : 0;
        kept_.pop_back();
    }
    if (!kept_.empty() && kept_.back().open + kept_shift_ == open && kept_.back().close + kept_shift_ == close) {
        GapEntry gap = std::move(kept_.back());
        kept_.pop_back();
        const bool broken = gap.break_after;
        kept_breaks_ -= broken ? 1 : 0;
        gap.open = std::int32_t(open);
        gap.close = std::int32_t(close);
        gap.break_after = false;
        gaps_.push_back(std::move(gap));
        joined_ = !broken && kept_breaks_ == 0;
        return joined_ ? Step::Joined : Step::Kept;
    }
    gaps_.push_back(new_gap(open, close));
    return Step::Made;
}

// Pairs on until a gap opens at or after `position` (so every gap that holds a character before it
// is paired), or to the end.
void LXTextAttributeTable::pair_to_position(qsizetype position) const
{
    const std::size_t paired = gaps_.size();
    while (resume_ && (gaps_.empty() || marker_position(gaps_.back().open) < position))
        pair_next();
    if (gaps_.size() != paired)
        check_pairing_from(paired);
}

void LXTextAttributeTable::pair_to_count(qsizetype count) const
{
    const std::size_t paired = gaps_.size();
    while (resume_ && qsizetype(gaps_.size()) < count)
        pair_next();
    if (gaps_.size() != paired)
        check_pairing_from(paired);
}

// The paired gaps from `first` on lie wholly after an edit: they join the kept list (in front of
// what it held, which lies after them), their marker indices taken below the current ones.
void LXTextAttributeTable::keep_gaps_after(std::size_t first)
{
    // While the pairing is open, the last paired gap is not followed by the first kept one.
    const bool open_behind = resume_.has_value() && !joined_;
    for (std::size_t i = gaps_.size(); i-- > first;) {
        GapEntry gap = std::move(gaps_[i]);
        gap.open = std::int32_t(gap.open - kept_shift_);
        gap.close = std::int32_t(gap.close - kept_shift_);
        gap.break_after = open_behind && i + 1 == gaps_.size();
        kept_breaks_ += gap.break_after ? 1 : 0;
        kept_.push_back(std::move(gap));
    }
    gaps_.resize(first);
}

qsizetype LXTextAttributeTable::gap_count() const
{
    pair_all();
    return qsizetype(gaps_.size());
}

void LXTextAttributeTable::scan_hint(const GapEntry &gap, const QString &text) const
{
    gap.hint_offset = -1;
    gap.hint_length = 0;
    gap.key_offset = -1;
    gap.key_length = 0;
    const Range whole = gap_range(gap);
    const qsizetype end = std::min(whole.end(), text.size());
    const std::optional<LXGapParts::Bracket> bracket =
        LXGapParts::first_bracket(QStringView(text).sliced(whole.location, end - whole.location), true);
    if (!bracket)
        return;
    gap.hint_offset = std::int32_t(bracket->open);
    gap.hint_length = std::int32_t(bracket->close + 1 - bracket->open);
    if (bracket->has_key()) {
        gap.key_offset = std::int32_t(bracket->key_start);
        gap.key_length = std::int32_t(bracket->key_end - bracket->key_start);
    }
}

LXTextAttributeTable::Range LXTextAttributeTable::gap_range(const GapEntry &gap) const
{
    const qsizetype open = marker_position(gap.open);
    return {open, marker_position(gap.close) + 1 - open};
}

// --- edits ---

// Where an edit happened: `removed` characters at `position` became `added` ones.
struct LXTextAttributeTable::EditWindow {
    qsizetype position = 0;
    qsizetype removed = 0;
    qsizetype added = 0;

    // The window as reported, clamped to both texts and cut so that what follows it is the same in
    // both; QTextDocument may report a window one character wider than the text (its final
    // paragraph separator).
    static EditWindow clamped(qsizetype old_length, qsizetype new_length, qsizetype position, qsizetype removed,
                              qsizetype added)
    {
        EditWindow window;
        window.position = std::clamp<qsizetype>(position, 0, std::min(old_length, new_length));
        window.removed = std::clamp<qsizetype>(removed, 0, old_length - window.position);
        window.added = std::clamp<qsizetype>(added, 0, new_length - window.position);
        const qsizetype old_rest = old_length - window.position - window.removed;
        const qsizetype new_rest = new_length - window.position - window.added;
        if (old_rest != new_rest) {
            const qsizetype rest = std::min(old_rest, new_rest);
            window.removed = old_length - window.position - rest;
            window.added = new_length - window.position - rest;
        }
        return window;
    }

    qsizetype delta() const { return added - removed; }
    qsizetype old_end() const { return position + removed; }
    // Where an old position lands in the new text as the start, or the end, of a range.
    qsizetype start_after(qsizetype x) const { return x < position ? x : (x < old_end() ? position : x + delta()); }
    qsizetype end_after(qsizetype x) const
    {
        return x <= position ? x : (x <= old_end() ? position + added : x + delta());
    }
};

LXTextAttributeTable::EditResult LXTextAttributeTable::apply_edit(const QString &text, qsizetype position,
                                                                  qsizetype removed, qsizetype added)
{
    const EditWindow window = EditWindow::clamped(length_, text.size(), position, removed, added);
    // Every gap that can hold a character of the window, and the one after it, paired first.
    pair_to_position(window.old_end() + 1);
    ++revision_;
    length_ = text.size();
    const qsizetype lo = first_marker_at_or_after(window.position);
    const qsizetype hi = first_marker_at_or_after(window.old_end());
    std::vector<qsizetype> new_markers;
    append_markers(text, window.position, window.position + window.added, new_markers);
    const EditResult result = lo == hi && new_markers.empty() && !changes_adjacency(lo, window.delta())
                                  ? shift_markers(window, lo)
                                  : repair_markers(window, lo, hi, new_markers);
    check_invariants(&text);
    return result;
}

// Two markers side by side pair differently from two apart ("__x_" against "_ _"): an edit
// between them that changes that re-pairs like a marker typed or deleted.
bool LXTextAttributeTable::changes_adjacency(qsizetype marker, qsizetype delta) const
{
    if (marker <= 0 || marker >= marker_count())
        return false;
    const qsizetype distance = marker_position(marker) - marker_position(marker - 1);
    constexpr qsizetype apart = LXGapSyntax::CLOSING_MARKER_DISTANCE;
    return (distance < apart) != (distance + delta < apart);
}

// No marker came or went: the markers from `first_marker` on move, and the one gap that can hold
// the window (the last one opening before it) is new if it does.
LXTextAttributeTable::EditResult LXTextAttributeTable::shift_markers(const EditWindow &window, qsizetype first_marker)
{
    if (window.delta() != 0)
        add_shift(first_marker, window.delta());
    EditResult result;
    result.changed = {window.position, 0};
    auto after =
        std::partition_point(gaps_.begin(), gaps_.end(), [&](const GapEntry &gap) { return gap.open < first_marker; });
    if (after == gaps_.begin())
        return result;
    GapEntry &gap = *std::prev(after);
    if (gap.close >= first_marker && marker_position(gap.open) < window.position) {
        renew(gap);
        result.changed = gap_range(gap);
    }
    return result;
}

void LXTextAttributeTable::renew(GapEntry &gap)
{
    gap.id = next_id_++;
    gap.object.reset();
    gap.hint_offset = NOT_SCANNED;
}

// Markers [lo, hi) went and `new_markers` came: the gaps that close before the window keep their
// pairs (pairing runs from the left and reads no marker beyond a gap's closing one), those that
// open behind it are kept for the new pairing to take over, and the pairing resumes between them,
// here only until it joins the kept gaps again (the rest when a reader asks).
LXTextAttributeTable::EditResult LXTextAttributeTable::repair_markers(const EditWindow &window, qsizetype lo,
                                                                      qsizetype hi,
                                                                      const std::vector<qsizetype> &new_markers)
{
    const auto kept_end =
        std::partition_point(gaps_.begin(), gaps_.end(), [&](const GapEntry &gap) { return gap.close < lo; });
    const auto behind = std::partition_point(kept_end, gaps_.end(), [&](const GapEntry &gap) { return gap.open < hi; });
    const std::size_t kept = std::size_t(kept_end - gaps_.begin());
    const std::size_t first_marker = kept > 0 ? std::size_t(gaps_[kept - 1].close) + 1 : 0;
    // What the gaps that went with the edit covered, in the new text.
    std::pair<qsizetype, qsizetype> changed{window.position, window.position + window.added};
    if (kept_end != behind) {
        changed.first = std::min(changed.first, window.start_after(marker_position(kept_end->open)));
        changed.second = std::max(changed.second, window.end_after(marker_position(std::prev(behind)->close) + 1));
    }
    keep_gaps_after(std::size_t(behind - gaps_.begin()));
    gaps_.resize(kept);

    std::vector<qsizetype> old_positions = flat_positions();
    std::vector<qsizetype> positions;
    positions.reserve(old_positions.size() - std::size_t(hi - lo) + new_markers.size());
    positions.insert(positions.end(), old_positions.begin(), old_positions.begin() + lo);
    positions.insert(positions.end(), new_markers.begin(), new_markers.end());
    for (std::size_t i = std::size_t(hi); i < old_positions.size(); ++i)
        positions.push_back(old_positions[i] + window.delta());
    rebuild_shifts(std::move(positions));
    kept_shift_ += qsizetype(new_markers.size()) - (hi - lo);
    resume_ = first_marker;
    joined_ = false;

    // A gap typed or deleted in the middle joins the kept gaps again within a gap or two; a stray
    // marker flips every later pair and never does: then everything behind it counts as changed.
    constexpr int JOIN_REACH = 32;
    bool joined = false;
    for (int step = 0; step < JOIN_REACH && !joined; ++step) {
        const Step done = pair_next(&changed);
        if (done == Step::None) {
            changed.second = length_;
            break;
        }
        joined = done == Step::Joined;
        if (done == Step::Made) {
            const Range made = gap_range(gaps_.back());
            changed.first = std::min(changed.first, made.location);
            changed.second = std::max(changed.second, made.end());
        }
    }
    if (resume_ && !joined)
        changed.second = length_;
    const qsizetype from = std::clamp<qsizetype>(changed.first, 0, length_);
    return {{from, std::clamp<qsizetype>(changed.second, from, length_) - from}, true};
}

// --- queries ---

LXTextAttributeTable::Range LXTextAttributeTable::gap_range(qsizetype index) const
{
    pair_to_count(index + 1);
    return gap_range(gaps_[std::size_t(index)]);
}

std::uint64_t LXTextAttributeTable::gap_id(qsizetype index) const
{
    pair_to_count(index + 1);
    return gaps_[std::size_t(index)].id;
}

LXTextAttributeTable::GapInfo LXTextAttributeTable::gap(qsizetype index, const QString &text) const
{
    pair_to_count(index + 1);
    const GapEntry &entry = gaps_[std::size_t(index)];
    if (entry.hint_offset == NOT_SCANNED)
        scan_hint(entry, text);
    GapInfo info;
    info.id = entry.id;
    info.range = gap_range(entry);
    if (entry.hint_offset >= 0) {
        info.has_hint = true;
        info.hint = {info.range.location + entry.hint_offset, entry.hint_length};
    }
    if (entry.key_offset >= 0) {
        info.has_key = true;
        info.key = {info.range.location + entry.key_offset, entry.key_length};
    }
    return info;
}

qsizetype LXTextAttributeTable::gap_index_at(qsizetype position) const
{
    const auto [first, last] = gaps_overlapping(position, position + 1);
    return first < last ? first : -1;
}

std::pair<qsizetype, qsizetype> LXTextAttributeTable::gaps_overlapping(qsizetype from, qsizetype to) const
{
    // First gap that ends after `from`, first gap that opens at or after `to`.
    pair_to_position(to);
    auto first = std::partition_point(gaps_.begin(), gaps_.end(),
                                      [&](const GapEntry &gap) { return marker_position(gap.close) + 1 <= from; });
    auto last =
        std::partition_point(first, gaps_.end(), [&](const GapEntry &gap) { return marker_position(gap.open) < to; });
    return {first - gaps_.begin(), last - gaps_.begin()};
}

std::vector<LXTextAttributeTable::Run> LXTextAttributeTable::runs_in(const QString &text, qsizetype from,
                                                                     qsizetype to) const
{
    std::vector<Run> runs;
    const auto [first, last] = gaps_overlapping(from, to);
    for (qsizetype i = first; i < last; ++i) {
        const GapInfo info = gap(i, text);
        std::optional<LXGapParts::Bracket> bracket;
        if (info.has_hint) {
            bracket = LXGapParts::Bracket{info.hint.location, info.hint.end() - 1, info.hint.location + 1,
                                          info.hint.location + 1};
            if (info.has_key) {
                bracket->key_start = info.key.location;
                bracket->key_end = info.key.end();
            }
        }
        LXGapParts::append_runs(info.range.location, info.range.end(), bracket, from, to, runs);
    }
    return runs;
}

std::shared_ptr<LXGap> LXTextAttributeTable::gap_object(qsizetype index, const QString &text) const
{
    pair_to_count(index + 1);
    const GapEntry &entry = gaps_[std::size_t(index)];
    if (!entry.object) {
        const Range range = gap_range(entry);
        entry.object = std::make_shared<LXGap>(text.mid(range.location, range.length));
    }
    return entry.object;
}

// --- invariants ---

void LXTextAttributeTable::check_invariants(const QString *text) const
{
    if constexpr (platform::invariants::CHECKED) {
        if (const QString what = broken_invariant(text); !what.isEmpty())
            platform::invariants::broken("LXTextAttributeTable", what);
    }
}

// Pairing on only adds gaps behind those paired (the markers stay, and the gaps before were
// checked when they were paired): the new ones are checked. Checking the whole table at every
// step made styling a long text, which pairs on a screen at a time, take the square of its length.
void LXTextAttributeTable::check_pairing_from(std::size_t first) const
{
    if constexpr (platform::invariants::CHECKED) {
        if (const QString what = broken_pairing(first); !what.isEmpty())
            platform::invariants::broken("LXTextAttributeTable", what);
    }
}

QString LXTextAttributeTable::broken_invariant(const QString *text) const
{
    if (tree_.size() != base_.size() + 1)
        return QStringLiteral("%1 shifts for %2 markers").arg(tree_.size()).arg(base_.size());
    const std::vector<qsizetype> positions = flat_positions();
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (positions[i] < 0 || positions[i] >= length_ || (i > 0 && positions[i] <= positions[i - 1]))
            return QStringLiteral("marker %1 at %2 out of order or past the text").arg(i).arg(positions[i]);
    }
    if (text) {
        std::vector<qsizetype> markers;
        append_markers(*text, 0, text->size(), markers);
        if (markers != positions)
            return QStringLiteral("%1 markers kept where the text holds %2, or elsewhere")
                .arg(positions.size())
                .arg(markers.size());
    }
    if (QString what = broken_pairing(); !what.isEmpty())
        return what;
    return broken_kept_gaps();
}

// The gaps paired so far, from the `first` on (at most as many as are paired), are those the
// pairing from the first marker makes, in order.
QString LXTextAttributeTable::broken_pairing(std::size_t first) const
{
    const auto position = [this](qsizetype i) { return marker_position(i); };
    std::size_t next = first > 0 ? std::size_t(gaps_[first - 1].close) + 1 : 0;
    for (std::size_t i = first; i < gaps_.size(); ++i) {
        const GapEntry &gap = gaps_[i];
        if (std::size_t(gap.open) != next)
            return QStringLiteral("gap %1 opens at marker %2, not %3").arg(i).arg(gap.open).arg(next);
        if (LXGapSyntax::closing_marker(gap.open, marker_count(), position) != gap.close)
            return QStringLiteral("gap %1 closes at marker %2, which does not close it").arg(i).arg(gap.close);
        next = std::size_t(gap.close) + 1;
    }
    if (resume_)
        return *resume_ == next ? QString()
                                : QStringLiteral("the pairing resumes at marker %1, not %2").arg(*resume_).arg(next);
    if (LXGapSyntax::closing_marker(qsizetype(next), marker_count(), position) >= 0)
        return QStringLiteral("the pairing ended with marker %1 still opening a gap").arg(next);
    return {};
}

// The kept gaps, latest first, each with its markers; one that the pairing reaches right after the
// one before it (no break between them) opens at the marker after that one's closing marker.
QString LXTextAttributeTable::broken_kept_gaps() const
{
    if (!resume_ && !kept_.empty())
        return QStringLiteral("%1 gaps kept with the pairing finished").arg(kept_.size());
    qsizetype breaks = 0;
    for (std::size_t i = 0; i < kept_.size(); ++i) {
        const GapEntry &gap = kept_[i];
        const qsizetype open = gap.open + kept_shift_;
        const qsizetype close = gap.close + kept_shift_;
        if (open < 0 || close <= open || close >= marker_count())
            return QStringLiteral("kept gap %1 at markers %2 to %3 of %4")
                .arg(i)
                .arg(open)
                .arg(close)
                .arg(marker_count());
        if (i > 0) {
            const qsizetype next_open = kept_[i - 1].open + kept_shift_;
            if (next_open <= open || (!gap.break_after && next_open != close + 1))
                return QStringLiteral("kept gap %1 at markers %2 to %3, the next at %4")
                    .arg(i)
                    .arg(open)
                    .arg(close)
                    .arg(next_open);
        }
        breaks += gap.break_after ? 1 : 0;
    }
    if (breaks != kept_breaks_)
        return QStringLiteral("%1 breaks counted among the kept gaps, not %2").arg(kept_breaks_).arg(breaks);
    return {};
}
