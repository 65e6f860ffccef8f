#pragma once
// A menu bar as the program describes it, built once at launch from its table of menus and
// items, and made into a real menu bar for every window (menu_bar.hpp). Items carry no target:
// each sends its action (a selector name) along the responder chain of its window.
//
// Key equivalents follow the desktop platform's notation and are mapped to Linux keys: Command
// becomes Ctrl, Option becomes Alt, Control becomes Meta, and an upper-case letter adds Shift.

#include <QKeySequence>
#include <QString>
#include <memory>
#include <vector>

namespace platform {

enum KeyModifier {
    CommandKey = 1 << 0,
    OptionKey = 1 << 1,
    ShiftKey = 1 << 2,
    ControlKey = 1 << 3,
};

// The Linux key sequence of a key equivalent: "" gives none; "Z" with CommandKey gives
// Ctrl+Shift+Z; "," with CommandKey gives Ctrl+,; "?" with CommandKey gives Ctrl+?.
QKeySequence keySequenceFor(const QString &key, int modifiers);

struct MenuDescription;

struct MenuItemDescription {
    QString title;
    QString action;              // a selector name; empty for none
    QString key;                 // one character, or empty for none
    int modifiers = CommandKey;  // used only with a key
    // Which variant of a shared action the item asks for, read by the receiver from the sending
    // item (MenuBar::tagOf): "Bold" and "Italic" both send addFontTrait:.
    int tag = 0;
    bool separator = false;
    std::shared_ptr<MenuDescription> submenu;  // an entry that opens a submenu

    static MenuItemDescription separatorItem();
};

struct MenuDescription {
    // What a menu is to the desktop besides its items.
    enum Role {
        PlainMenu,
        WindowsMenu,  // lists the open windows below its own items, the active one marked
        HelpMenu,
    };

    QString title;
    Role role = PlainMenu;
    std::vector<MenuItemDescription> items;

    explicit MenuDescription(QString title = {}) : title(std::move(title)) {}

    // Appends an item and returns it, so its modifiers can be set.
    MenuItemDescription &addItem(const QString &title, const QString &action, const QString &key);
    void addSeparator();
    // Appends an entry titled like `menu` that opens it.
    MenuItemDescription &addSubmenu(std::shared_ptr<MenuDescription> menu);
    void insertItem(MenuItemDescription item, int index);

    // The index of the first item with the title, or -1; the item's submenu by the entry's title.
    int indexOfItemWithTitle(const QString &title) const;
    std::shared_ptr<MenuDescription> submenuWithTitle(const QString &title) const;
};

// The application's menu bar, set once at launch (like the platform's main menu); every window
// made afterwards gets its own menu bar made from it. Null before it is set.
void setMainMenu(std::shared_ptr<MenuDescription> menu);
std::shared_ptr<MenuDescription> mainMenu();

}  // namespace platform
