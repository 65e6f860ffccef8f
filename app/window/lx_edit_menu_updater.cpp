#include "window/lx_edit_menu_updater.hpp"

#include "document/lx_kestro_document.hpp"
#include "platform/app/menu_bar.hpp"

#include <QAction>
#include <QMenu>

namespace {

void set_key(QAction *item, const char *key)
{
    if (item)
        platform::MenuBar::setKeyEquivalent(item, QString::fromLatin1(key));
}

void set_enabled(QAction *item, bool on)
{
    if (item)
        item->setEnabled(on);
}

}  // namespace

void LXEditMenuUpdater::show_mode(LXViewMode mode)
{
    QMenu *edit = menu();
    if (!edit)
        return;
    platform::MenuBar::setAutoenablesItems(edit, false);
    if (mode == LXViewMode::Preview) {
        set_key(items_.show_preview, "");
        set_enabled(items_.show_preview, false);
        set_enabled(items_.show_source, true);
        set_key(items_.show_source, "r");
        set_enabled(items_.add_gap, false);
    } else {
        set_enabled(items_.show_preview, true);
        set_key(items_.show_preview, "r");
        set_key(items_.show_source, "");
        set_enabled(items_.show_source, false);
        set_enabled(items_.add_gap, true);
    }
}

void LXEditMenuUpdater::follow_undo_of(LXKestroDocument *document)
{
    stop_following_undo();
    if (!document)
        return;
    LXDocumentUndoManager *manager = document->document_undo_manager();
    undo_connection_ = connect(manager, &LXDocumentUndoManager::undo_menu_items_refreshed, this,
                               &LXEditMenuUpdater::apply_undo_states);
    apply_undo_states(manager->canUndo(), manager->canRedo());
}

void LXEditMenuUpdater::stop_following_undo()
{
    QObject::disconnect(undo_connection_);
}

void LXEditMenuUpdater::apply_undo_states(bool can_undo, bool can_redo)
{
    set_enabled(items_.undo, can_undo);
    set_enabled(items_.redo, can_redo);
}
