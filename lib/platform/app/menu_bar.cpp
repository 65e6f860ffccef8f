#include "menu_bar.hpp"

#include "platform/app/responder_chain.hpp"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace platform {

namespace {

constexpr const char *kMenuBarProperty = "_platform_menu_bar";
constexpr const char *kSelectorProperty = "_platform_selector";
constexpr const char *kTitleProperty = "_platform_title";
constexpr const char *kKeyProperty = "_platform_key";
constexpr const char *kModifiersProperty = "_platform_modifiers";
constexpr const char *kTagProperty = "_platform_tag";
constexpr const char *kAutoenablesProperty = "_platform_autoenables";
constexpr const char *kWindowItemProperty = "_platform_window_item";
constexpr const char *kShownOverProperty = "_platform_shown_over";

// Every menu bar, in the order its window was made: the Window menu lists the windows so.
QList<QPointer<MenuBar>> &allMenuBars()
{
    static QList<QPointer<MenuBar>> bars;
    return bars;
}

// "&" shows as itself, not as the mark of a mnemonic.
QString displayText(const QString &title)
{
    QString text = title;
    return text.replace(u'&', QLatin1String("&&"));
}

QString titleOf(const QAction *action)
{
    const QVariant title = action->property(kTitleProperty);
    return title.isValid() ? title.toString() : action->text();
}

QString windowTitleWithoutMark(const QWidget *window)
{
    QString title = window->windowTitle();
    return title.remove(QLatin1String("[*]"));
}

bool isTextWidget(const QObject *widget)
{
    return qobject_cast<const QTextEdit *>(widget) || qobject_cast<const QPlainTextEdit *>(widget) ||
           qobject_cast<const QLineEdit *>(widget);
}

// Keeps text widgets from taking key sequences that an item of their window's menu bar owns: the
// focus widget is asked first whether it overrides a shortcut (QEvent::ShortcutOverride), and a
// text widget says yes for Ctrl+Z, Ctrl+C, ... Here it is told no, and the matching item's
// enabled state is brought up to date just before the shortcut is looked up. A key press of such a
// sequence that reaches the widget after all (its item is disabled) is dropped, so a widget's own
// undo never runs behind the menu's back; so is one held with Ctrl or Alt that no item owns, which
// a text widget would type as its letter.
//
// It also gives the keys back to a window when a modal dialog over it closes and no window is
// active then: without a window manager that does it, the window would go on getting the keys the
// pointer sends it, but no key equivalent (they act in the active window only).
class KeyEquivalentGuard : public QObject {
public:
    using QObject::QObject;

    static void ensureInstalled()
    {
        static QPointer<KeyEquivalentGuard> guard;
        if (guard || !qApp)
            return;
        guard = new KeyEquivalentGuard(qApp);
        qApp->installEventFilter(guard);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Show || type == QEvent::Hide) {
            followDialog(watched, type);
            return false;
        }
        if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget)
            return false;
        MenuBar *bar = MenuBar::of(widget->window());
        if (!bar)
            return false;
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        QAction *item = bar->itemForKeys(QKeySequence(keyEvent->keyCombination()));
        if (!item)
            return type == QEvent::KeyPress && isTextWidget(widget) && typesWithACommandKey(*keyEvent);
        if (type == QEvent::ShortcutOverride) {
            bar->updateEnabledState(item);
            event->ignore();
        }
        return true;
    }

private:
    // A modal dialog remembers the window that was active when it showed (or, failing one, the
    // window it stands over), and gives it the keys back once it is gone, when no window took them.
    static void followDialog(QObject *watched, QEvent::Type type)
    {
        auto *dialog = qobject_cast<QWidget *>(watched);
        if (!dialog || !dialog->isWindow())
            return;
        if (type == QEvent::Show) {
            if (!dialog->isModal())
                return;
            QWidget *over = QApplication::activeWindow();
            if ((!over || over == dialog) && dialog->parentWidget())
                over = dialog->parentWidget()->window();
            dialog->setProperty(kShownOverProperty, QVariant::fromValue(QPointer<QObject>(over)));
            return;
        }
        const QVariant shown_over = dialog->property(kShownOverProperty);
        if (!shown_over.isValid())
            return;
        const QPointer<QWidget> over = qobject_cast<QWidget *>(shown_over.value<QPointer<QObject>>().data());
        QMetaObject::invokeMethod(
            qApp,
            [over] {
                if (over && over->isVisible() && !QApplication::activeWindow())
                    over->activateWindow();
            },
            Qt::QueuedConnection);
    }
};

