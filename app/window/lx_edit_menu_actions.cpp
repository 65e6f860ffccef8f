/*
 * Picks the Edit menu's items out of a menu bar by the selector each one sends and returns them,
 * with the bar's window, in one value. Its pointers are guarded, so an item destroyed later reads
 * as null.
 */
#include "window/lx_edit_menu_actions.hpp"

#include "platform/app/menu_bar.hpp"

#include <QMainWindow>

LXEditMenuActions LXEditMenuActions::of(const platform::MenuBar *bar)
{
    LXEditMenuActions actions;
    if (!bar)
        return actions;
    actions.window = bar->window();
    actions.undo = bar->itemWithSelector(QStringLiteral("undo:"));
    actions.redo = bar->itemWithSelector(QStringLiteral("redo:"));
    actions.add_gap = bar->itemWithSelector(QStringLiteral("add_gap"));
    actions.show_source = bar->itemWithSelector(QStringLiteral("show_source_from_menu"));
    actions.show_preview = bar->itemWithSelector(QStringLiteral("show_preview_from_menu"));
    actions.cut = bar->itemWithSelector(QStringLiteral("cut:"));
    actions.copy = bar->itemWithSelector(QStringLiteral("copy:"));
    actions.paste = bar->itemWithSelector(QStringLiteral("paste:"));
    actions.paste_plain = bar->itemWithSelector(QStringLiteral("pasteAsPlainText:"));
    actions.delete_selection = bar->itemWithSelector(QStringLiteral("delete:"));
    // Taken from the preview item instead of by title, so it must follow that lookup.
    actions.menu = platform::MenuBar::menuOf(actions.show_preview);
    return actions;
}
