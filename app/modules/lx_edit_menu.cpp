/*
 * Describes the Edit menu as data and builds context menus from the same description. For a
 * context menu, fill() writes the description, the gap command is picked out first, and the text
 * commands follow in their described order. The selector strings tie the parts together: they look
 * up the state in the window's menu bar, name the action and are sent along the responder chain
 * when it is triggered.
 */
#include "modules/lx_edit_menu.hpp"

#include "mosansview/module/lx_localization_module.hpp"
#include "platform/app/menu_bar.hpp"
#include "platform/app/responder_chain.hpp"

#include <QAction>
#include <QMenu>
#include <QTextEdit>

#include <algorithm>

using platform::CommandKey;
using platform::MenuDescription;
using platform::MenuItemDescription;
using platform::OptionKey;

namespace {

// Used to describe the item, to find it again and to choose its check, so all three must use the
// same string.
const QString kAddGap = QStringLiteral("add_gap");

// The filter for context menus: a text command newly added to fill() shows up there only if its
// selector is listed here too.
bool is_text_command(const QString &selector)
{
    static const QStringList commands = {QStringLiteral("undo:"),   QStringLiteral("redo:"),
                                         QStringLiteral("cut:"),    QStringLiteral("copy:"),
                                         QStringLiteral("paste:"),  QStringLiteral("pasteAsPlainText:"),
                                         QStringLiteral("delete:"), QStringLiteral("selectAll:")};
    return commands.contains(selector);
}

// Whether the command is on: as the window's Edit menu has it, or as the responder chain answers
// in a window without one.
bool enabled(const QString &selector, QTextEdit *view, const platform::MenuBar *bar,
             const std::function<bool()> &gap_check)
{
    if (const QAction *item = bar ? bar->itemWithSelector(selector) : nullptr)
        return item->isEnabled();
    // Reached only when no menu bar item has the selector. `gap_check` must not be empty here, as
    // calling an empty std::function throws; context_menu asks for the gap's state only after
    // testing it.
    if (selector == kAddGap)
        return gap_check();
    return platform::canPerformAction(selector, view->window());
}

QAction *add_command(QMenu &menu, const MenuItemDescription &command, QTextEdit *view, bool on)
{
    QString title = command.title;
    // The keys go into the title after a tab, which QMenu draws in the shortcut column. Setting
    // them as the action's shortcut would make them ambiguous with the menu bar's item, and Qt
    // then triggers neither.
    const QKeySequence keys = platform::keySequenceFor(command.key, command.modifiers);
    if (!keys.isEmpty())
        title += u'\t' + keys.toString(QKeySequence::NativeText);
    QAction *action = menu.addAction(title);
    action->setObjectName(command.action);
    action->setEnabled(on);
    const QString selector = command.action;
    // With `view` as the context object the connection ends when the view is destroyed, so the
    // captured pointer is not used after that.
    QObject::connect(action, &QAction::triggered, view,
                     [view, selector] { platform::sendActionAlongChain(selector, view, view->window()); });
    return action;
}

}  // namespace

void LXEditMenu::fill(MenuDescription &menu)
{
    menu.addItem(loc_str("Undo"), QStringLiteral("undo:"), QStringLiteral("z"));
    menu.addItem(loc_str("Redo"), QStringLiteral("redo:"), QStringLiteral("Z"));
    menu.addSeparator();
    menu.addItem(loc_str("Turn selection into gap"), kAddGap, QStringLiteral("g"));
    // Shares the letter "g" with the gap item, so its modifiers are set explicitly to tell the two
    // apart.
    menu.addItem(loc_str("Remove all gaps"), QStringLiteral("remove_all_gaps"), QStringLiteral("g")).modifiers =
        CommandKey | OptionKey;
    menu.addItem(loc_str("Show Source"), QStringLiteral("show_source_from_menu"), {});
    menu.addItem(loc_str("Show Preview"), QStringLiteral("show_preview_from_menu"), QStringLiteral("r"));
    menu.addSeparator();
    menu.addItem(loc_str("Cut"), QStringLiteral("cut:"), QStringLiteral("x"));
    menu.addItem(loc_str("Copy"), QStringLiteral("copy:"), QStringLiteral("c"));
    menu.addItem(loc_str("Paste"), QStringLiteral("paste:"), QStringLiteral("v"));
    menu.addItem(loc_str("Paste and Match Style"), QStringLiteral("pasteAsPlainText:"), QStringLiteral("V")).modifiers =
        CommandKey | OptionKey;
    menu.addItem(loc_str("Delete"), QStringLiteral("delete:"), {});
    menu.addItem(loc_str("Select All"), QStringLiteral("selectAll:"), QStringLiteral("a"));
}

QMenu *LXEditMenu::context_menu(QTextEdit *view, const std::function<bool()> &gap_check)
{
    const platform::MenuBar *bar = platform::MenuBar::of(view->window());
    // The Edit menu brings its states up to date as it is about to show (the clipboard is read
    // only then): the context menu takes them as the Edit menu would show them now.
    if (QMenu *edit = bar ? platform::MenuBar::menuOf(bar->itemWithSelector(QStringLiteral("undo:"))) : nullptr)
        emit edit->aboutToShow();
    MenuDescription edit_menu;
    fill(edit_menu);
    // The view owns the menu as its parent, so the menu lives as long as the view unless it is
    // deleted earlier.
    auto *menu = new QMenu(view);
    // The editor's own command comes first, above those every text view has.
    const auto gap_item = std::find_if(edit_menu.items.cbegin(), edit_menu.items.cend(),
                                       [](const MenuItemDescription &item) { return item.action == kAddGap; });
    if (gap_check && gap_item != edit_menu.items.cend())
        add_command(*menu, *gap_item, view, enabled(kAddGap, view, bar, gap_check));
    // A separator is only noted here and drawn before the next command that is kept, so none
    // stands first, last or doubled. With the gap item the groups are gap, Undo to Redo, Cut to
    // Select All: the two separators around the skipped gap and view commands become one.
    bool separate = !menu->isEmpty();
    for (const MenuItemDescription &item : edit_menu.items) {
        if (item.separator) {
            separate = !menu->isEmpty();
            continue;
        }
        // Also keeps the gap command from being added a second time.
        if (!is_text_command(item.action))
            continue;
        if (separate)
            menu->addSeparator();
        separate = false;
        add_command(*menu, item, view, enabled(item.action, view, bar, gap_check));
    }
    return menu;
}
