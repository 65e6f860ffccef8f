#pragma once
// The editor's presentation of the gap markup, kept beside the text instead of in it.
//
// The text's QTextDocument never holds a colour, kern, underline or gap object as a character
// format: that would enter its undo history, leak into what is typed next to a gap and grow with
// every restyling. This table holds what the markup means instead, and the syntax highlighter and
// the repeat tints read it.
//
// What it keeps:
//  - the positions of every gap marker, in text order. They live in a Fenwick tree of shifts over
//    a base array, so an edit that adds or removes no marker moves every later marker in
//    O(log markers) and touches nothing else;
//  - the gaps, each a pair of marker indices (paired by LXGapSyntax::closing_marker, the rule's
//    form over marker positions: an opening marker closes at the first marker at least two
//    characters on; a marker right behind it is part of the gap's text), plus its bracket hint
//    and key (the right option of a choice list) as LXGapParts reads them, as offsets into the
//    gap. Every gap has an identity of its own (its id), so "_a__a_" is two gaps with equal
//    text and different ids;
//  - a revision, counted up at every edit, by which readers cache what they derive from it.
//
// An edit that adds or removes a marker re-pairs from the first gap it touches, and only as far as
// it must: the markers after it can flip (one stray marker typed at the top makes every later
// closing marker an opening one), and pairing them all at once would cost time for gaps nobody
// looks at. The gaps that lay wholly after the edit are kept as they were, as one list whose
// marker indices move by one shift for the markers the edit added or removed; the new pairing
// goes on from the edit only as far as a reader asks (the gaps in view, a gap by index, the count)
// and takes over each kept gap it meets with the same markers, id and gap object included. Where
// it meets them again soon (a gap typed in the middle), the edit reports the change up to there;
// where it does not (the flip), it reports the rest of the text as changed, and the highlighter
// styles it as it comes into view. Gaps whose markers and text are untouched keep their ids.
//
// What holds after every change (checked in Debug and sanitizer builds, see
// platform/foundation/invariants.hpp): the marker positions rise strictly and lie within the
// text, and after an edit they are exactly where the text holds a marker; the gaps paired so far
// run from the first marker on, each opening right after the one before closed and closing where
// LXGapSyntax::closing_marker closes it; the pairing resumes right after the last of them, or,
// finished, leaves no marker that could open one more; the kept gaps lie among the markers in
// reverse text order, each right behind the one before it unless a break lies between them, with
// as many breaks counted as they hold.
//
// Positions are UTF-16 offsets into the plain text (each paragraph break one "\n", as
// TextStorage::plainString gives it). The table does not hold the text; the calls that must read
// it are given the text after the edit.

#include "platform/text/text_range.hpp"
#include "text_processor/lx_gap_parts.hpp"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class LXGap;

class LXTextAttributeTable {
public:
    using Range = platform::TextRange;

    // What a run of text shows: the gap's own colour, the hint colour with extra letter
    // spacing, the key colour with an underline (read as LXGapParts reads every gap).
    using RunKind = LXGapParts::RunKind;
    using Run = LXGapParts::Run;

    // One gap as the readers see it: its id (stable while its markers and text stay), its whole
    // range (both markers included), and its hint and key ranges (length 0 when there is none).
    struct GapInfo {
        std::uint64_t id = 0;
        Range range;
        Range hint;
        Range key;
        bool has_hint = false;
        bool has_key = false;
    };

    // What an edit changed, in positions of the text after it: the smallest range that covers
    // every character whose runs or gap differ from before (empty when only positions moved).
    struct EditResult {
        Range changed;
        bool structural = false;  // markers were added or removed: the gaps were re-paired
    };

    LXTextAttributeTable();
    ~LXTextAttributeTable();
    LXTextAttributeTable(const LXTextAttributeTable &) = delete;
    LXTextAttributeTable &operator=(const LXTextAttributeTable &) = delete;

    // Reads the whole text afresh: every gap gets a new id.
    void reset(const QString &text);

    // `removed` characters at `position` were replaced by `added` characters; `text` is the whole
    // text after the edit. Windows wider than the real change are taken as they come (the
    // characters are compared with what the table knows); windows that run past either end of
    // the text are clamped.
    EditResult apply_edit(const QString &text, qsizetype position, qsizetype removed, qsizetype added);

    qsizetype text_length() const { return length_; }
    std::uint64_t revision() const { return revision_; }

