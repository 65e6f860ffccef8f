// The Edit menu of a real window, as the program makes it, follows what its commands can act on:
// Cut, Copy and Delete the selection of the text widget with the focus, "Turn selection into gap"
// a selection or a word or gap at the editor's caret, the pastes text on the clipboard, which is
// read only when the menu is about to show.

#include "window_test_support.hpp"

#include "platform/app/menu_bar.hpp"
#include "platform/foundation/bundle.hpp"
#include "preview/lx_preview_textview_controller.hpp"
#include "screenshot_folder.hpp"
#include "shell/app_delegate.hpp"
#include "sidebar/lx_sidebar_view.hpp"
#include "source_text/lx_source_text_view.hpp"
#include "source_text/lx_source_textview_controller.hpp"
#include "window/lx_editor_window.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMap>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTextCursor>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using namespace window_test;

namespace {

// Two spaces between the first two words, and two inside the gap.
const QString kText = QStringLiteral("Eins  zwei _drei  vier_ fünf.");
// Both numbers are caret positions in kText, counted from 0. "Eins" fills 0 to 3 and the two
// spaces 4 and 5, so a caret at 5 has a space on either side and touches no word. The underscores
// stand at 11 and 22, and the two spaces inside the gap at 16 and 17, so a caret at 17 touches no
// letter either but lies within the gap. A change to kText must keep these two and the range 6 to
// 10, which is "zwei", in step.
constexpr int kBetweenSpaces = 5;
constexpr int kSpacesInGap = 17;

// The members tests use are public because the `reach` functions of the cases below are plain
// lambdas, not members, and drive the window through a reference to the fixture.
class EditMenuTest : public ::testing::Test {
public:
    void SetUp() override
    {
        // The language comes first: the menu description is made from the bundle on the next line,
        // and item() looks commands up by their English titles.
        platform::Bundle::main().setLanguage(QStringLiteral("en"));
        menu_scope_.emplace(AppDelegate::menu_description(platform::Bundle::main()));
        made_.emplace(kText, &delegate_scope_.delegate);
        made_->controller->window()->activateWindow();
        // Focus takes effect only in the active window, and the states of Cut, Copy and Delete
        // depend on it. A failure here keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(made_->controller->window()));
    }

    LXKestroWindowController &controller() const { return *made_->controller; }
    LXSourceTextView *editor() const { return made_->controller->src_text_controller()->view(); }
    QWidget *preview() const { return made_->controller->preview_text_controller()->view(); }
    QAction *item(const char *title) const { return made_->item(title); }

    // The anchor goes to `from` and the caret to `to`; equal values leave a bare caret without a
    // selection. textCursor() returns a copy, so the editor changes only with setTextCursor().
    void select(int from, int to) const
    {
        QTextCursor cursor = editor()->textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        editor()->setTextCursor(cursor);
    }

    // Opens the Edit menu and closes it again, as a look into it does.
    void look_into_menu() const
    {
        QMenu *menu = made_->controller->edit_menu();
        // popup() returns at once, where exec() would wait for a choice. It emits aboutToShow on
        // the way, which is the moment the paste items are brought up to date.
        menu->popup(QPoint(0, 0));
        QCoreApplication::processEvents();
        menu->hide();
        QCoreApplication::processEvents();
    }

protected:
    // Members are destroyed from the last to the first, so the window goes before the menu scope
    // and the delegate it was made with. The last two are optional because they can be built only
    // once SetUp has set the language.
    KeptLanguage kept_language_;
    DelegateScope delegate_scope_;
    std::optional<MainMenuScope> menu_scope_;
    std::optional<WindowedDocument> made_;
};

// The cases fill this by position, so the order matters: Cut, Copy, Delete, "Turn selection into
// gap".
struct ItemStates {
    bool cut, copy, erase, gap;
};

// `reach` brings a fresh window into the state to be tested; `expected` is what the four items
// must then show.
struct MenuCase {
    const char *name;
    std::function<void(EditMenuTest &)> reach;
    ItemStates expected;
};

// GoogleTest finds this through the namespace of MenuCase and prints the name in place of the raw
// bytes of the object.
void PrintTo(const MenuCase &menu_case, std::ostream *out)
{
    *out << menu_case.name;
}

}  // namespace