// Follows the activation of the window: its items' states change with the window's focus.
class ActivationWatcher : public QObject {
public:
    ActivationWatcher(MenuBar *bar, QWidget *window) : QObject(bar), bar_(bar) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::ActivationChange)
            bar_->updateEnabledStates();
        return false;
    }

private:
    MenuBar *bar_;
};

}  // namespace

struct MenuBar::Private {
    // The window, while it is whole: QWidget's destructor still sends focus and activation events,
    // when the main window's own parts are gone (a QPointer to the derived type would be cast
    // wrongly then).
    QPointer<QWidget> windowWidget;
    QMainWindow *liveWindow() const { return qobject_cast<QMainWindow *>(windowWidget.data()); }
    QPointer<QMenuBar> bar;
    std::shared_ptr<MenuDescription> description;
    QList<QPointer<QMenu>> menus;         // every menu, submenus included
    QList<QPointer<QAction>> items;       // every item that sends an action
    QList<QPointer<QMenu>> windowsMenus;  // menus that list the windows

    QMenu *addMenu(MenuBar *owner, QWidget *parent, const MenuDescription &description);
    void fill(MenuBar *owner, QMenu *menu, const MenuDescription &description);
    void listWindows(QMenu *menu);
    void updateMenu(QMenu *menu, const QList<QObject *> &chain);
};

QMenu *MenuBar::Private::addMenu(MenuBar *owner, QWidget *parent, const MenuDescription &description)
{
    auto *menu = new QMenu(displayText(description.title), parent);
    menu->menuAction()->setProperty(kTitleProperty, description.title);
    menus.append(menu);
    if (description.role == MenuDescription::WindowsMenu)
        windowsMenus.append(menu);
    fill(owner, menu, description);
    QObject::connect(menu, &QMenu::aboutToShow, owner, [this, menu] {
        if (windowsMenus.contains(menu))
            listWindows(menu);
        if (QMainWindow *window = liveWindow())
            updateMenu(menu, responderChain(window));
    });
    return menu;
}

void MenuBar::Private::fill(MenuBar *owner, QMenu *menu, const MenuDescription &description)
{
    for (const MenuItemDescription &entry : description.items) {
        if (entry.separator) {
            menu->addSeparator();
            continue;
        }
        if (entry.submenu) {
            QMenu *submenu = addMenu(owner, menu, *entry.submenu);
            submenu->setTitle(displayText(entry.title));
            submenu->menuAction()->setProperty(kTitleProperty, entry.title);
            menu->addMenu(submenu);
            continue;
        }
        auto *item = new QAction(displayText(entry.title), menu);
        item->setProperty(kTitleProperty, entry.title);
        item->setProperty(kSelectorProperty, entry.action);
        item->setProperty(kKeyProperty, entry.key);
        item->setProperty(kModifiersProperty, entry.modifiers);
        item->setProperty(kTagProperty, entry.tag);
        item->setShortcut(keySequenceFor(entry.key, entry.modifiers));
        item->setShortcutContext(Qt::WindowShortcut);
        QObject::connect(item, &QAction::triggered, owner, [this, item] {
            const QString selector = selectorOf(item);
            if (QMainWindow *window = liveWindow())
                sendActionAlongChain(selector, item, window);
        });
        menu->addAction(item);
        items.append(item);
    }
}

