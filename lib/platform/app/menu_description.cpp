/*
 * Builds the tree of menus and items that MenuBar turns into Qt menus, and translates each item's
 * key notation when its action is made. Items are stored by value but submenus by shared pointer,
 * so a copied item opens the same submenu. MenuBar's constructor falls back on mainMenu(), so
 * setMainMenu() has to run before a window relies on it.
 */
#include "menu_description.hpp"

namespace platform {

QKeySequence keySequenceFor(const QString &key, int modifiers)
{
    if (key.size() != 1)
        return {};
    const QChar character = key.front();
    Qt::KeyboardModifiers keys;
    if (modifiers & CommandKey)
        keys |= Qt::ControlModifier;
    if (modifiers & OptionKey)
        keys |= Qt::AltModifier;
    if (modifiers & ControlKey)
        keys |= Qt::MetaModifier;
    // Tested before toUpper() below erases the case: "z" with CommandKey stays Ctrl+Z.
    if ((modifiers & ShiftKey) || character.isUpper())
        keys |= Qt::ShiftModifier;
    // Qt's keys for letters are the upper-case code points; the printable ASCII signs ("," "?" "{"
    // "|" "+" ...) and the digits are their own code points.
    const auto code = static_cast<Qt::Key>(character.toUpper().unicode());
    return QKeySequence(QKeyCombination(keys, code));
}

MenuItemDescription MenuItemDescription::separatorItem()
{
    MenuItemDescription item;
    item.separator = true;
    return item;
}

MenuItemDescription &MenuDescription::addItem(const QString &title, const QString &action, const QString &key)
{
    MenuItemDescription item;
    item.title = title;
    item.action = action;
    item.key = key;
    items.push_back(std::move(item));
    // The reference points into the vector, so a later add or insert may invalidate it.
    return items.back();
}

void MenuDescription::addSeparator()
{
    items.push_back(MenuItemDescription::separatorItem());
}

MenuItemDescription &MenuDescription::addSubmenu(std::shared_ptr<MenuDescription> menu)
{
    MenuItemDescription item;
    // The title is read before the move empties `menu`.
    item.title = menu ? menu->title : QString();
    item.submenu = std::move(menu);
    items.push_back(std::move(item));
    return items.back();
}

void MenuDescription::insertItem(MenuItemDescription item, int index)
{
    const auto size = static_cast<int>(items.size());
    // With three items, -1 and 4 both become 3, which appends.
    const int at = index < 0 || index > size ? size : index;
    items.insert(items.begin() + at, std::move(item));
}

int MenuDescription::indexOfItemWithTitle(const QString &title) const
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Separators have empty titles; skipping them keeps a search for "" from finding one.
        if (!items[i].separator && items[i].title == title)
            return static_cast<int>(i);
    }
    return -1;
}

std::shared_ptr<MenuDescription> MenuDescription::submenuWithTitle(const QString &title) const
{
    const int index = indexOfItemWithTitle(title);
    // Null also when the titled item opens no submenu.
    return index < 0 ? nullptr : items[static_cast<std::size_t>(index)].submenu;
}

namespace {

std::shared_ptr<MenuDescription> &mainMenuHolder()
{
    static std::shared_ptr<MenuDescription> menu;
    return menu;
}

}  // namespace

void setMainMenu(std::shared_ptr<MenuDescription> menu)
{
    mainMenuHolder() = std::move(menu);
}

std::shared_ptr<MenuDescription> mainMenu()
{
    return mainMenuHolder();
}

}  // namespace platform