// The parameter is added here and not in EditMenuTest, so that the TEST_F tests below can use the
// same fixture without one.
class EditMenuStates : public EditMenuTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(EditMenuStates, ItemsFollowWhatTheirCommandsCanActOn)
{
    GetParam().reach(*this);
    QCoreApplication::processEvents();
    // Reads the items anew at each call, so the same expectation can be checked before and after
    // the menu has been open.
    const auto states = [this] {
        return std::array{item("Cut")->isEnabled(), item("Copy")->isEnabled(), item("Delete")->isEnabled(),
                          item("Turn selection into gap")->isEnabled()};
    };
    const ItemStates &want = GetParam().expected;
    const std::array expected{want.cut, want.copy, want.erase, want.gap};
    // Checked before the menu is ever opened: the items must follow the change itself, not wait
    // for the menu to show.
    EXPECT_EQ(states(), expected) << "as the caret, selection, focus or mode left them";
    if (controller().current_view_mode() == LXViewMode::Source) {
        // The caller owns the menu made here. Its first action is the gap command, which must
        // agree with the Edit menu's item.
        const std::unique_ptr<QMenu> context(editor()->create_context_menu(QPoint(1, 1)));
        EXPECT_EQ(context->actions().first()->isEnabled(), want.gap) << "in the editor's context menu";
    }
    look_into_menu();
    EXPECT_EQ(states(), expected) << "in the menu shown";
}

// The empty first argument leaves the suite without a prefix, and the lambda at the end names each
// test after its case, so case names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    , EditMenuStates,
    ::testing::Values(MenuCase{"CaretInAWord", [](EditMenuTest &) {}, {false, false, false, true}},
                      MenuCase{"CaretBetweenSpaces",
                               [](EditMenuTest &t) { t.select(kBetweenSpaces, kBetweenSpaces); },
                               {false, false, false, false}},
                      MenuCase{"CaretOnSpacesInAGap",
                               [](EditMenuTest &t) { t.select(kSpacesInGap, kSpacesInGap); },
                               {false, false, false, true}},
                      MenuCase{"CaretAfterTheLastFullStop",
                               [](EditMenuTest &t) { t.editor()->moveCursor(QTextCursor::End); },
                               {false, false, false, false}},
                      MenuCase{"ASelection", [](EditMenuTest &t) { t.select(6, 10); }, {true, true, true, true}},
                      MenuCase{"ASelectionInTheReadOnlyEditorOfAnNthWordPreview",
                               [](EditMenuTest &t) {
                                   // Copy alone survives, since it leaves the text as it is; the
                                   // other three would change it.
                                   t.select(6, 10);
                                   t.editor()->setReadOnly(true);
                               },
                               {false, true, false, false}},
                      MenuCase{"ASelectionAndTheFocusOnAButtonOfTheSidebar",
                               [](EditMenuTest &t) {
                                   // The selection of "zwei" stays in the editor, but the focus is
                                   // on no text widget. That turns off Cut, Copy and Delete, while
                                   // the gap command goes by the editor's selection wherever the
                                   // focus is.
                                   t.select(6, 10);
                                   auto *button = t.controller().sidebar_view()->findChild<QAbstractButton *>();
                                   ASSERT_NE(button, nullptr);
                                   button->setFocusPolicy(Qt::StrongFocus);
                                   button->setFocus();
                               },
                               {false, false, false, true}},
                      MenuCase{"ASelectionThenThePreview",
                               [](EditMenuTest &t) {
                                   t.select(6, 10);
                                   t.controller().change_view_mode(LXViewMode::Preview);
                               },
                               {false, false, false, false}},
                      MenuCase{"ASelectionInThePreview",
                               [](EditMenuTest &t) {
                                   t.controller().change_view_mode(LXViewMode::Preview);
                                   // Nothing here sets the focus, so the expected states also rely
                                   // on the change of mode having moved it to the preview.
                                   static_cast<QTextEdit *>(t.preview())->selectAll();
                               },
                               {true, true, true, false}},
                      MenuCase{"BackFromThePreviewToACaretBetweenSpaces",
                               [](EditMenuTest &t) {
                                   t.select(6, 10);
                                   t.controller().change_view_mode(LXViewMode::Preview);
                                   // The caret moves while the preview is up. Had the states of
                                   // the old selection from 6 to 10 been kept, all four items
                                   // would be enabled on the way back.
                                   t.select(kBetweenSpaces, kBetweenSpaces);
                                   t.controller().change_view_mode(LXViewMode::Source);
                               },
                               {false, false, false, false}}),
    [](const auto &info) { return std::string(info.param.name); });

