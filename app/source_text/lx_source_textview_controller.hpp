#pragma once
// The controller of a document window's source editor. It makes the source text view on first
// use, shows its own window's document's text storage in it (the very QTextDocument), and is the
// one place every change of that text passes, whatever made it: typing, paste, drop, the gap
// commands, the n-th word test, the C-test, word-class gapping, undo, redo and revert.
//
// The edit hook. QTextDocument reports a change only after the fact (contentsChange: position,
// characters removed, characters added), and often wider than it was (a paste or an undo reports
// whole blocks, a format change reports its range with removed == added). The controller keeps
// its own copy of the plain text as it was before the change, so that it can
//  1. trim the reported window to the characters that really differ (a format-only change trims
//     to nothing and is ignored),
//  2. tell what was replaced and whether the position lay in a gap before the change (from the
//     gap index as it was), and so whether the gap structure can have changed,
//  3. shift the gap index (only what lies behind the edit moves) or re-pair the markers from the
//     first one the edit touched,
//  4. and only then ask for recolouring of the touched range (gap_structure_changed / recoloured)
//     and for one recount of the statistics, coalesced to once per turn of the event loop.
// Marking the document changed is left to its undo history: every change above except a preview
// of the n-th word test is a step of it, so a full undo returns to the unchanged state, which a
// change counter bumped by the hook could not.
//
// The commands (add_gap, remove_all_gaps, gap_all_for_tag, create_ctest) compute the new text
// and hand it to the document as one undoable edit (replace_source_string: one QTextCursor edit
// block of the parts that differ, paragraph by paragraph, one step of the document's history); they
// never set the text wholesale and never edit the text behind the history's back. Such a block
// reports one window over all its parts, which the hook trims and takes as one edit.
//
// While an n-th word test preview runs the view is read-only.

#include "modules/lx_kestro_connectors_module.hpp"
#include "source_text/lx_text_statistics.hpp"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class LXGapHighlighter;
class LXGapRepeatsHighlighter;
class LXGappingCommands;
class LXNthTestController;
class LXSourceSyntaxHighlighter;
class LXTextAttributeTable;
class LXSourceTextView;
class QWidget;

namespace platform {
class TextStorage;
}

class LXSourceTextviewController : public QObject, public LXKestroConnectorsModule {
    Q_OBJECT
public:
    // A gap of the text: from its opening marker up to behind its closing one.
    struct GapSpan {
        qsizetype start = 0;
        qsizetype end = 0;
        bool contains(qsizetype position) const { return start <= position && position < end; }
        bool operator==(const GapSpan &) const = default;
    };

    LXSourceTextviewController();
    ~LXSourceTextviewController() override;

    // The source text view, made on the first call; the same view from then on.
    LXSourceTextView *view();

    // Shows `storage`'s text in the view (the very QTextDocument, not a copy) and recounts.
    void set_text_storage(platform::TextStorage *storage);
    platform::TextStorage *text_storage() const { return text_storage_; }
    QString string() const;

    // Reads the gaps of the whole text afresh and recolours it (after the hand-over).
    void update_text_coloring();

    // The statistics panel. Setting it stores it and recounts; it does not mark the document.
    void set_outline_view_outlet(QWidget *panel);
    QWidget *outline_view_outlet() const { return outline_view_outlet_; }
    // Recounts now (the panel gets the figures of the current text).
    void update_counter();
    // Recounts once the current turn of the event loop is over, however often it is asked.
    void schedule_counter_update();
    // How many recounts ran, for tests and benchmarks.
    int counter_updates() const { return counter_updates_; }
    // The statistics line a plain label shows.
    static QString statistics_line(const QString &text);

