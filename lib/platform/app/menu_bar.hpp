#pragma once
// The menu bar of one window, made from a menu description. Each item is a QAction carrying its
// selector; triggering it sends the selector along the window's responder chain
// (responder_chain.hpp). Enabled states follow the chain: they are recomputed when a menu is about
// to show, when the focus or the active window changes, before a key equivalent is looked up, and
// on updateEnabledStates(), except in a menu whose automatic enabling was switched off, whose items
// keep the state set last. Items are made enabled; their states are first computed when the event
// loop next runs (or on updateEnabledStates()), so a menu whose automatic enabling is switched off
// while its window is made keeps its items enabled.
//
// Keyboard equivalents work through the menu even when a text widget has the focus: the menu bar
// keeps a text widget of its window from taking a key sequence that an item of the menu bar owns
// (Ctrl+Z reaches "Undo" and the document's history, not the widget's own undo), and from typing
// the letter of a key held with Ctrl or Alt that no item owns. They work after a modal dialog too:
// a window left without the keys when one closes (no window manager gave them back) takes them.
//
// A window's menu bar is found again with MenuBar::of(window); items are found by their titles, as
// the desktop platform finds them.

#include "platform/app/menu_description.hpp"

#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

class QAction;
class QKeySequence;
class QMainWindow;
class QMenu;
class QWidget;

namespace platform {

class MenuBar : public QObject {
    Q_OBJECT
public:
    // Makes the window's menu bar from the description and installs it; the MenuBar is a child of
    // the window. With a null description, the application's main menu is used.
    explicit MenuBar(QMainWindow *window, std::shared_ptr<MenuDescription> description = nullptr);
    ~MenuBar() override;

    static MenuBar *of(const QWidget *window);

    QMainWindow *window() const;
    // The top-level menu with that title, or null.
    QMenu *menu(const QString &title) const;
    // The item found by titles from the menu bar down ({"Edit", "Undo"}; {"Format", "Font",
    // "Bold"}), or null.
    QAction *item(const QStringList &titlePath) const;
    // The item with that title directly in `menu`, or null.
    static QAction *itemInMenu(const QMenu *menu, const QString &title);
    // The first item, in the order of the description, that sends `selector`; null when none does.
    QAction *itemWithSelector(const QString &selector) const;
    // The menu an item of a menu bar stands in; null for any other action.
    static QMenu *menuOf(const QAction *item);

    // The selector an item sends; empty for an entry, a separator or a foreign action.
    static QString selectorOf(const QAction *item);
    // Sets an item's key equivalent, keeping the modifier keys it was made with ("" removes it).
    static void setKeyEquivalent(QAction *item, const QString &key);
    static QString keyEquivalentOf(const QAction *item);
    // The tag of the item that sent an action (its description's); 0 for any other sender.
    static int tagOf(const QObject *sender);

    // Automatic enabling of a menu's items (on by default).
    static void setAutoenablesItems(QMenu *menu, bool on);
    static bool autoenablesItems(const QMenu *menu);

    // Recomputes the enabled state of every item of every menu that enables automatically.
    void updateEnabledStates();
    // Recomputes one item's state, when its menu enables automatically.
    void updateEnabledState(QAction *item);

    // The item whose key equivalent the keys are, or null. A key typed with Shift for a sign that
    // needs it ("?" "+" "{") and a key of the keypad match too.
    QAction *itemForKeys(const QKeySequence &keys) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Whether the key is held with Ctrl or Alt and carries a letter, which Qt's text widgets would
// type (Alt+F as an "f"): a command, never typing. (AltGr, with which some layouts type "@" or
// "€", is neither.)
bool typesWithACommandKey(const QKeyEvent &event);
// The same key without the letter it carries: a text widget given it runs what the key names
// (Copy, Select All) and types nothing.
QKeyEvent withoutItsLetter(const QKeyEvent &event);

}  // namespace platform