namespace {

// Text on the clipboard that counts how often it is read.
class CountingData : public QMimeData {
public:
    // The count lives outside the object, so the const overrides below can raise it and the test
    // can read it while the clipboard owns the data. The int must outlive that ownership.
    explicit CountingData(int *reads) : reads_(reads) { setText(QStringLiteral("kopiert")); }
    QStringList formats() const override
    {
        ++*reads_;
        return QMimeData::formats();
    }

protected:
    QVariant retrieveData(const QString &format, QMetaType type) const override
    {
        ++*reads_;
        return QMimeData::retrieveData(format, type);
    }

private:
    int *reads_;
};

}  // namespace

// Reading another program's clipboard runs the event loop: the menu reads it when it opens, and
// nothing else does, however the caret, the selection, the focus and the mode change.
TEST_F(EditMenuTest, PastesFollowTheClipboardReadOnlyWhenTheMenuOpens)
{
    QAction *paste = item("Paste");
    QAction *plain = item("Paste and Match Style");
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    // The look is needed before the items can be expected disabled, since a change of the
    // clipboard by itself counts as text.
    look_into_menu();
    EXPECT_FALSE(paste->isEnabled()) << "nothing on the clipboard";
    EXPECT_FALSE(plain->isEnabled());

    int reads = 0;
    clipboard->setMimeData(new CountingData(&reads));
    EXPECT_TRUE(paste->isEnabled()) << "a changed clipboard is taken to hold text";
    // The carets from 0 to 9 pass through "Eins", the place between the spaces at 5 and into
    // "zwei", so the gap command's state changes on the way without a read of the clipboard.
    for (int at = 0; at < 10; ++at)
        select(at, at);
    select(6, 10);
    made_->controller->change_view_mode(LXViewMode::Preview);
    made_->controller->change_view_mode(LXViewMode::Source);
    QCoreApplication::processEvents();
    EXPECT_EQ(reads, 0);

    look_into_menu();
    // How often one opening reads is left open; only that it reads at all matters.
    EXPECT_GT(reads, 0);
    EXPECT_TRUE(paste->isEnabled());
    EXPECT_TRUE(plain->isEnabled());

    // The clipboard still holds text and the menu is not opened again, so the read-only state
    // alone must turn the pastes off, and at once.
    editor()->setReadOnly(true);
    EXPECT_FALSE(paste->isEnabled()) << "the editor of an n-th word preview takes nothing";
    EXPECT_FALSE(plain->isEnabled());
    // Makes the clipboard let go of the data while `reads`, which it points to, still exists.
    clipboard->clear();
}

