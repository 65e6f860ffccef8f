#pragma once
// The controller of a document window's source editor. It makes the source text view on first
// use, shows its own window's document's text storage in it (the very QTextDocument), makes the
// highlighters that colour it, and owns the parts that do the editor's work, one job each:
//  - LXSourceEditChain, the edit hook: every change of the text passes it, whatever made it, and
//    it runs the editor's steps for it in one explicit order (trim, classify, gap index and
//    colouring, statistics, recolour request);
//  - LXSourceGapIndex, the gaps of the text, kept in step with every edit;
//  - LXStatisticsCounter, the figures of the statistics panel, recounted once per turn;
//  - LXSourceGapCommands, the gap commands (add_gap, remove_all_gaps);
//  - LXSourceAutoGapping, the word-class and C-test commands;
//  - LXSourceNthTestLink, the link to the window's n-th word test;
//  - LXSourceTextRewriter, through which every command hands its new text to the document as one
//    undoable edit of the parts that differ (never the text set wholesale, never behind the
//    history's back).
// Its own operations keep their names and hand on to these parts.
//
// While an n-th word test preview runs the view is read-only.

#include "modules/lx_kestro_connectors_module.hpp"
#include "source_text/lx_source_auto_gapping.hpp"
#include "source_text/lx_source_gap_commands.hpp"
#include "source_text/lx_source_gap_index.hpp"
#include "source_text/lx_source_nth_test_link.hpp"
#include "source_text/lx_source_text_rewriter.hpp"
#include "source_text/lx_statistics_counter.hpp"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class LXGapHighlighter;
class LXGapRepeatsHighlighter;
class LXGappingCommands;
class LXNthTestController;
class LXSourceEditChain;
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
    using GapSpan = LXSourceGapIndex::GapSpan;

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
    // Recounts now: the figures of the current text go to statistics_changed.
    void update_counter();
    // How many recounts ran, for tests and benchmarks.
    int counter_updates() const { return statistics_.recounts(); }

    // ---- gap commands ----
    // Removes the gap at the selection's start (or the caret), leaving its first answer alone, or
    // turns the selection (or the word at the caret) into a gap, white space at its ends left
    // outside; a selection of white space alone stays as it is. One undoable edit.
    void add_gap();
    // Removes every gap of the text, each leaving its first answer (a lone marker stays). One
    // undoable edit; the caret goes to the end. Nothing when there is no gap.
    void remove_all_gaps();
    // Whether add_gap has something to act on: an editable text with a selection, or a word or a
    // gap at the caret (the Edit menu's and the context menu's item follow it).
    bool gap_command_has_a_target() const;
    // Whether the character at the selection's start (the one after a bare caret) lies in a gap.
    bool selected_gap() const;
    // Whether the character at `position` lies in a gap; false at and past the end of the text.
    bool gap_at(qsizetype position) const { return gap_index_.gap_at(position); }
    // The selected text with every gap in it unwrapped; a partly covered gap keeps its marker.
    QString selected_gap_text() const;
    // The gap that holds `position`, if any.
    std::optional<GapSpan> gap_span_at(qsizetype position) const { return gap_index_.gap_span_at(position); }

    // ---- word classes and C-test ----
    // Gaps every word of the class `tag` not yet in a gap. One undoable edit; true if it changed.
    bool gap_all_for_tag(const QString &tag);
    // Replaces the text by its C-test. One undoable edit; true if it changed.
    bool create_ctest();
    LXGappingCommands &gapping_commands() { return auto_gapping_.gapping_commands(); }

    // ---- n-th word test ----
    // The window's n-th word test controller: while its preview runs the view is read-only.
    void set_nth_test_controller(LXNthTestController *controller);
    // Ends a running n-th word preview, putting the user's text back (before saving).
    void end_nth_preview() { nth_test_link_.end_nth_preview(); }

    // ---- the gap index ----
    // The gaps of `text`, paired from the left without overlap, as the gap regex finds them.
    static std::vector<GapSpan> gap_spans(QStringView text);
    // The gaps of the current text, as the attribute table pairs them (kept in step with every edit).
    std::vector<GapSpan> gaps() const;

    // The colouring: the side table of runs (empty until a text storage is set), the highlighter
    // that brings the runs to the screen and the repeat tints; the highlighters are made with the
    // text storage.
    LXTextAttributeTable *attribute_table() { return &gap_index_.table(); }
    LXSourceSyntaxHighlighter *syntax_highlighter() const { return syntax_highlighter_; }
    LXGapRepeatsHighlighter *gap_repeat_highlighter() const { return gap_repeat_highlighter_.get(); }

signals:
    // The text from `from` to `to` (positions after the change) changed and must be recoloured;
    // `structural` when the gap pairing changed from `from` on.
    void recolour_requested(int from, int to, bool structural);
    // The figures of the text as (key, text) pairs in the panel's order (LXTextStatistics::items),
    // after every recount; a window's statistics panel listens.
    void statistics_changed(const QList<std::pair<QString, QString>> &items);

private:
    bool commands_enabled();
    void gap_selection();
    void ungap_selection();
    void make_highlighters();
    void drop_highlighters();
    void repeats_follow_edit_later();
    void show_caret_after_history();

    QPointer<LXSourceTextView> view_;
    platform::TextStorage *text_storage_ = nullptr;
    QPointer<QWidget> outline_view_outlet_;

    LXSourceGapIndex gap_index_;
    LXStatisticsCounter statistics_;
    LXSourceTextRewriter rewriter_;
    LXSourceGapCommands gap_commands_;
    LXSourceAutoGapping auto_gapping_;
    LXSourceNthTestLink nth_test_link_;

    std::unique_ptr<LXGapHighlighter> gap_highlighter_;
    LXSourceSyntaxHighlighter *syntax_highlighter_ = nullptr;  // owned
    std::unique_ptr<LXGapRepeatsHighlighter> gap_repeat_highlighter_;
    QMetaObject::Connection caret_connection_;
    QMetaObject::Connection view_destroyed_connection_;
    bool repeats_follow_queued_ = false;
    bool caret_shown_later_ = false;
    // Made with the text storage, after the highlighters.
    std::unique_ptr<LXSourceEditChain> edit_chain_;
};