    qsizetype gap_count() const;
    qsizetype marker_count() const { return qsizetype(base_.size()); }
    qsizetype marker_position(qsizetype index) const;
    // The gap at `index`; `text` is the current text, from which its hint is read on first need.
    GapInfo gap(qsizetype index, const QString &text) const;
    // The whole range of the gap at `index`, markers included (no text needed).
    Range gap_range(qsizetype index) const;
    std::uint64_t gap_id(qsizetype index) const;
    // The index of the gap holding the character at `position`, or -1.
    qsizetype gap_index_at(qsizetype position) const;
    bool is_in_gap(qsizetype position) const { return gap_index_at(position) >= 0; }
    // The indices of the gaps that overlap [from, to), as a half-open index range.
    std::pair<qsizetype, qsizetype> gaps_overlapping(qsizetype from, qsizetype to) const;

    // The runs over [from, to), ordered and not overlapping, cut to the window. Characters outside
    // every gap have no run.
    std::vector<Run> runs_in(const QString &text, qsizetype from, qsizetype to) const;

    // The gap object of the gap at `index`, made from its whole text (markers included) on first
    // request and kept while the gap keeps its id. `text` is the current text.
    std::shared_ptr<LXGap> gap_object(qsizetype index, const QString &text) const;

    // What of the invariants above is broken, or nothing; `text`, where given, is the current
    // text, against which the markers are checked too.
    QString broken_invariant(const QString *text = nullptr) const;

private:
    struct GapEntry {
        std::int32_t open = 0;  // marker indices
        std::int32_t close = 0;
        // Read from the text on first need (hints of gaps that re-pairing made are read only when
        // shown): offsets from the opening marker, -1 for none, -2 not read yet.
        mutable std::int32_t hint_offset = -2;
        mutable std::int32_t hint_length = 0;
        mutable std::int32_t key_offset = -1;
        mutable std::int32_t key_length = 0;
        std::uint64_t id = 0;
        mutable std::shared_ptr<LXGap> object;
        // In the kept list: the next kept gap is not the one the pairing reaches from this one
        // (the list was kept while the pairing behind it was still open).
        bool break_after = false;
    };

    // Marker positions: base_[i] plus the sum of the shifts recorded at indices <= i.
    void rebuild_shifts(std::vector<qsizetype> positions);
    void add_shift(qsizetype from_index, qsizetype delta);
    std::vector<qsizetype> flat_positions() const;
    qsizetype first_marker_at_or_after(qsizetype position) const;

    // A gap of markers `open` and `close` not seen before: its parts unread, a new identity.
    GapEntry new_gap(qsizetype open, qsizetype close) const;
    void pair_markers(const std::vector<qsizetype> &positions, std::size_t first_marker, std::vector<GapEntry> &out);

    // The lazy pairing after an edit (see the head comment).
    // What one step of it did: nothing left to pair, a new gap, a kept gap taken over, or a kept gap
    // taken over behind which the kept list goes on as the pairing does (it has joined).
    enum class Step : std::uint8_t { None, Made, Kept, Joined };
    Step pair_next(std::pair<qsizetype, qsizetype> *dropped = nullptr) const;
    void pair_to_position(qsizetype position) const;
    void pair_to_count(qsizetype count) const;
    void pair_all() const { pair_to_count(marker_count()); }
    void keep_gaps_after(std::size_t first);

    // The steps of an edit (see the .cpp): its window, the cheap case of markers that only move,
    // and the re-pairing from the first gap the edit touches.
    struct EditWindow;
    bool changes_adjacency(qsizetype marker, qsizetype delta) const;
    EditResult shift_markers(const EditWindow &window, qsizetype first_marker);
    EditResult repair_markers(const EditWindow &window, qsizetype lo, qsizetype hi,
                              const std::vector<qsizetype> &new_markers);
    void renew(GapEntry &gap);
    void check_invariants(const QString *text = nullptr) const;
    void check_pairing_from(std::size_t first) const;
    QString broken_pairing(std::size_t first = 0) const;
    QString broken_kept_gaps() const;
    void scan_hint(const GapEntry &gap, const QString &text) const;
    Range gap_range(const GapEntry &gap) const;

    std::vector<qsizetype> base_;
    std::vector<qsizetype> tree_;  // Fenwick tree of shifts, 1-based
    // The gaps paired so far, in text order. Readers pair on as far as they need (const calls), so
    // the pairing state is mutable; what it yields is fixed by the text.
    mutable std::vector<GapEntry> gaps_;
    // While the pairing is open: the marker it resumes at, and the gaps kept from before the edits
    // (wholly after them), in reverse text order, their marker indices `kept_shift_` below the
    // current ones; `kept_breaks_` counts those with break_after.
    mutable std::optional<std::size_t> resume_;
    mutable std::vector<GapEntry> kept_;
    qsizetype kept_shift_ = 0;
    mutable qsizetype kept_breaks_ = 0;
    mutable bool joined_ = false;
    qsizetype length_ = 0;
    std::uint64_t revision_ = 0;
    mutable std::uint64_t next_id_ = 1;

    // The tests' way in, to plant a fault for the invariant check to find.
    friend class LXTextAttributeTableProbe;
};