void MenuBar::Private::listWindows(QMenu *menu)
{
    for (QAction *action : menu->actions()) {
        if (action->property(kWindowItemProperty).toBool()) {
            menu->removeAction(action);
            delete action;
        }
    }
    QList<QMainWindow *> windows;
    for (const QPointer<MenuBar> &bar : allMenuBars()) {
        if (bar && bar->window() && bar->window()->isVisible())
            windows.append(bar->window());
    }
    if (windows.isEmpty())
        return;
    // The active window is marked; while a window of ours has the focus, that is the one whose menu
    // is open, else this one.
    QWidget *active = QApplication::activeWindow();
    if (!windows.contains(active))
        active = liveWindow();

    auto *separator = new QAction(menu);
    separator->setSeparator(true);
    separator->setProperty(kWindowItemProperty, true);
    menu->addAction(separator);
    for (QMainWindow *listed : windows) {
        auto *item = new QAction(displayText(windowTitleWithoutMark(listed)), menu);
        item->setProperty(kWindowItemProperty, true);
        item->setCheckable(true);
        item->setChecked(listed == active);
        QObject::connect(item, &QAction::triggered, menu, [target = QPointer<QMainWindow>(listed)] {
            if (!target)
                return;
            if (target->isMinimized())
                target->showNormal();
            target->raise();
            target->activateWindow();
        });
        menu->addAction(item);
    }
}

void MenuBar::Private::updateMenu(QMenu *menu, const QList<QObject *> &chain)
{
    if (!autoenablesItems(menu))
        return;
    for (QAction *action : menu->actions()) {
        if (action->menu() || action->isSeparator() || !action->property(kSelectorProperty).isValid())
            continue;
        action->setEnabled(canPerformActionInChain(selectorOf(action), chain));
    }
}

MenuBar::MenuBar(QMainWindow *window, std::shared_ptr<MenuDescription> description)
    : QObject(window), d(std::make_unique<Private>())
{
    d->windowWidget = window;
    d->description = description ? std::move(description) : mainMenu();
    setObjectName(QStringLiteral("platformMenuBar"));
    auto *bar = new QMenuBar(window);
    d->bar = bar;
    if (d->description) {
        // The Help menu comes last, whatever its place in the description.
        QList<QMenu *> help;
        for (const MenuItemDescription &entry : d->description->items) {
            if (!entry.submenu)
                continue;
            QMenu *menu = d->addMenu(this, bar, *entry.submenu);
            menu->setTitle(displayText(entry.title));
            menu->menuAction()->setProperty(kTitleProperty, entry.title);
            if (entry.submenu->role == MenuDescription::HelpMenu)
                help.append(menu);
            else
                bar->addMenu(menu);
        }
        for (QMenu *menu : help)
            bar->addMenu(menu);
    }
    window->setMenuBar(bar);
    window->setProperty(kMenuBarProperty, QVariant::fromValue(QPointer<QObject>(this)));
    allMenuBars().append(this);

    KeyEquivalentGuard::ensureInstalled();
    new ActivationWatcher(this, window);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        const QWidget *own = d->liveWindow();
        // Walked with the keys, the menu bar takes the focus; its items still act on the widget
        // that had it.
        if (own && now && now == d->bar.data())
            setFocusBefore(d->bar, old && old->window() == own ? old : nullptr);
        if (own && ((old && old->window() == own) || (now && now->window() == own)))
            updateEnabledStates();
    });
    // Items are made enabled. Their states are first computed once the event loop runs again, after
    // whoever made the window has set it up; a menu whose automatic enabling is switched off in the
    // meantime keeps its items enabled as made.
    QMetaObject::invokeMethod(this, &MenuBar::updateEnabledStates, Qt::QueuedConnection);
}

MenuBar::~MenuBar()
{
    allMenuBars().removeAll(QPointer<MenuBar>(this));
    allMenuBars().removeAll(QPointer<MenuBar>());
}

MenuBar *MenuBar::of(const QWidget *window)
{
    if (!window)
        return nullptr;
    const QVariant stored = window->property(kMenuBarProperty);
    return stored.isValid() ? qobject_cast<MenuBar *>(stored.value<QPointer<QObject>>().data()) : nullptr;
}

QMainWindow *MenuBar::window() const
{
    return d->liveWindow();
}

QMenu *MenuBar::menu(const QString &title) const
{
    if (!d->bar)
        return nullptr;
    for (QAction *action : d->bar->actions()) {
        if (action->menu() && titleOf(action) == title)
            return action->menu();
    }
    return nullptr;
}

QAction *MenuBar::item(const QStringList &titlePath) const
{
    if (titlePath.size() < 2)
        return nullptr;
    QMenu *current = menu(titlePath.front());
    for (qsizetype i = 1; current && i < titlePath.size(); ++i) {
        QAction *found = itemInMenu(current, titlePath[i]);
        if (i == titlePath.size() - 1)
            return found;
        current = found ? found->menu() : nullptr;
    }
    return nullptr;
}

