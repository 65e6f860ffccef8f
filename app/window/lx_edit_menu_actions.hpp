#pragma once
// The items of a window's Edit menu that the window controller changes (key equivalents, enabled
// states), kept by whoever made the menu bar. They are picked once by the commands they send, so a
// translated or renamed title cannot lose them; each pointer is null when the menu has no such item.

#include <QAction>
#include <QMenu>
#include <QPointer>

namespace platform {
class MenuBar;
}

struct LXEditMenuActions {
    QPointer<QMenu> menu;
    QPointer<QAction> undo;
    QPointer<QAction> redo;
    QPointer<QAction> add_gap;
    QPointer<QAction> show_source;
    QPointer<QAction> show_preview;

    // The items of `bar`; all null without a bar.
    static LXEditMenuActions of(const platform::MenuBar *bar);
};
