#pragma once
// The undo manager of one document. On top of the platform's undo manager it keeps the change
// count of its own document moving with every registered, undone and redone step, and it tells
// the Edit menu whether Undo and Redo can run.
//
// The manager belongs to one document and acts on that document only, whichever window is
// current: a setting changed in one window never marks another window's document as changed.

#include "platform/foundation/document.hpp"
#include "platform/foundation/undo_manager.hpp"

#include <QPointer>
#include <memory>

class LXDocumentUndoManager : public platform::UndoManager {
    Q_OBJECT
public:
    static std::unique_ptr<LXDocumentUndoManager> create_with_document(platform::Document *document);
    explicit LXDocumentUndoManager(platform::Document *document);

    platform::Document *document() const { return document_; }

    // The platform's step first, then the change count (ChangeDone, ChangeUndone, ChangeRedone),
    // then the menu items. A registration while registration is disabled, or an undo or redo that
    // finds nothing to perform, changes nothing.
    void registerUndo(const void *target, Action action) override;
    void undo() override;
    void redo() override;

    // Announces canUndo() and canRedo() to the Edit menu (undo_menu_items_refreshed) when either
    // differs from what was last announced. Called after every step, undo, redo and removal, and
    // by the document whenever it hands out the manager.
    void refresh_undo_menu_items();

signals:
    // The window's Edit menu enables its "Undo" and "Redo" items by these. Sent only when one of
    // them changes (a new manager can do neither), so a menu that connects later first reads
    // canUndo() and canRedo() itself.
    void undo_menu_items_refreshed(bool can_undo, bool can_redo);

private:
    void update_change_count(platform::Document::ChangeType change);

    QPointer<platform::Document> document_;
    bool performed_ = false;
    bool announced_can_undo_ = false;
    bool announced_can_redo_ = false;
};
