/*
 * Checks that a window's menu bar is made from a plain description, sends its items' selectors
 * along the responder chain, takes its keys before a focused text widget does, and lists the
 * windows. sampleMenu() supplies the description, and EditorWindow puts it on a main window with
 * an editor, a button and a Controller, whose counters show which selectors arrived. Enabled
 * states follow the chain only when they are recomputed: by updateEnabledStates(), a menu about to
 * show, a focus change or a key press, among others. So a test that flips canUndo must cause one
 * of these before it reads an item. Tests that press keys or move the focus first need the window
 * shown and active.
 */
#include "platform/app/menu_bar.hpp"
#include "platform/app/responder_chain.hpp"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

namespace {

using platform::MenuBar;
using platform::MenuDescription;

// A menu bar like the program's, shortened; the Help menu is described before the Window menu.
std::shared_ptr<MenuDescription> sampleMenu()
{
    // The outermost description needs no title: its submenus become the menus of the bar.
    auto bar = std::make_shared<MenuDescription>();
    auto app = std::make_shared<MenuDescription>("Kestro");
    app->addItem("About Kestro", "orderFrontStandardAboutPanel:", "");
    app->addSeparator();
    app->addItem("Preferences", "openPreferences:", ",");
    bar->addSubmenu(app);

    auto file = std::make_shared<MenuDescription>("File");
    file->addItem("New", "newDocument:", "n");
    file->addItem("Open…", "openDocument:", "o");
    file->addSeparator();
    file->addItem("Close", "performClose:", "w");
    file->addItem("Revert to Saved", "revertDocumentToSaved:", "");
    file->addSeparator();
    file->addItem("Print…", "printDocument:", "p");
    auto exportMenu = std::make_shared<MenuDescription>("Export");
    exportMenu->addItem("RTF …", "exportRTF:", "");
    // The Export entry is put together by hand because it belongs in the middle of the menu.
    // "Revert to Saved" is item 4, counting the separator, so the entry goes in at 5 and pushes
    // the next separator to 6.
    platform::MenuItemDescription exportEntry;
    exportEntry.title = "Export";
    exportEntry.submenu = exportMenu;
    file->insertItem(exportEntry, file->indexOfItemWithTitle("Revert to Saved") + 1);
    bar->addSubmenu(file);

    auto edit = std::make_shared<MenuDescription>("Edit");
    edit->addItem("Undo", "undo:", "z");
    // A capital letter stands for Shift, so Redo gets Ctrl+Shift+Z while Undo, with the small
    // letter, gets Ctrl+Z.
    edit->addItem("Redo", "redo:", "Z");
    edit->addSeparator();
    edit->addItem("Turn selection into gap", "add_gap", "g");
    // Setting the modifiers replaces the default, which is CommandKey alone, so CommandKey has to
    // be named again. Without OptionKey this item would share its key with the one above.
    edit->addItem("Remove all gaps", "remove_all_gaps", "g").modifiers = platform::CommandKey | platform::OptionKey;
    edit->addSeparator();
    edit->addItem("Cut", "cut:", "x");
    edit->addItem("Copy", "copy:", "c");
    edit->addItem("Paste", "paste:", "v");
    edit->addItem("Select All", "selectAll:", "a");
    // An item with neither a selector nor a submenu: nothing can answer it, so automatic enabling
    // turns it off.
    edit->addItem("Spelling & Grammar", "", "");
    bar->addSubmenu(edit);

    auto format = std::make_shared<MenuDescription>("Format");
    auto font = std::make_shared<MenuDescription>("Font");
    font->addItem("Bold", "addFontTrait:", "b");
    font->addItem("Bigger", "modifyFont:", "+");
    auto text = std::make_shared<MenuDescription>("Text");
    text->addItem("Center", "alignCenter:", "|");
    text->addItem("Copy Ruler", "copyRuler:", "c").modifiers = platform::CommandKey | platform::ControlKey;
    format->addSubmenu(font);
    format->addSubmenu(text);
    bar->addSubmenu(format);

    auto help = std::make_shared<MenuDescription>("Help");
    // The role, not the position in the description, sends this menu to the end of the bar.
    help->role = MenuDescription::HelpMenu;
    help->addItem("Kestro Help", "open_help_url:", "?");
    bar->addSubmenu(help);

    auto window = std::make_shared<MenuDescription>("Window");
    window->role = MenuDescription::WindowsMenu;
    window->addItem("Minimize", "performMiniaturize:", "m");
    window->addItem("Zoom", "performZoom:", "");
    window->addSeparator();
    window->addItem("Bring All To Front", "arrangeInFront:", "");
    bar->addSubmenu(window);
    return bar;
}

// A separator becomes an empty string, so the expected lists check where the separators stand too.
// The texts are those shown, with any "&" still doubled.
QStringList titles(const QList<QAction *> &actions)
{
    QStringList result;
    for (const QAction *action : actions)
        result.append(action->isSeparator() ? QString() : action->text());
    return result;
}

// The window controller of the tests: answers by slots, validates Undo.
class Controller : public QObject, public platform::ActionValidator {
    Q_OBJECT
public:
    // Q_INVOKABLE puts the method in the meta object, where it can be called by name. A selector
    // with a colon reaches a method that takes the sender, as "undo:" does here; "add_gap",
    // without one, reaches a method with no argument.
    Q_INVOKABLE void undo(QObject *sender)
    {
        ++undos;
        lastSender = sender;
    }
    Q_INVOKABLE void redo(QObject *) { ++redos; }
    Q_INVOKABLE void add_gap() { ++gaps; }
    Q_INVOKABLE void remove_all_gaps() { ++removals; }
    // Only "undo:" depends on canUndo; every other selector is allowed. Changing canUndo tells
    // nobody, so the items keep their old states until the next recomputation.
    bool validateAction(const QString &selector) const override { return selector != "undo:" || canUndo; }

