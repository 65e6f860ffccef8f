#include "window/lx_window_preview.hpp"

#include "document/lx_kestro_document.hpp"
#include "modules/lx_window_controller_interface.hpp"
#include "preview/lx_preview_textview_controller.hpp"
#include "text_processor/lx_text_processing_config.hpp"
#include "window/lx_preview_updater.hpp"

#include <QHashFunctions>
#include <QTextDocument>

LXWindowPreview::LXWindowPreview(LXWindowControllerInterface &window) : window_(window) {}

LXWindowPreview::~LXWindowPreview() = default;

void LXWindowPreview::set_controller(std::unique_ptr<LXPreviewTextviewController> controller)
{
    controller_ = std::move(controller);
    source_.reset();
    if (controller_)
        connect(controller_.get(), &LXPreviewTextviewController::holds_changes_changed, this,
                &LXWindowPreview::changes_changed);
    emit changes_changed();
}

void LXWindowPreview::follow(LXKestroDocument &document)
{
    updater_ = std::make_unique<LXPreviewUpdater>(document, window_);
    text_ = document.text_storage();
    // Heard after the updater, which counts the change first.
    connect(document.text_processing_config(), &LXConfigModel::setting_changed, this,
            &LXWindowPreview::document_changed, Qt::UniqueConnection);
    connect(text_, &platform::TextStorage::edited, this, &LXWindowPreview::document_changed, Qt::UniqueConnection);
    connect(&document, &LXKestroDocument::contents_replaced, this, &LXWindowPreview::document_changed,
            Qt::UniqueConnection);
}

// Changes made in the preview are the window's to keep only while the preview is of the document
// as it is: once the text or a setting changes they are gone at its next showing, and nothing
// prints them. The window's changed state follows at once, also in the source mode and within an
// undo, whose changed state of the document is told before the setting it takes back changes.
void LXWindowPreview::document_changed()
{
    if (controller_ && controller_->holds_changes())
        emit changes_changed();
}

bool LXWindowPreview::is_current() const
{
    if (!source_ || !document_ || controller_->view()->document() != document_)
        return false;
    if (!window_.document() || !updater_ || !text_ || updater_->settings_revision() != source_->settings_revision)
        return false;
    return text_is_that_of(*source_);
}

// Edits taken back leave the text the preview was made from, under a new revision: told by its
// length, and by its hash when the length is the same (the hash is read only then, not at every
// keystroke).
bool LXWindowPreview::text_is_that_of(const Source &source) const
{
    if (text_->revision() == source.text_revision)
        return true;
    const QString text = text_->plainString();
    return text.size() == source.text_length && qHash(text) == source.text_hash;
}

void LXWindowPreview::fill(const LXTextProcessor::Exercise &sections)
{
    // Every exercise shown is of the document as it is now (the exports generate theirs from it).
    if (controller_->setString(sections)) {
        source_ = source_now();
        document_ = controller_->view()->document();
    } else {
        source_.reset();
    }
}

std::optional<LXWindowPreview::Source> LXWindowPreview::source_now() const
{
    if (!window_.document() || !updater_ || !text_)
        return std::nullopt;
    const QString text = text_->plainString();
    return Source{text_->revision(), text.size(), qHash(text), updater_->settings_revision()};
}

QTextDocument *LXWindowPreview::current_preview()
{
    // A preview that is not of the document as it is now holds nothing to keep: the exporter sets
    // the exercise in type on its own (the same draw), which spares building a hidden preview.
    if (!controller_)
        return nullptr;
    return is_current() ? controller_->document() : nullptr;
}

bool LXWindowPreview::preview_holds_changes()
{
    return controller_ && is_current() && controller_->holds_changes();
}

void LXWindowPreview::end_pending_text_preview()
{
    window_.end_pending_text_preview();
}
