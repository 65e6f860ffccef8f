#include "window/lx_window_preview.hpp"

#include "document/lx_kestro_document.hpp"
#include "modules/lx_window_controller_interface.hpp"
#include "platform/foundation/text_storage.hpp"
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
                &LXWindowPreview::recheck_changes);
    told_holds_changes_ = preview_holds_changes();
    emit changes_changed();
}

void LXWindowPreview::follow(LXKestroDocument &document)
{
    updater_ = std::make_unique<LXPreviewUpdater>(document, window_);
    text_ = document.text_storage();
    // After the updater's own connections: a change it regenerates the shown preview for has
    // replaced the preview's changes by then. A preview out of sight keeps its changes, but they
    // are of the document only while its text and settings are those it was made from again (an
    // edit taken back), so each change of either may end or bring back what the window calls
    // unsaved in the preview.
    connect(text_, &platform::TextStorage::edited, this, &LXWindowPreview::recheck_changes);
    connect(document.text_processing_config(), &LXConfigModel::setting_changed, this,
            &LXWindowPreview::recheck_changes);
    connect(&document, &LXKestroDocument::contents_replaced, this, &LXWindowPreview::recheck_changes);
}

void LXWindowPreview::recheck_changes()
{
    const bool holds = preview_holds_changes();
    if (holds == told_holds_changes_)
        return;
    told_holds_changes_ = holds;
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
