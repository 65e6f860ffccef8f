#pragma once
// Keeps one window's Edit menu in step with the window: the one Ctrl+R belongs to the item that
// leads to the other mode, "Turn selection into gap" is off in the preview, and "Undo" and "Redo"
// follow the history of the window's document. It acts on this window's menu bar only; without one
// (headless) it does nothing.

#include "modules/lx_window_controller_interface.hpp"
#include "window/lx_edit_menu_actions.hpp"

#include <QObject>

class LXKestroDocument;
class QMenu;

class LXEditMenuUpdater : public QObject {
    Q_OBJECT
public:
    // The items to keep in step: those of the window's menu bar, or none once the window is gone.
    void set_items(const LXEditMenuActions &items) { items_ = items; }

    // The Edit menu; null without a menu bar.
    QMenu *menu() const { return items_.menu.data(); }

    // Key equivalents and enabled states of "Show Preview", "Show Source" and "Turn selection into
    // gap" for `mode`. Automatic enabling goes off for the whole menu: every item keeps the state
    // set last by code.
    void show_mode(LXViewMode mode);

    // "Undo" and "Redo" follow `document`'s undo manager from now on (and match it at once); they
    // no longer follow the document followed before. Nothing follows without a document.
    void follow_undo_of(LXKestroDocument *document);
    void stop_following_undo();

private:
    void apply_undo_states(bool can_undo, bool can_redo);

    LXEditMenuActions items_;
    QMetaObject::Connection undo_connection_;
};
