#pragma once
// The gap markup every part of the program reads and writes: a marker opens a gap, the next
// marker closes it, and "/" parts the answers inside. It depends on nothing of the program, so
// the generator, the connectors, the editor and the source-text tools can all share it without
// reaching into each other.
//
// The pairing of the markers is written here once, in two forms that say the same: next_gap
// reads it off the text, closing_marker off the positions of the markers alone (the editor's side
// table keeps only those, and re-pairs from them after an edit).

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

namespace platform::text {
class Regex;
}

class LXGapSyntax {
public:
    static inline const QString GAP_MARKER = QStringLiteral("_");
    static inline const QString GAP_MARKER_ALTERNATIVE = QStringLiteral("/");

    // A newly compiled pattern matching one whole gap: a marker, one or more characters of any
    // kind (line breaks included), as few as possible, and the next marker. Group 1 is the inner
    // text. (Callers include "platform/text/icu_text.hpp" to use it.)
    static platform::text::Regex gap_regex();

    // Where one whole gap stands: from its opening marker to just past its closing one.
    struct Span {
        qsizetype start;
        qsizetype end;
    };

    // The rule, as gap_regex() pairs the markers from the left: a gap holds at least one
    // character, so its closing marker is the first marker at least this many code units behind
    // the opening one ("__x_" is one gap whose text begins with a marker; "__" is none). The
    // marker is one code unit and no half of a surrogate pair, so one code unit is one character.
    static constexpr qsizetype CLOSING_MARKER_DISTANCE = 2;

    // The first gap that opens at or after `from`, when `from` lies outside every gap (at 0, or
    // behind a gap this returned). nullopt when there is none: then every marker from `from` on
    // is plain text, as no marker after a lone one can close either.
    static std::optional<Span> next_gap(QStringView text, qsizetype from);

    // The same rule over the positions of the markers alone: the index of the marker that closes
    // the gap opened by marker `open`, or -1 when none does (then `open` and every marker after
    // it are plain text). `count` is the number of markers and `position(i)` the position of
    // marker i, in text order. Two markers never share a position, so the one after the next
    // always lies far enough.
    template <typename Position>
    static qsizetype closing_marker(qsizetype open, qsizetype count, const Position &position)
    {
        if (open + 1 >= count)
            return -1;
        const qsizetype close = position(open + 1) >= position(open) + CLOSING_MARKER_DISTANCE ? open + 1 : open + 2;
        return close < count ? close : -1;
    }

    // Whether replacing [from, old_end) of `before` by `inserted` can pair the markers otherwise.
    // The pairs hang only on which markers stand side by side, so only a marker that goes or
    // comes, or two markers that the edit leaves or makes adjacent, can change them; any other
    // edit only shifts the gaps behind it.
    static bool edit_may_repair(QStringView before, qsizetype from, qsizetype old_end, QStringView inserted);

    // Every gap of the text, in text order. The finding of gaps runs at every request over the
    // whole text, so it goes without the regex engine.
    static QList<Span> gap_spans(QStringView text);
    // Where the first marker that closes no gap stands (behind the last gap, as none after it can
    // close), or -1 when every marker pairs. A gap made anywhere behind it would pair with it and
    // read as something else, so a gap command makes none there.
    static qsizetype lone_marker(QStringView text);
    // How many gaps the text holds (as many as gap_spans finds, without keeping them).
    static qsizetype gap_count(QStringView text);
};