QAction *MenuBar::itemInMenu(const QMenu *menu, const QString &title)
{
    if (!menu)
        return nullptr;
    for (QAction *action : menu->actions()) {
        if (!action->isSeparator() && titleOf(action) == title)
            return action;
    }
    return nullptr;
}

QAction *MenuBar::itemWithSelector(const QString &selector) const
{
    for (const QPointer<QAction> &item : d->items) {
        if (item && selectorOf(item) == selector)
            return item;
    }
    return nullptr;
}

QMenu *MenuBar::menuOf(const QAction *item)
{
    return item && item->property(kSelectorProperty).isValid() ? qobject_cast<QMenu *>(item->parent()) : nullptr;
}

int MenuBar::tagOf(const QObject *sender)
{
    const auto *item = qobject_cast<const QAction *>(sender);
    return item && item->property(kSelectorProperty).isValid() ? item->property(kTagProperty).toInt() : 0;
}

QString MenuBar::selectorOf(const QAction *item)
{
    return item ? item->property(kSelectorProperty).toString() : QString();
}

void MenuBar::setKeyEquivalent(QAction *item, const QString &key)
{
    if (!item)
        return;
    const QVariant modifiers = item->property(kModifiersProperty);
    item->setProperty(kKeyProperty, key);
    item->setShortcut(keySequenceFor(key, modifiers.isValid() ? modifiers.toInt() : CommandKey));
}

QString MenuBar::keyEquivalentOf(const QAction *item)
{
    return item ? item->property(kKeyProperty).toString() : QString();
}

void MenuBar::setAutoenablesItems(QMenu *menu, bool on)
{
    if (menu)
        menu->setProperty(kAutoenablesProperty, on);
}

bool MenuBar::autoenablesItems(const QMenu *menu)
{
    if (!menu)
        return false;
    const QVariant stored = menu->property(kAutoenablesProperty);
    return !stored.isValid() || stored.toBool();
}

void MenuBar::updateEnabledStates()
{
    QMainWindow *window = d->liveWindow();
    if (!window)
        return;
    const QList<QObject *> chain = responderChain(window);
    for (const QPointer<QMenu> &menu : std::as_const(d->menus)) {
        if (menu)
            d->updateMenu(menu, chain);
    }
}

void MenuBar::updateEnabledState(QAction *item)
{
    QMainWindow *window = d->liveWindow();
    if (!item || !window || !d->items.contains(item))
        return;
    if (!autoenablesItems(qobject_cast<QMenu *>(item->parent())))
        return;
    item->setEnabled(canPerformAction(selectorOf(item), window));
}

QAction *MenuBar::itemForKeys(const QKeySequence &keys) const
{
    if (keys.isEmpty())
        return nullptr;
    const QKeyCombination typed = keys[0];
    const Qt::KeyboardModifiers modifiers = typed.keyboardModifiers() & ~Qt::KeypadModifier;
    const Qt::Key key = typed.key();
    const QKeySequence exact(QKeyCombination(modifiers, key));
    // A sign typed with Shift ("?" is Shift+/ on many layouts) arrives as the sign with Shift; a
    // letter's Shift is part of its equivalent.
    const bool sign = key < Qt::Key_A || key > Qt::Key_Z;
    const QKeySequence withoutShift(QKeyCombination(modifiers & ~Qt::ShiftModifier, key));
    for (const QPointer<QAction> &item : d->items) {
        if (!item)
            continue;
        const QKeySequence shortcut = item->shortcut();
        if (shortcut.isEmpty())
            continue;
        if (shortcut == exact || (sign && shortcut == withoutShift))
            return item;
    }
    return nullptr;
}

bool typesWithACommandKey(const QKeyEvent &event)
{
    const QString text = event.text();
    return (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && !text.isEmpty() && text.at(0).isPrint();
}

QKeyEvent withoutItsLetter(const QKeyEvent &event)
{
    return QKeyEvent(event.type(), event.key(), event.modifiers(), event.nativeScanCode(), event.nativeVirtualKey(),
                     event.nativeModifiers(), QString(), event.isAutoRepeat(), quint16(event.count()), event.device());
}

}  // namespace platform