    bool canUndo = true;
    int undos = 0;
    int redos = 0;
    int gaps = 0;
    int removals = 0;
    QObject *lastSender = nullptr;
};

// A document window: an editor, a button, the controller linked after the window, a menu bar.
struct EditorWindow {
    // Members are destroyed in reverse order, so the controller goes before the window that has it
    // as next responder. The editor and the button start without a parent; the layout and the
    // central widget hand them to the window, which deletes them.
    QMainWindow window;
    QPlainTextEdit *editor = new QPlainTextEdit;
    QPushButton *button = new QPushButton("OK");
    Controller controller;
    MenuBar *bar = nullptr;

    explicit EditorWindow(const QString &title = "Untitled")
    {
        auto *content = new QWidget;
        auto *layout = new QVBoxLayout(content);
        layout->addWidget(editor);
        layout->addWidget(button);
        window.setCentralWidget(content);
        window.setWindowTitle(title);
        // Puts the controller behind the window in the chain, which is how the Edit menu's own
        // selectors, such as "add_gap", get to it.
        platform::setNextResponder(&window, &controller);
        bar = new MenuBar(&window, sampleMenu());
        // The window is not shown yet, so this only marks the editor as the widget to get the
        // focus once the window is active.
        editor->setFocus();
    }
    // Handles events until the window is active and returns false if that takes too long. Callers
    // assert the result, since keys and focus changes would otherwise go astray.
    bool showActive()
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
    // Finds items directly in a top menu; one in a nested menu, such as Format > Font > Bold,
    // needs bar->item() with the whole path.
    QAction *item(const QString &menu, const QString &title) const { return bar->item({menu, title}); }
};

}  // namespace