// HTML alone on the clipboard is something to paste: the text views paste its text.
TEST_F(EditMenuTest, HtmlAloneOnTheClipboardCanBePasted)
{
    // No plain text is set beside the HTML, so a test for plain text alone would find nothing to
    // paste. The clipboard takes ownership of the object.
    auto *html = new QMimeData;
    html->setHtml(QStringLiteral("<p><b>fett</b></p>"));
    QGuiApplication::clipboard()->setMimeData(html);
    for (const LXViewMode mode : {LXViewMode::Source, LXViewMode::Preview}) {
        made_->controller->change_view_mode(mode);
        look_into_menu();
        EXPECT_TRUE(item("Paste")->isEnabled());
        EXPECT_TRUE(item("Paste and Match Style")->isEnabled());
    }
    QGuiApplication::clipboard()->clear();
}

namespace {

// An item's title and its keys as a menu shows them: a context menu's after a tab, a menu bar
// item's from its shortcut; mnemonic marks left out.
std::pair<QString, QString> shown(const QAction *action)
{
    // For example, "&Copy" with a tab and "Ctrl+C" after it gives "Copy" and "Ctrl+C", the same
    // pair as an item "&Copy" whose shortcut is Ctrl+C.
    QString title = action->text().section(u'\t', 0, 0);
    title.remove(u'&');
    const QString keys = action->text().contains(u'\t') ? action->text().section(u'\t', 1)
                                                        : action->shortcut().toString(QKeySequence::NativeText);
    return {title, keys};
}

// The context menu a right click in `view` pops up.
QMenu *right_click(QTextEdit *view)
{
    QWidget *area = view->viewport();
    // The event goes to the viewport, in whose coordinates the point is given. The result is null
    // if no menu popped up, which the caller checks.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), area->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(area, &event);
    QCoreApplication::processEvents();
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

}  // namespace

// Each command of a context menu is the Edit menu's: the same name, the same keys shown, enabled
// alike, in English and German, in the source and in the preview.
TEST(ContextMenus, OfferTheEditMenusCommandsByItsNamesKeysAndStates)
{
    const KeptLanguage kept;
    for (const char *language : {"en", "de"}) {
        platform::Bundle::main().setLanguage(QString::fromLatin1(language));
        // Scope, menu and window are built anew for each language, because the titles are taken
        // from the bundle when the menu description is made.
        DelegateScope delegate_scope;
        MainMenuScope menu_scope(AppDelegate::menu_description(platform::Bundle::main()));
        WindowedDocument made(kText, &delegate_scope.delegate);
        made.controller->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(made.controller->window()));
        // Keyed by selector and not by title: a context menu's action carries the selector as its
        // object name, so commands are paired first and their titles can then be compared in
        // either language.
        QMap<QString, const QAction *> edit_items;
        for (const QAction *item : made.controller->edit_menu()->actions())
            edit_items.insert(platform::MenuBar::selectorOf(item), item);

        // `least` guards against a menu with too few commands, since the loop over the actions
        // would pass on an empty one.
        const auto compare = [&](QTextEdit *view, const char *where, int least) {
            view->setFocus();
            QMenu *menu = right_click(view);
            ASSERT_NE(menu, nullptr) << where;
            int commands = 0;
            for (const QAction *action : menu->actions()) {
                if (action->isSeparator())
                    continue;
                ++commands;
                const std::string what = std::string(language) + ", " + where + ": " + action->text().toStdString();
                // value() gives null for an unknown selector, so a command that the Edit menu
                // lacks is reported by name.
                const QAction *item = edit_items.value(action->objectName());
                ASSERT_NE(item, nullptr) << what << " is no command of the Edit menu";
                EXPECT_EQ(shown(action), shown(item)) << what;
                EXPECT_EQ(action->isEnabled(), item->isEnabled()) << what;
            }
            EXPECT_GE(commands, least) << where;
            // Closed before the next call, so that right_click() cannot take this menu for the one
            // it has just opened.
            menu->close();
            QCoreApplication::processEvents();
        };
        made.controller->src_text_controller()->view()->moveCursor(QTextCursor::Start);
        compare(made.controller->src_text_controller()->view(), "source", 9);
        made.controller->change_view_mode(LXViewMode::Preview);
        compare(qobject_cast<QTextEdit *>(made.controller->preview_text_controller()->view()), "preview", 8);
    }
}
