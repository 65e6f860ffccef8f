#pragma once
// Runs the n-th word test as a live preview on the text of one document window. While the user
// moves the interval slider of that window's n-th word test pane, the text shows every n-th word
// as a gap; Cancel puts the text back as it was, Apply keeps the preview as one undoable change
// of the document. Every update starts from a copy of the text taken when the preview began.
//
// The controller belongs to one window, whose n-th word test pane calls it directly (and no other
// pane can). While a preview runs the text must not be edited (is_text_editable); should an edit
// get through anyway, the preview ends and keeps the edited text rather than overwriting it.
//
// A test that would make the text longer than a document holds is not shown: the text keeps the
// test it shows (or, at the first update, stays as it was, and no preview runs).

#include "base/lx_document_interface.hpp"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class LXNthTestProcessor;

class LXNthTestController : public QObject {
    Q_OBJECT
public:
    // The controller of the n-th word test on `document`'s text.
    explicit LXNthTestController(LXDocumentInterface *document, QObject *parent = nullptr);
    ~LXNthTestController() override;

    bool preview_mode() const { return backup_text_.has_value(); }
    // False while a preview runs: the text shown is not the user's, and the editor keeps it
    // read-only until the preview is cancelled or submitted.
    bool is_text_editable() const { return !preview_mode(); }

    // Starts a preview unless the text is empty (less one trailing line break). True when a
    // preview runs afterwards; a running one goes on unchanged.
    bool nth_word_start_preview();
    // Shows the test with every `interval`-th word a gap, starting a preview if none runs; true
    // when the text shows it. An interval below 1 is ignored.
    bool nth_word_update_preview(int interval);
    // The interval whose test the text shows while a preview runs; 0 for the text from before.
    int shown_interval() const { return shown_interval_; }
    // Ends a preview and puts the text from before it back.
    void nth_cancel();
    // Ends a preview and leaves the text as it is: the text was replaced from elsewhere (a revert
    // to the saved version), and neither the text from before the preview nor the preview holds.
    void nth_abandon() { end_preview(); }
    // Ends a preview and keeps the previewed text as one undoable change of the document. False
    // when no preview ran, or when the text was edited during it (the edit is kept).
    bool nth_word_submit();

    LXNthTestProcessor &nth_test_processor();

    // How a preview text reaches the document: through a writer the window's editor installs
    // (which leaves the layout of a long text to the event loop), or straight through
    // set_source_string when there is none or it declines (returns false).
    using PreviewWriter = std::function<bool(const QString &)>;
    void set_preview_writer(PreviewWriter writer) { preview_writer_ = std::move(writer); }
    // Whether a test may take the text's place: the window's editor answers, and tells the user
    // why not. Without one, a text longer than a document holds may not.
    using Admission = std::function<bool(const QString &)>;
    void set_admission(Admission admission) { admission_ = std::move(admission); }

signals:
    void preview_mode_changed(bool previewing);

private:
    bool admits(const QString &text) const;
    void update_src_string(const QString &text);
    bool text_was_edited() const;
    void end_preview();

    LXDocumentInterface *document() const { return document_; }

    LXDocumentInterface *document_;
    std::optional<QString> backup_text_;
    QString shown_text_;  // the document's text as the last update left it
    int shown_interval_ = 0;
    std::unique_ptr<LXNthTestProcessor> nth_test_processor_;
    PreviewWriter preview_writer_;
    Admission admission_;
};