TEST(MenuBar, IsMadeFromTheDescription)
{
    EditorWindow w;
    MenuBar *bar = w.bar;
    // Only the window itself leads to its menu bar; a widget inside it gives null.
    EXPECT_EQ(MenuBar::of(&w.window), bar);
    EXPECT_EQ(MenuBar::of(w.editor), nullptr);
    EXPECT_EQ(bar->window(), &w.window);

    // The Help menu comes last.
    EXPECT_EQ(titles(w.window.menuBar()->actions()),
              (QStringList{"Kestro", "File", "Edit", "Format", "Window", "Help"}));
    EXPECT_EQ(titles(bar->menu("File")->actions()),
              (QStringList{"New", "Open…", "", "Close", "Revert to Saved", "Export", "", "Print…"}));
    QAction *exportEntry = MenuBar::itemInMenu(bar->menu("File"), "Export");
    ASSERT_TRUE(exportEntry && exportEntry->menu());
    EXPECT_EQ(titles(exportEntry->menu()->actions()), QStringList{"RTF …"});
    EXPECT_EQ(MenuBar::selectorOf(exportEntry), "");
    // The character alone decides the key: "|" gets no Shift, even where a keyboard needs Shift to
    // type it. In the next line ControlKey becomes Meta, because Ctrl already stands for
    // CommandKey.
    EXPECT_EQ(bar->item({"Format", "Text", "Center"})->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Bar));
    EXPECT_EQ(bar->item({"Format", "Text", "Copy Ruler"})->shortcut(), QKeySequence(Qt::CTRL | Qt::META | Qt::Key_C));
    EXPECT_EQ(bar->item({"Format", "Font", "Bigger"})->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Plus));
    // One unknown step makes the whole path null, though "Bold" does exist under Format > Font.
    EXPECT_EQ(bar->item({"Format", "Missing", "Bold"}), nullptr);
    EXPECT_EQ(bar->menu("Missing"), nullptr);

    QAction *redo = w.item("Edit", "Redo");
    ASSERT_NE(redo, nullptr);
    EXPECT_EQ(MenuBar::selectorOf(redo), "redo:");
    EXPECT_EQ(MenuBar::keyEquivalentOf(redo), "Z");
    EXPECT_EQ(redo->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    EXPECT_EQ(redo->shortcutContext(), Qt::WindowShortcut);
    EXPECT_EQ(w.item("Kestro", "Preferences")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
    EXPECT_EQ(w.item("Help", "Kestro Help")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Question));

    // An "&" is shown as itself; the item is still found by its title.
    QAction *spelling = w.item("Edit", "Spelling & Grammar");
    ASSERT_NE(spelling, nullptr);
    EXPECT_EQ(spelling->text(), "Spelling && Grammar");

    // A key equivalent changed later keeps the item's modifiers.
    QAction *removeAll = w.item("Edit", "Remove all gaps");
    MenuBar::setKeyEquivalent(removeAll, "r");
    EXPECT_EQ(removeAll->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R));
    EXPECT_EQ(MenuBar::keyEquivalentOf(removeAll), "r");
    // An empty key takes the whole shortcut away, the modifiers with it.
    MenuBar::setKeyEquivalent(removeAll, "");
    EXPECT_TRUE(removeAll->shortcut().isEmpty());

    // Without a description of its own a window gets the application's main menu.
    platform::setMainMenu(sampleMenu());
    QMainWindow other;
    MenuBar fromMain(&other);
    EXPECT_EQ(other.menuBar()->actions().size(), 6);
    // The main menu is shared by the whole program, so it is cleared for the tests that follow.
    // The check above is an EXPECT, so this line runs even if that fails.
    platform::setMainMenu(nullptr);
}

