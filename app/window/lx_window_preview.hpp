#pragma once
// The preview of one window: its controller, what it shows was built from, and what printing and
// the exports take of it.
//
// The preview is regenerated only when what it was made from changed: the document's text or its
// exercise settings. Both are known by their revisions (the text storage's, and the preview
// updater's for the settings), not by copies: a copy of the text kept here would share the
// storage's characters, and the next keystroke in the source would copy the whole text. A text
// edited and taken back (typed and deleted, undone) is told by its length and hash to be the one
// the preview was made from. A switch back to a document unchanged since shows the preview as it
// was built, its random choices (word bank order, multiple-choice order) and what was typed into
// it kept. Printing and the exports take the preview only while it is of the document as it is
// now; otherwise they set the exercise in type apart, with the same draw.
//
// It knows its window through the window's interface only: the document it was built from and,
// for its updater, the mode and the regeneration.

#include "print/lx_export_responder.hpp"
#include "text_processor/lx_text_processor.hpp"

#include <QObject>
#include <QPointer>
#include <cstddef>
#include <memory>
#include <optional>

class LXKestroDocument;
class LXPreviewTextviewController;
class LXPreviewUpdater;
class LXWindowControllerInterface;
class QTextDocument;

namespace platform {
class TextStorage;
}

class LXWindowPreview : public QObject, public LXExportResponder::PreviewProvider {
    Q_OBJECT
public:
    explicit LXWindowPreview(LXWindowControllerInterface &window);
    ~LXWindowPreview() override;

    // The preview's controller; null before the window made its views.
    LXPreviewTextviewController *controller() const { return controller_.get(); }
    // Takes `controller` as the window's preview: nothing it shows is of the document yet.
    void set_controller(std::unique_ptr<LXPreviewTextviewController> controller);

    // From now on the preview is regenerated while shown, whenever `document`'s settings or its
    // contents change, and what it was built from counts the settings' revision.
    void follow(LXKestroDocument &document);

    // Whether the preview shows what this window built from the document as it is now.
    bool is_current() const;
    // Writes `sections`, made from the document as it is now, into the preview.
    void fill(const LXTextProcessor::Exercise &sections);

    // LXExportResponder::PreviewProvider
    QTextDocument *current_preview() override;
    bool preview_holds_changes() override;
    // The window's (see LXWindowControllerInterface).
    void end_pending_text_preview() override;

signals:
    // The preview came to hold changes made in it, or they were replaced by a new exercise, or a
    // change of the document left them behind.
    void changes_changed();

private:
    // The document's text or settings changed: a preview holding changes made in it may no longer
    // be of the document.
    void document_changed();

    // What a preview is made from: the text (its revision, length and hash) and the settings'
    // revision of that moment.
    struct Source {
        quint64 text_revision = 0;
        qsizetype text_length = 0;
        std::size_t text_hash = 0;
        quint64 settings_revision = 0;
    };
    // The document's now; none until the preview follows a document, or once it has closed.
    std::optional<Source> source_now() const;
    // Whether the document's text now is the one `source` was made from.
    bool text_is_that_of(const Source &source) const;

    LXWindowControllerInterface &window_;
    std::unique_ptr<LXPreviewTextviewController> controller_;
    std::unique_ptr<LXPreviewUpdater> updater_;
    QPointer<platform::TextStorage> text_;  // the followed document's
    // What the preview shows was made from, and the preview's document it was written into; none
    // while it shows nothing of the document. Text put into the preview by anyone else shows in
    // another document.
    std::optional<Source> source_;
    QPointer<QTextDocument> document_;
};
