/*
 * Routes text edits, setting changes and content replacements to one mode check before asking the
 * window to regenerate. Edits and settings pass through a gate that holds them back during undo or
 * redo.
 */
#include "window/lx_preview_updater.hpp"

#include "document/lx_kestro_document.hpp"
#include "modules/lx_window_controller_interface.hpp"
#include "text_processor/lx_text_processing_config.hpp"

#include <utility>

LXPreviewUpdater::LXPreviewUpdater(LXKestroDocument &document, LXWindowControllerInterface &window, QObject *parent)
    : QObject(parent), window_(window), history_(document.undoManager())
{
    connect(document.text_processing_config(), &LXConfigModel::setting_changed, this,
            &LXPreviewUpdater::setting_changed);
    connect(document.text_storage(), &platform::TextStorage::edited, this, &LXPreviewUpdater::document_changed);
    connect(&document, &LXKestroDocument::contents_replaced, this, &LXPreviewUpdater::contents_replaced);
    connect(history_, &platform::UndoManager::didUndo, this, &LXPreviewUpdater::history_moved);
    connect(history_, &platform::UndoManager::didRedo, this, &LXPreviewUpdater::history_moved);
}

void LXPreviewUpdater::setting_changed(const LXSettingChange &)
{
    // Counted first: regenerate_preview compares this revision, and with the old number it would
    // take the preview for current and skip the rebuild.
    ++settings_revision_;
    document_changed();
}

void LXPreviewUpdater::contents_replaced()
{
    ++settings_revision_;
    regenerate_if_shown();
}

void LXPreviewUpdater::document_changed()
{
    // An undo changing the text and two settings comes here three times, only sets the flag, and
    // regenerates once from history_moved. With history_ null, changes regenerate directly.
    if (history_ && (history_->isUndoing() || history_->isRedoing())) {
        changed_while_moving_ = true;
        return;
    }
    regenerate_if_shown();
}

void LXPreviewUpdater::history_moved()
{
    // Reading also clears the flag, so a later undo that changes neither text nor settings
    // regenerates nothing.
    if (std::exchange(changed_while_moving_, false))
        regenerate_if_shown();
}

void LXPreviewUpdater::regenerate_if_shown()
{
    if (window_.current_view_mode() != LXViewMode::Preview)
        return;
    window_.regenerate_preview();
}
