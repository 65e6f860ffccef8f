#pragma once
// Tints the other places where an answer of the gap under the caret occurs, in the repeat
// colour, as extra selections of the view: they are anchored to the text by their cursors, so
// they move with every edit and never run past its end, and they never enter the document.
//
// Matching: each answer of the gap (LXGap::alternatives: without its hint and credits) is
// stripped of ASCII white space, escaped, and dropped when empty or when its escaped form is
// shorter than two characters; the rest are joined into one case-insensitive ICU pattern (full
// case folding: "ß" finds "SS"). A match is tinted unless its first character lies in a gap or
// it touches the caret at either end. Answers are found inside longer words too.
//
// Cost: only the text the viewport shows (with one screen of margin above and below) is
// searched, and the matches are cached by (gap id, table revision, window): arrowing through a
// gap repeats no search, and the tints are replaced only when they differ. Scrolling searches
// the newly shown text with the answers of the gap at the caret. Tints are shown only while the
// caret is in a gap: leaving it, or an edit that takes the gap away, takes them off.

#include "source_text/lx_highlighter.hpp"

#include <QObject>
#include <QStringList>
#include <QTextEdit>
#include <cstdint>
#include <functional>
#include <vector>

class LXGapRepeatsHighlighter : public QObject, public LXHighlighter {
    Q_OBJECT
public:
    using TextSource = std::function<QString()>;

    // `text` gives the view's plain text (each paragraph break one "\n"); by default the
    // document's toPlainText.
    LXGapRepeatsHighlighter(QTextEdit *view, const LXTextAttributeTable &table, TextSource text = {});
    ~LXGapRepeatsHighlighter() override;

    // The repeat tint: the background colour, a new format on every call.
    static QTextCharFormat default_attributes();

    // Refreshes the tints for the gap at the caret. False when it tints nothing: the caret at the
    // end of the text or outside every gap, or no answer long enough (the old tints go in each
    // case).
    bool mark_gap_repeats();
    // Takes every tint off and forgets the gap's answers.
    void remove_gap_repeat_attributes();
    // The tinted ranges, where their text stands now.
    std::vector<Range> gap_repeat_ranges() const;

    // The search pattern of a list of answers, "" when none is left (see the head comment).
    static QString repeat_pattern(const QStringList &alternatives);
    // The starts and ends of every match of `pattern` in text[window] whose first character is in
    // no gap of `table`, in text order (the caret rule is applied later).
    static std::vector<Range> find_repeats(const QString &text, const QString &pattern, Range window,
                                           const LXTextAttributeTable &table);

    // The number of searches run so far (the cache's misses), for the tests.
    int search_count() const { return search_count_; }

private:
    Range viewport_window(qsizetype text_length) const;
    void show_repeats(const QString &text);
    void apply(const std::vector<Range> &ranges);

    const LXTextAttributeTable &table_;
    TextSource text_source_;
    QString pattern_;  // of the last gap that had answers; "" for none
    std::uint64_t gap_id_ = 0;
    // The cache: the matches of the last search and what they were found for.
    std::uint64_t cached_gap_id_ = 0;
    std::uint64_t cached_revision_ = 0;
    Range cached_window_;
    QString cached_pattern_;
    std::vector<Range> cached_matches_;
    std::vector<Range> shown_;  // as last applied, before edits moved them
    int search_count_ = 0;
};
