#pragma once
// The items of a window's Edit menu that the window controller changes (key equivalents, enabled
// states), kept by whoever made the menu bar, with the window they act on. They are picked once by
// the commands they send, so a translated or renamed title cannot lose them; each pointer is null
// when the menu has no such item.

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QWidget>

namespace platform {
class MenuBar;
}

struct LXEditMenuActions {
    QPointer<QWidget> window;
    QPointer<QMenu> menu;
    QPointer<QAction> undo;
    QPointer<QAction> redo;
    QPointer<QAction> add_gap;
    QPointer<QAction> show_source;
    QPointer<QAction> show_preview;
    QPointer<QAction> cut;
    QPointer<QAction> copy;
    QPointer<QAction> paste;
    QPointer<QAction> paste_plain;  // "Paste and Match Style"
    QPointer<QAction> delete_selection;

    // The items of `bar`; all null without a bar.
    static LXEditMenuActions of(const platform::MenuBar *bar);
};