TEST(MenuBar, ItemsAreEnabledWhileTheChainAnswersAndValidatesThem)
{
    EditorWindow w;
    QMenu *edit = w.bar->menu("Edit");
    // Made enabled; a menu whose automatic enabling is switched off while the window is made keeps that.
    EXPECT_TRUE(w.item("Kestro", "Preferences")->isEnabled());
    MenuBar::setAutoenablesItems(edit, false);
    EXPECT_FALSE(MenuBar::autoenablesItems(edit));
    w.item("Edit", "Undo")->setEnabled(false);
    // The first recomputation waits for the event loop. Until this call Preferences is still
    // enabled although nobody answers it; the Edit menu has to be switched off before it to keep
    // the states set by hand.
    QCoreApplication::processEvents();

    const auto enabled = [&w](const QString &menu, const QString &title) { return w.item(menu, title)->isEnabled(); };
    EXPECT_FALSE(enabled("Kestro", "Preferences"));  // nobody answers
    EXPECT_FALSE(enabled("File", "New"));
    EXPECT_TRUE(enabled("File", "Close"));  // the window
    EXPECT_TRUE(enabled("Window", "Minimize"));
    EXPECT_FALSE(enabled("Window", "Bring All To Front"));  // no window is visible
    EXPECT_FALSE(w.bar->item({"Format", "Font", "Bold"})->isEnabled());
    // Export has no selector either, but its submenu keeps it enabled, unlike "Spelling & Grammar"
    // further down.
    EXPECT_TRUE(MenuBar::itemInMenu(w.bar->menu("File"), "Export")->isEnabled());  // an entry
    // The Edit menu keeps its states.
    EXPECT_FALSE(enabled("Edit", "Undo"));
    EXPECT_TRUE(enabled("Edit", "Cut"));
    EXPECT_TRUE(enabled("Edit", "Spelling & Grammar"));

    MenuBar::setAutoenablesItems(edit, true);
    w.bar->updateEnabledStates();
    EXPECT_TRUE(enabled("Edit", "Undo"));  // the controller answers and allows it
    EXPECT_TRUE(enabled("Edit", "Redo"));
    // The chain starts at the editor, which answers "cut:" but has nothing selected. Select All
    // needs no selection, so it is enabled.
    EXPECT_FALSE(enabled("Edit", "Cut"));  // no selection
    EXPECT_TRUE(enabled("Edit", "Select All"));
    EXPECT_FALSE(enabled("Edit", "Spelling & Grammar"));  // no action

    w.controller.canUndo = false;
    w.bar->updateEnabledStates();
    EXPECT_FALSE(enabled("Edit", "Undo"));
    // A menu about to show recomputes its items.
    w.controller.canUndo = true;
    // Emitting the signal stands for opening the menu, so no popup has to appear.
    emit edit->aboutToShow();
    EXPECT_TRUE(enabled("Edit", "Undo"));

    // Triggering sends the selector along the window's chain, the item as sender.
    w.item("Edit", "Undo")->trigger();
    w.item("Edit", "Turn selection into gap")->trigger();
    EXPECT_EQ(w.controller.undos, 1);
    EXPECT_EQ(w.controller.lastSender, w.item("Edit", "Undo"));
    EXPECT_EQ(w.controller.gaps, 1);
}

