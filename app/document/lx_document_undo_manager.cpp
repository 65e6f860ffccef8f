/*
 * Adds bookkeeping around each step of the base undo manager: the base acts first, then the
 * document's change count moves, then the menu state is compared and announced. Undo and redo
 * learn whether anything ran from performed_, which they clear before the base call and the base's
 * signals set during it.
 */
#include "document/lx_document_undo_manager.hpp"

std::unique_ptr<LXDocumentUndoManager> LXDocumentUndoManager::create_with_document(platform::Document *document)
{
    return std::make_unique<LXDocumentUndoManager>(document);
}

LXDocumentUndoManager::LXDocumentUndoManager(platform::Document *document) : document_(document)
{
    connect(this, &UndoManager::didUndo, this, [this] { performed_ = true; });
    connect(this, &UndoManager::didRedo, this, [this] { performed_ = true; });
    connect(this, &UndoManager::didRemoveActions, this, &LXDocumentUndoManager::refresh_undo_menu_items);
}

void LXDocumentUndoManager::registerUndo(const void *target, Action action)
{
    // The base is called even while registration is disabled; only the change count and the menu
    // are then left alone.
    const bool registers = isUndoRegistrationEnabled();
    UndoManager::registerUndo(target, std::move(action));
    if (!registers)
        return;
    update_change_count(platform::Document::ChangeDone);
    refresh_undo_menu_items();
}

void LXDocumentUndoManager::undo()
{
    performed_ = false;
    UndoManager::undo();
    if (!performed_)
        return;
    update_change_count(platform::Document::ChangeUndone);
    refresh_undo_menu_items();
}

void LXDocumentUndoManager::redo()
{
    performed_ = false;
    UndoManager::redo();
    if (!performed_)
        return;
    update_change_count(platform::Document::ChangeRedone);
    refresh_undo_menu_items();
}

void LXDocumentUndoManager::refresh_undo_menu_items()
{
    const bool can_undo = canUndo();
    const bool can_redo = canRedo();
    if (can_undo == announced_can_undo_ && can_redo == announced_can_redo_)
        return;
    // Stored before the signal goes out, so a slot that calls back into this method finds nothing
    // new to announce.
    announced_can_undo_ = can_undo;
    announced_can_redo_ = can_redo;
    emit undo_menu_items_refreshed(can_undo, can_redo);
}

void LXDocumentUndoManager::update_change_count(platform::Document::ChangeType change)
{
    // The QPointer turns null when the document is destroyed, and later steps then skip the count.
    if (document_)
        document_->updateChangeCount(change);
}
