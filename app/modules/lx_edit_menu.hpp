#pragma once
// The Edit menu, described once: the menu bar is made from it, and the context menus of the
// source and the preview offer its text commands with its titles and keys, so that a command has
// one name and one key wherever it is offered.

#include "platform/app/menu_description.hpp"

#include <QPointer>
#include <functional>

class QMenu;
class QTextEdit;

namespace LXEditMenu {

// Fills `menu` with the Edit menu's items, titled in the program's language.
void fill(platform::MenuDescription &menu);

// The context menu of a text view of the program: "Turn selection into gap" first where `gap_check`
// is given, then the Edit menu's commands on text (Undo, Redo, Cut, Copy, Paste, Paste and Match
// Style, Delete, Select All), each titled and keyed as in the Edit menu and sent along the view's
// responder chain. Each is enabled as the window's Edit menu has it at that moment; a view in a
// window without a menu bar asks the responder chain itself, and `gap_check` for the gap item. The
// keys are shown, not bound: the menu bar's items hold them.
QMenu *context_menu(QTextEdit *view, const std::function<bool()> &gap_check = {});

}  // namespace LXEditMenu
