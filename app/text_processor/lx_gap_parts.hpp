#pragma once
// What a gap's markup holds beside its answers, read in one place for every reader: the
// generator's hint and choices, the editor's colours and the key's look in the preview, print and
// the exports. A change of how a gap is read is a change here, and every reader follows.
//
// The bracket hint is the first "[" that has a "]" after it on its line, up to the first such
// "]", where the line is that of the gap's text with its white space folded, as the generator
// reads it (a line feed inside a bracket is a blank). When it holds a "/", it is a choice list; the
// option it offers as right is the first one that is one of the answers written before the
// bracket; where none is, the first that is one of them but for case ("_The [a/the/an]_" at a
// sentence's start); where none is, the first that is one of them as two spellings of a word are
// compared (platform::WordEdges::comparable: the sentence's marks and full stops at the edges, the
// apostrophe's form: "_Mrs [Mr./Mrs./Ms.]_", "_„ja“ [nein/ja]_"); else its first option (a gap
// that is only a choice list has its first option as its answer).
//
// The look tells three runs of a gap apart: the whole gap (both markers included), its bracket
// hint, and within a choice list the right option (the key).

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <vector>

class LXGapParts {
public:
    // Offsets into the text read; the key is the right option's stretch between its "[" or "/"
    // and its "/" or "]", empty when the bracket is no choice list or its right option is empty.
    struct Bracket {
        qsizetype open = 0;   // the "["
        qsizetype close = 0;  // the "]"
        qsizetype key_start = 0;
        qsizetype key_end = 0;
        bool has_key() const { return key_end > key_start; }
    };

    // The bracket hint of `gap_text` (a gap's text, with or without its markers), or none; its
    // key is read only when asked for (`with_key`), as it reads the answers too.
    static std::optional<Bracket> first_bracket(QStringView gap_text, bool with_key = false);
    // Which of `options` (a choice list's, stripped) are right for `answers` (stripped): those
    // that are one of them; where none is, those that are one of them but for case; where none is,
    // those that are one of them compared as spellings of a word; else the first option.
    static QList<bool> correct_options(const QStringList &options, const QStringList &answers);

    enum class RunKind : std::uint8_t { Gap, Hint, Key };
    struct Run {
        qsizetype start = 0;
        qsizetype length = 0;
        RunKind kind = RunKind::Gap;
        friend bool operator==(const Run &, const Run &) = default;
    };
    // Appends the runs of the gap [start, end) (markers included), whose bracket (offsets of the
    // text) is `bracket`, cut to [from, to).
    static void append_runs(qsizetype start, qsizetype end, const std::optional<Bracket> &bracket, qsizetype from,
                            qsizetype to, std::vector<Run> &out);
    // The runs of every gap of `text`, in text order.
    static std::vector<Run> runs(QStringView text);
};