    // ---- gap commands ----
    // Removes the gap at the selection's start (or the caret), leaving its first answer alone, or
    // turns the selection (or the word at the caret) into a gap, white space at its ends left
    // outside; a selection of white space alone stays as it is. One undoable edit.
    void add_gap();
    // Removes every gap of the text, each leaving its first answer (a lone marker stays). One
    // undoable edit; the caret goes to the end. Nothing when there is no gap.
    void remove_all_gaps();
    // Whether the character at the selection's start (the one after a bare caret) lies in a gap.
    bool selected_gap() const;
    // Whether the character at `position` lies in a gap; false at and past the end of the text.
    bool gap_at(qsizetype position) const;
    // The selected text with every gap in it unwrapped; a partly covered gap keeps its marker.
    QString selected_gap_text() const;
    // The gap that holds `position`, if any.
    std::optional<GapSpan> gap_span_at(qsizetype position) const;

    // ---- word classes and C-test ----
    // Gaps every word of the class `tag` not yet in a gap. One undoable edit; true if it changed.
    bool gap_all_for_tag(const QString &tag);
    // Replaces the text by its C-test. One undoable edit; true if it changed.
    bool create_ctest();
    LXGappingCommands &gapping_commands();

    // ---- n-th word test ----
    // The window's n-th word test controller: while its preview runs the view is read-only.
    void set_nth_test_controller(LXNthTestController *controller);
    // Ends a running n-th word preview, putting the user's text back (before saving).
    void end_nth_preview();

    // The gaps of `text`, paired from the left without overlap, as the gap regex finds them.
    static std::vector<GapSpan> gap_spans(QStringView text);
    // The gaps of the current text, as the attribute table pairs them (kept in step with every edit).
    std::vector<GapSpan> gaps() const;

    // The colouring: the side table of runs, the formats of gaps, hints and keys, the highlighter
    // that brings the runs to the screen and the repeat tints; made with the text storage.
    LXTextAttributeTable *attribute_table() const { return attribute_table_.get(); }
    LXSourceSyntaxHighlighter *syntax_highlighter() const { return syntax_highlighter_; }
    LXGapRepeatsHighlighter *gap_repeat_highlighter() const { return gap_repeat_highlighter_.get(); }

signals:
    // The text from `from` to `to` (positions after the change) changed and must be recoloured;
    // `structural` when the gap pairing changed from `from` on.
    void recolour_requested(int from, int to, bool structural);
    void counter_updated();
    // The figures of the text as (key, text) pairs in the panel's order (LXTextStatistics::items),
    // after every recount; a window's statistics panel listens.
    void statistics_changed(const QList<std::pair<QString, QString>> &items);

private:
    void contents_change(int position, int removed, int added);
    void adopt_text();
    const LXTextStatistics::Figures &figures();
    bool pairs_with_lone_marker(qsizetype position) const;
    void gap_selection();
    void ungap_selection();
    bool replace_text(const QString &text);
    // Runs `apply`, which puts `text` into the document, leaving the layout of a long change to
    // the event loop.
    void with_lazy_layout(const QString &text, const std::function<void()> &apply);
    void select_range(qsizetype start, qsizetype end);
    void set_caret(qsizetype position);

    QPointer<LXSourceTextView> view_;
    platform::TextStorage *text_storage_ = nullptr;
    QMetaObject::Connection storage_connection_;
    QMetaObject::Connection reset_connection_;
    void make_highlighters();
    void drop_highlighters();

    QPointer<QWidget> outline_view_outlet_;
    std::unique_ptr<LXTextAttributeTable> attribute_table_;
    std::unique_ptr<LXGapHighlighter> gap_highlighter_;
    LXSourceSyntaxHighlighter *syntax_highlighter_ = nullptr;  // owned
    std::unique_ptr<LXGapRepeatsHighlighter> gap_repeat_highlighter_;
    QMetaObject::Connection caret_connection_;
    QMetaObject::Connection view_destroyed_connection_;
    std::unique_ptr<LXGappingCommands> gapping_commands_;
    QPointer<LXNthTestController> nth_test_controller_;
    QMetaObject::Connection nth_connection_;
    // The plain text as the last reported change left it: what a change replaced is read here.
    QString shadow_;
    // The statistics of shadow_, kept in step with each edit (counting 200 pages afresh at every
    // keystroke costs more than the rest of it); absent until first asked for.
    std::optional<LXTextStatistics::Figures> figures_;
    bool counter_pending_ = false;
    int counter_updates_ = 0;
};