TEST(MenuBar, KeyEquivalentsReachTheMenuNotTheFocusedTextWidget)
{
    // Another window's menu bar owns the same keys; only the active window's items answer them.
    EditorWindow behind("Behind");
    // Shown but not active: this window must be on screen for its equal shortcuts to be real
    // rivals.
    behind.window.show();
    EditorWindow w;
    ASSERT_TRUE(w.showActive());
    w.editor->setFocus();
    // The typing gives the editor something of its own to undo, so a key that slipped past the
    // menu would change the text.
    QTest::keyClicks(w.editor, "abc");
    ASSERT_EQ(w.editor->toPlainText(), "abc");

    QTest::keyClick(w.editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w.controller.undos, 1);
    EXPECT_EQ(w.editor->toPlainText(), "abc");  // the widget's own undo would have removed the typing
    QTest::keyClick(w.editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(w.controller.redos, 1);
    QTest::keyClick(w.editor, Qt::Key_G, Qt::ControlModifier);
    QTest::keyClick(w.editor, Qt::Key_G, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(w.controller.gaps, 1);
    EXPECT_EQ(w.controller.removals, 1);
    EXPECT_EQ(behind.controller.undos + behind.controller.redos + behind.controller.gaps, 0);

    // Nothing to undo: the item is disabled and the key does nothing at all.
    w.controller.canUndo = false;
    // No explicit update is needed after canUndo changes, as the key press brings the states up to
    // date itself. The count stays at the 1 of the first press, and the editor's own undo does not
    // step in.
    QTest::keyClick(w.editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w.controller.undos, 1);
    EXPECT_EQ(w.editor->toPlainText(), "abc");

    // A state left stale is brought up to date before the key is looked up.
    w.editor->selectAll();
    // Emptied first, so that "abc" can only come from the copy made by the key below.
    QGuiApplication::clipboard()->clear();
    w.item("Edit", "Copy")->setEnabled(false);
    QTest::keyClick(w.editor, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "abc");

    // Keys the menu does not own still reach the widget.
    QTest::keyClick(w.editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(w.editor, "d");
    EXPECT_EQ(w.editor->toPlainText(), "abcd");
}

// A key held with Ctrl or Alt that no item owns is no letter typed, in any text widget of the
// window; without them, or with Shift alone, the letter is typed.
TEST(MenuBar, KeysHeldWithCtrlOrAltTypeNoLetter)
{
    EditorWindow w;
    auto *line = new QLineEdit;
    auto *rich = new QTextEdit;
    // The layout makes both widgets children of this window, so the window owns them and its
    // handling of keys covers them.
    w.window.centralWidget()->layout()->addWidget(line);
    w.window.centralWidget()->layout()->addWidget(rich);
    ASSERT_TRUE(w.showActive());
    const std::vector<std::pair<QWidget *, std::function<QString()>>> widgets = {
        {w.editor, [&] { return w.editor->toPlainText(); }},
        {line, [&] { return line->text(); }},
        {rich, [&] { return rich->toPlainText(); }},
    };
    for (const auto &[widget, text] : widgets) {
        SCOPED_TRACE(widget->metaObject()->className());
        widget->setFocus();
        // None of these four combinations belongs to an item of sampleMenu(): V is taken with Ctrl
        // alone, and F, Q and E not at all.
        QTest::keyClick(widget, Qt::Key_F, Qt::AltModifier);
        QTest::keyClick(widget, Qt::Key_V, Qt::AltModifier | Qt::ShiftModifier);
        QTest::keyClick(widget, Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier);
        QTest::keyClick(widget, Qt::Key_E, Qt::ControlModifier);
        EXPECT_EQ(text(), QString());
        QTest::keyClicks(widget, QStringLiteral("fV"));
        EXPECT_EQ(text(), QStringLiteral("fV"));
    }
}

TEST(MenuBar, FocusChangesRecomputeTheStates)
{
    EditorWindow w;
    ASSERT_TRUE(w.showActive());
    w.editor->setPlainText("hello");
    w.editor->selectAll();
    w.editor->setFocus();
    w.bar->updateEnabledStates();
    QAction *copy = w.item("Edit", "Copy");
    EXPECT_TRUE(copy->isEnabled());
    w.button->setFocus();
    // Read without an update or a turn of the event loop in between, so the states must change
    // together with the focus. The editor keeps its selection meanwhile, which is why Copy comes
    // back below.
    EXPECT_FALSE(copy->isEnabled());
    w.editor->setFocus();
    EXPECT_TRUE(copy->isEnabled());
}

TEST(MenuBar, TheWindowsMenuListsTheWindowsAndMarksTheActiveOne)
{
    // "[*]" is Qt's placeholder for the mark of a modified window; the menu must list the title
    // without it.
    EditorWindow alpha("Alpha[*]");
    EditorWindow beta("Beta");
    EditorWindow hidden("Hidden");
    QMainWindow withoutMenuBar;
    withoutMenuBar.setWindowTitle("Plain");
    withoutMenuBar.show();
    alpha.window.show();
    ASSERT_TRUE(beta.showActive());

    QMenu *windows = alpha.bar->menu("Window");
    emit windows->aboutToShow();
    emit windows->aboutToShow();  // rebuilt, not appended twice
    const QList<QAction *> items = windows->actions();
    // The described items stay in front, followed by a separator and the windows. Hidden is
    // missing because it is not visible, Plain because it has no menu bar.
    EXPECT_EQ(titles(items), (QStringList{"Minimize", "Zoom", "", "Bring All To Front", "", "Alpha", "Beta"}));
    ASSERT_EQ(items.size(), 7);
    EXPECT_TRUE(items[5]->isCheckable());
    EXPECT_FALSE(items[5]->isChecked());
    EXPECT_TRUE(items[6]->isChecked());
    EXPECT_TRUE(items[5]->isEnabled());
    // The window entries carry no selector, yet they stay enabled and activate their window when
    // triggered.
    EXPECT_EQ(MenuBar::selectorOf(items[5]), "");

    items[5]->trigger();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&alpha.window));
    emit windows->aboutToShow();
    // Fetched from the menu again, because the list was rebuilt and the actions held in items may
    // be gone.
    EXPECT_TRUE(windows->actions()[5]->isChecked());
    EXPECT_FALSE(windows->actions()[6]->isChecked());
}

#include "menu_bar_test.moc"
