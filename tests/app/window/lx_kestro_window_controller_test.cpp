/*
 * Drives LXKestroWindowController through real windows and documents: how the first showWindow()
 * builds the views, how the mode moves between source and preview, and how edits, undo and closing
 * travel between window, document and delegate. A table runs every starting state against every
 * event and compares mode, pending change, installed view, sidebar and Edit menu. Many tests plant
 * a marker text in the preview or the counter and look afterwards whether it survived, which tells
 * a rebuild from a view left alone. The fixture's delegate and main menu must be in place before a
 * document opens its window.
 */
#include "window/lx_kestro_window_controller.hpp"

#include "platform/foundation/text_storage.hpp"
#include "platform/rich_text/text_document_binding.hpp"
#include "preview/lx_preview_textview_controller.hpp"
#include "sidebar/lx_counter_view.hpp"
#include "sidebar/lx_sidebar_scroll_view.hpp"
#include "sidebar/lx_sidebar_view.hpp"
#include "source_text/lx_source_text_view.hpp"
#include "source_text/lx_source_textview_controller.hpp"
#include "text_processor/lx_exercise_setting_keys.hpp"
#include "text_processor/lx_text_processing_config.hpp"
#include "text_processor/lx_text_processor.hpp"
#include "window/lx_editor_window.hpp"
#include "window/lx_scroll_view.hpp"
#include "window_test_support.hpp"

#include <QAbstractButton>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using namespace window_test;

namespace {

const QString kText = QStringLiteral("The _cat_ sat on the mat.\nA second _line_ here.");

// The order of the members matters: the delegate reference binds into delegate_scope, so the scope
// has to be constructed first. Documents are locals of the test bodies and therefore go before the
// delegate and the menu they work with.
class WindowControllerTest : public ::testing::Test {
protected:
    DelegateScope delegate_scope;
    MainMenuScope menu_scope;
    FakeDelegate &delegate = delegate_scope.delegate;
};

TEST_F(WindowControllerTest, FirstShowWindowBuildsTheWindowOnce)
{
    WindowedDocument made(kText, &delegate);
    LXKestroWindowController &controller = *made.controller;
    LXEditorWindow *window = controller.window();

    // The comparison includes the order of the keys. Sidebar first is not the alphabetical order,
    // so a container that sorted its keys would fail here.
    EXPECT_EQ(controller.contained_views().keys(), (QStringList{"sidebar_view", "scroll_view"}));
    EXPECT_EQ(LXMosaNSView::of(window->content_view())->contained_views().keys(),
              (QStringList{"sidebar_view", "scroll_view"}));
    EXPECT_EQ(controller.current_view_mode(), LXViewMode::Source);
    // No value means that no mode change has run in this window yet. After a completed change it
    // is 0 instead, and the view-mode table below depends on that difference.
    EXPECT_EQ(controller.change_to_view_mode(), std::nullopt);
    EXPECT_EQ(controller.scroll_view()->documentView(), controller.src_text_controller()->view());
    EXPECT_EQ(window->window_controller(), &controller);
    EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("Untitled")));
    // The editor shows the document's own text storage, not a copy.
    EXPECT_EQ(controller.src_text_controller()->view()->document(),
              platform::textDocumentOf(*made.document->text_storage()));
    auto *counter = qobject_cast<LXCounterView *>(controller.sidebar_view()->get_view(LXSidebarView::COUNTER));
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(controller.src_text_controller()->outline_view_outlet(), counter);
    EXPECT_FALSE(counter->item_value(QStringLiteral("characters")).isEmpty());
    // Setting up the window is no edit: no undo step, no changed mark.
    EXPECT_FALSE(made.document->undoManager()->canUndo());
    EXPECT_FALSE(made.document->isDocumentEdited());

    // A second showWindow only brings the window forward.
    LXTextProcessor *processor = controller.text_processor();
    QWidget *sidebar = controller.sidebar_view();
    QWidget *scroll = controller.scroll_view();
    // A marker no count could produce: if the second showWindow() handed the text over again, the
    // counter would write a real number over it.
    counter->set_item_value(QStringLiteral("characters"), QStringLiteral("not recounted"));
    controller.showWindow();
    EXPECT_EQ(controller.text_processor(), processor);
    EXPECT_EQ(controller.sidebar_view(), sidebar);
    EXPECT_EQ(controller.scroll_view(), scroll);
    EXPECT_EQ(controller.contained_views().size(), 2);
    EXPECT_EQ(counter->item_value(QStringLiteral("characters")),
              QStringLiteral("not recounted"));  // no second hand-over of the text
    EXPECT_EQ(controller.window(), window);
}

TEST_F(WindowControllerTest, SidebarKeepsItsWidthAtEveryWindowWidth)
{
    WindowedDocument made(kText, &delegate);
    LXEditorWindow *window = made.controller->window();
    // The sidebar has a fixed 280 and the scroll view takes the rest: a content view 960 wide
    // leaves it 680, one 640 wide leaves 360. 640 is the window's minimum width, the tightest
    // case.
    for (const int width : {960, 640, 1200}) {
        window->resize(width, 700);
        // Applies the layout at once. Otherwise the new geometry could wait for a layout request
        // in the event loop, which this test does not run, and the old rectangles would be
        // compared.
        window->content_view()->layout()->activate();
        SCOPED_TRACE(width);
        const QRect sidebar = made.controller->sidebar_view()->geometry();
        const QRect scroll = made.controller->scroll_view()->geometry();
        EXPECT_EQ(sidebar, QRect(0, 0, 280, window->content_view()->height()));
        EXPECT_EQ(scroll, QRect(280, 0, window->content_view()->width() - 280, window->content_view()->height()));
    }
}

// ---- the view-mode state table ----

enum class State { S0, S, P };
// ShowPreview is what an inspector shortcut and printing do; Regenerate what a setting change does.
enum class Event { ChangeToSource, ChangeToPreview, ShowPreview, Regenerate, ShowSourceView };

struct ModeCase {
    const char *name;
    State from;
    Event event;
    LXViewMode mode;              // the mode afterwards, and the view installed
    // No value if the window never completed a switch, 0 once it has. A tag left here would mean
    // that a change is still pending.
    std::optional<int> pending;   // afterwards
    std::optional<bool> rebuilt;  // whether the preview was rebuilt (not asked where nested refreshes add rebuilds)
};

// S0 is the window as first shown and needs no call. P is one switch to the preview, S that switch
// and one back. S0 and S both show the source, but only S has a preview built before and a pending
// value of 0, and the same event can end differently from them: ShowPreview stays in the source
// from S0 and switches from S.
void reach(LXKestroWindowController &controller, State state)
{
    if (state == State::S || state == State::P)
        controller.change_view_mode(LXViewMode::Preview);
    if (state == State::S)
        controller.change_view_mode(LXViewMode::Source);
}

void fire(LXKestroWindowController &controller, Event event)
{
    switch (event) {
    case Event::ChangeToSource:
        controller.change_view_mode(LXViewMode::Source);
        break;
    case Event::ChangeToPreview:
        controller.change_view_mode(LXViewMode::Preview);
        break;
    case Event::ShowPreview:
        // Two calls, because set_view_mode() alone does not install the view: the request is
        // carried out, or dropped as in S0, by the regeneration after it. Calling them the other
        // way round would test a different event.
        controller.set_view_mode(LXViewMode::Preview);
        controller.regenerate_preview();
        break;
    case Event::Regenerate:
        controller.regenerate_preview();
        break;
    case Event::ShowSourceView:
        controller.show_source_view();
        break;
    }
}

// Runs every case without and with nested requests for the preview: when a pane moves into the
// sidebar's inspector scroll view, its inspectors are built again and may ask for it.
void PrintTo(const ModeCase &c, std::ostream *os)
{
    *os << c.name;
}

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring a second Test base and make the class ambiguous.
class ViewModeTable : public WindowControllerTest, public ::testing::WithParamInterface<std::tuple<ModeCase, bool>> {};

TEST_P(ViewModeTable, EventLeadsToItsStateViewsAndMenu)
{
    const auto &[mode_case, nested] = GetParam();
    WindowedDocument made(kText, &delegate);
    LXKestroWindowController &controller = *made.controller;
    // Connected before reach(), so the switches that lead to the starting state are nested too.
    // Each row must end the same either way: in P_switch_to_source the source pane's arrival asks
    // for the preview in the middle of the switch, and the window must still end in the source.
    // The request also must not start an endless round of pane changes.
    if (nested) {
        QObject::connect(controller.sidebar_view()->side_scroll(), &LXSidebarScrollView::pane_shown, &controller,
                         [&controller] { fire(controller, Event::ShowPreview); });
    }
    reach(controller, mode_case.from);
    // Planted after reach(), because the switches in there build the preview and would replace it.
    // From here on only the event under test can remove the marker.
    controller.preview_text_controller()->setString(QStringLiteral("stale"));

    fire(controller, mode_case.event);

    const bool preview = mode_case.mode == LXViewMode::Preview;
    EXPECT_EQ(controller.current_view_mode(), mode_case.mode);
    EXPECT_EQ(controller.change_to_view_mode(), mode_case.pending);
    // The two views have different classes, and the conditional operator needs one common pointer
    // type. The cast on one side lets the other convert to QWidget as well.
    QWidget *expected_view = preview ? static_cast<QWidget *>(controller.preview_text_controller()->view())
                                     : controller.src_text_controller()->view();
    EXPECT_EQ(controller.scroll_view()->documentView(), expected_view);
    EXPECT_EQ(controller.scroll_view()->get_view(LXScrollView::DOCUMENT_VIEW), expected_view);
    // The sidebar follows: its selected segment and the pane of the mode.
    LXSidebarView *sidebar = controller.sidebar_view();
    EXPECT_EQ(sidebar->selected_mode_tag(), view_mode_tag(mode_case.mode));
    EXPECT_EQ(sidebar->side_scroll()->shown_pane(),
              sidebar->side_scroll()->get_view(preview ? LXSidebarScrollView::PREVIEW_INSPECTOR_PANE
                                                       : LXSidebarScrollView::SOURCE_INSPECTOR_PANE));
    // The first operand asks whether the case has an expectation at all, not whether it is true;
    // the expectation itself is read with the star. With false the marker must still be there,
    // with true it must be gone.
    if (mode_case.rebuilt && !nested)
        EXPECT_EQ(controller.preview_text_controller()->string() != QStringLiteral("stale"), *mode_case.rebuilt);

    // This window's Edit menu: the one Ctrl+R leads to the other mode.
    QAction *show_preview = made.item("Show Preview");
    QAction *show_source = made.item("Show Source");
    QAction *gap = made.item("Turn selection into gap");
    ASSERT_TRUE(show_preview && show_source && gap);
    EXPECT_FALSE(platform::MenuBar::autoenablesItems(controller.edit_menu()));
    EXPECT_EQ(show_preview->isEnabled(), !preview);
    EXPECT_EQ(show_source->isEnabled(), preview);
    EXPECT_EQ(gap->isEnabled(), !preview);
    const QKeySequence ctrl_r(Qt::CTRL | Qt::Key_R);
    EXPECT_EQ(show_preview->shortcut(), preview ? QKeySequence() : ctrl_r);
    EXPECT_EQ(show_source->shortcut(), preview ? ctrl_r : QKeySequence());
}

constexpr LXViewMode kSource = LXViewMode::Source;
constexpr LXViewMode kPreview = LXViewMode::Preview;

// Three states times five events, with no combination left out; a new state or event needs its
// full set of rows. S_switch_to_preview expects a rebuild although neither text nor settings
// changed since reach(): contents put in with setString() are not kept as a built preview, unlike
// text typed into it, which the switch-back test further down expects to survive.
const ModeCase kModeCases[] = {
    {"S0_switch_to_preview", State::S0, Event::ChangeToPreview, kPreview, 0, true},
    {"S0_show_preview_stays_in_source", State::S0, Event::ShowPreview, kSource, std::nullopt, true},
    {"S0_regenerate_stays_in_source", State::S0, Event::Regenerate, kSource, std::nullopt, true},
    {"S0_switch_to_source_does_nothing", State::S0, Event::ChangeToSource, kSource, std::nullopt, false},
    {"S0_show_source_view", State::S0, Event::ShowSourceView, kSource, std::nullopt, false},
    {"S_switch_to_source_does_nothing", State::S, Event::ChangeToSource, kSource, 0, false},
    {"S_switch_to_preview", State::S, Event::ChangeToPreview, kPreview, 0, true},
    {"S_show_preview_switches_to_preview", State::S, Event::ShowPreview, kPreview, 0, true},
    {"S_regenerate_stays_in_source", State::S, Event::Regenerate, kSource, 0, true},
    {"S_show_source_view", State::S, Event::ShowSourceView, kSource, 0, false},
    {"P_switch_to_source", State::P, Event::ChangeToSource, kSource, 0, false},
    {"P_switch_to_preview_does_nothing", State::P, Event::ChangeToPreview, kPreview, 0, false},
    {"P_show_preview_in_place", State::P, Event::ShowPreview, kPreview, 0, true},
    {"P_regenerate_in_place", State::P, Event::Regenerate, kPreview, 0, true},
    // An inspector shortcut of a source-mode inspector, given in the preview.
    {"P_show_source_view", State::P, Event::ShowSourceView, kSource, 0, false},
};

// Combine pairs the 15 rows with false and true, which makes 30 tests. The suffix keeps the names
// apart, since googletest requires unique ones: P_switch_to_source and P_switch_to_source_nested.
INSTANTIATE_TEST_SUITE_P(, ViewModeTable, ::testing::Combine(::testing::ValuesIn(kModeCases), ::testing::Bool()),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_nested" : "");
                         });

TEST_F(WindowControllerTest, DirectShowSourceViewHoldsTheSourcePendingWhileItRuns)
{
    WindowedDocument made(kText, &delegate);
    LXKestroWindowController &controller = *made.controller;
    controller.change_view_mode(kPreview);
    std::optional<int> pending_during;
    // The pending mode is visible only while the call runs, so it is read from inside, at the
    // moment the pane moves. It starts without a value, so a signal that never came would fail the
    // comparison too.
    QObject::connect(controller.sidebar_view()->side_scroll(), &LXSidebarScrollView::pane_shown, &controller,
                     [&] { pending_during = controller.change_to_view_mode(); });
    controller.show_source_view();
    EXPECT_EQ(pending_during, view_mode_tag(kSource));
    EXPECT_EQ(controller.change_to_view_mode(), 0);
}

TEST_F(WindowControllerTest, RefreshBeforeThePreviewControllerExistsDoesNothing)
{
    // Created without a document and never shown, so there are no text controllers or views. Each
    // of the three calls has to cope with that, and the request for the preview must not change
    // the mode.
    LXKestroWindowController controller;
    controller.set_view_mode(LXViewMode::Preview);
    controller.regenerate_preview();
    controller.refresh_preview_if_shown();
    EXPECT_EQ(controller.preview_text_controller(), nullptr);
    EXPECT_EQ(controller.current_view_mode(), kSource);
}

TEST_F(WindowControllerTest, EachWindowsEditMenuFollowsItsOwnModeAndHistory)
{
    WindowedDocument first(kText, &delegate);
    WindowedDocument second(QStringLiteral("Other text."), &delegate);
    // The first window must still offer Show Preview after this. A menu state shared by the
    // windows would show the mode of the one switched last.
    second.controller->change_view_mode(kPreview);  // switched last

    EXPECT_TRUE(first.item("Show Preview")->isEnabled());
    EXPECT_FALSE(first.item("Show Source")->isEnabled());
    EXPECT_FALSE(second.item("Show Preview")->isEnabled());
    EXPECT_TRUE(second.item("Show Source")->isEnabled());

    EXPECT_FALSE(first.item("Undo")->isEnabled());
    // Only the first document gains an undo step. Undoing it moves the step to that document's
    // redo side, while the second window's items stay disabled throughout.
    first.controller->src_text_controller()->view()->insertPlainText(QStringLiteral("typed "));
    EXPECT_TRUE(first.item("Undo")->isEnabled());
    EXPECT_FALSE(second.item("Undo")->isEnabled());
    first.document->undoManager()->undo();
    EXPECT_FALSE(first.item("Undo")->isEnabled());
    EXPECT_TRUE(first.item("Redo")->isEnabled());
    EXPECT_FALSE(second.item("Redo")->isEnabled());
}

TEST_F(WindowControllerTest, TypingChangesTheDocumentAndCtrlZUndoesItThroughItsHistory)
{
    WindowedDocument made(kText, &delegate);
    LXSourceTextView *view = made.controller->src_text_controller()->view();
    made.controller->window()->activateWindow();
    // Shortcuts reach a window only while it is active, so the test stops here if activation fails
    // instead of reporting a misleading undo error later.
    ASSERT_TRUE(QTest::qWaitForWindowActive(made.controller->window()));
    view->setFocus();
    view->moveCursor(QTextCursor::End);

    QTest::keyClicks(view, QStringLiteral(" More"));
    EXPECT_EQ(made.document->text_storage()->plainString(), kText + QStringLiteral(" More"));
    EXPECT_EQ(made.document->source_string(), kText + QStringLiteral(" More"));
    EXPECT_TRUE(made.document->isDocumentEdited());
    // All keys arrive without a return to the event loop, so the undo group would still be open.
    // Closing it makes the five characters of " More" one finished step, which a single Ctrl+Z
    // takes back.
    made.document->undoManager()->closeEventGroup();

    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(made.document->text_storage()->plainString(), kText);
    EXPECT_TRUE(made.document->undoManager()->canRedo());
    EXPECT_FALSE(made.document->isDocumentEdited());

    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(made.document->text_storage()->plainString(), kText + QStringLiteral(" More"));
}

TEST_F(WindowControllerTest, UndoKeyWithoutAMenuStillReachesTheDocumentsHistory)
{
    // Covers the fixture's menu for this test. It has to come before the document, because the
    // window picks up its menu when it is created.
    MainMenuScope no_menu(nullptr);
    WindowedDocument made(kText, &delegate);
    LXSourceTextView *view = made.controller->src_text_controller()->view();
    view->moveCursor(QTextCursor::End);
    QTest::keyClicks(view, QStringLiteral("!"));
    made.document->undoManager()->closeEventGroup();
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(made.document->text_storage()->plainString(), kText);
    // Shows which history did the undo: if the text view had used one of its own, the text would
    // be right but the document's manager would have nothing to redo.
    EXPECT_TRUE(made.document->undoManager()->canRedo());
}

TEST_F(WindowControllerTest, RemoveAllGapsInThePreviewRefreshesIt)
{
    WindowedDocument made(kText, &delegate);
    LXKestroWindowController &controller = *made.controller;
    controller.change_view_mode(kPreview);
    controller.preview_text_controller()->setString(QStringLiteral("stale"));

    controller.remove_all_gaps();

    EXPECT_FALSE(made.document->source_string().contains(QLatin1Char('_')));
    // The expected text is built afresh from the document. This is repeatable because no gaps are
    // left whose options could be drawn in another order.
    EXPECT_EQ(controller.preview_text_controller()->string(),
              window_test::preview_text_of(LXTextProcessor::exercise_of(*made.document)));
    EXPECT_EQ(controller.current_view_mode(), kPreview);
    // One undo brings back both gaps, so the removal has to be a single step in the history.
    made.document->undoManager()->undo();
    EXPECT_EQ(made.document->source_string(), kText);
}

TEST_F(WindowControllerTest, ASwitchBackShowsTheBuiltPreviewUntilTheTextOrASettingChanges)
{
    // Forty multiple choices: a new draw would order their options otherwise.
    const QString text = QStringLiteral("A _cat_ and _right/wrong/maybe/never_ now.\n").repeated(40);
    WindowedDocument made(text, &delegate);
    LXKestroWindowController &controller = *made.controller;
    const auto preview = [&] { return controller.preview_text_controller()->string(); };
    // The change runs while the preview is hidden, so nothing can refresh it on the spot. Whether
    // it is rebuilt is decided in the switch back, and that decision is what the test looks at.
    const auto switch_back = [&](const std::function<void()> &change) {
        controller.change_view_mode(kSource);
        change();
        controller.change_view_mode(kPreview);
    };
    controller.change_view_mode(kPreview);
    const QString first = preview();

    switch_back([] {});
    EXPECT_EQ(preview(), first) << "nothing changed: the options keep their order";

    switch_back([&] { made.document->text_storage()->replaceCharacters(0, 1, QStringLiteral("One")); });
    // The leading line break is part of the check: in the preview, the document's text follows an
    // earlier line and does not start the string.
    EXPECT_TRUE(preview().contains(QStringLiteral("\nOne "))) << "the text changed";
    EXPECT_EQ(controller.current_view_mode(), kPreview);

    switch_back([&] {
        made.document->text_processing_config()
            ->value_for_key(LXExerciseKey::GAP_FILL_CHARACTER)
            ->set_value(QStringLiteral("#"));
    });
    EXPECT_TRUE(preview().contains(QLatin1Char('#'))) << "a setting changed";

    // Typed and taken back: the same text as the preview's again, though the document changed
    // twice meanwhile. The preview stays as it was, with what was typed into it.
    QTextEdit *shown = controller.preview_text_controller()->view();
    shown->moveCursor(QTextCursor::End);
    QTest::keyClicks(shown, QStringLiteral(" Zugabe"));
    // Read after the typing, so it includes " Zugabe". A rebuild would lose these words even if
    // the options came out in the same order.
    const QString built = preview();
    switch_back([&] {
        made.document->text_storage()->replaceCharacters(0, 0, QStringLiteral("x"));
        made.document->text_storage()->replaceCharacters(0, 1, QString());
    });
    EXPECT_EQ(preview(), built);
    EXPECT_TRUE(controller.preview_text_controller()->holds_changes());
}

TEST_F(WindowControllerTest, RemoveAllGapsInTheSourceLeavesThePreviewAlone)
{
    WindowedDocument made(kText, &delegate);
    // The window is in source mode, so the marker sits in a hidden preview. Removing the gaps
    // refreshes only a preview that is shown, the opposite of
    // RemoveAllGapsInThePreviewRefreshesIt.
    made.controller->preview_text_controller()->setString(QStringLiteral("stale"));
    made.controller->remove_all_gaps();
    EXPECT_EQ(made.controller->preview_text_controller()->string(), QStringLiteral("stale"));
}

TEST_F(WindowControllerTest, EditMenuActionsTravelTheChainToTheController)
{
    WindowedDocument made(kText, &delegate);
    LXSourceTextView *view = made.controller->src_text_controller()->view();
    QTextCursor cursor = view->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(3, QTextCursor::KeepAnchor);  // "The"
    view->setTextCursor(cursor);

    // Triggered on the menu item, with no direct call to the controller, so a broken link anywhere
    // between menu and controller fails the test. The selection from 0 to 3 turns "The _cat_" into
    // "_The_ _cat_".
    made.item("Turn selection into gap")->trigger();
    EXPECT_TRUE(made.document->source_string().startsWith(QStringLiteral("_The_ ")));
    made.item("Show Preview")->trigger();
    EXPECT_EQ(made.controller->current_view_mode(), kPreview);
    made.item("Show Source")->trigger();
    EXPECT_EQ(made.controller->current_view_mode(), kSource);
}

TEST_F(WindowControllerTest, ModeControlSwitchesItsOwnWindowWhicheverIsCurrent)
{
    WindowedDocument first(kText, &delegate);
    WindowedDocument second(kText, &delegate);
    // The precondition that gives the test its sense: the window shown last is current, and the
    // click goes to the other one. A control that asked the delegate for the current controller
    // would switch the wrong window.
    ASSERT_EQ(delegate.current, second.controller);

    first.controller->sidebar_view()->mode_button(view_mode_tag(kPreview))->click();
    EXPECT_EQ(first.controller->current_view_mode(), kPreview);
    EXPECT_EQ(second.controller->current_view_mode(), kSource);
    EXPECT_EQ(first.controller->change_to_view_mode(), 0);
}

TEST_F(WindowControllerTest, ActivatingAWindowRecordsItsController)
{
    WindowedDocument first(kText, &delegate);
    WindowedDocument second(kText, &delegate);
    // Sent straight to the window, so the result does not hang on the window system granting
    // activation. sendEvent() delivers at once, and the same event object can serve both windows.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(first.controller->window(), &activate);
    EXPECT_EQ(delegate.current, first.controller);
    QCoreApplication::sendEvent(second.controller->window(), &activate);
    EXPECT_EQ(delegate.current, second.controller);
}

TEST_F(WindowControllerTest, ClosingTheWindowClosesTheDocumentAndLetsTheWindowGo)
{
    auto document = std::make_unique<LXKestroDocument>();
    document->setString(kText);
    auto made = LXKestroWindowController::create_window_controller();
    // Taken before the move, since the document owns the controller afterwards. Closing empties
    // the document's list of controllers, so this pointer must not be used after the close; the
    // QPointers are there to watch the views.
    LXKestroWindowController *controller = made.get();
    document->addWindowController(std::move(made));
    controller->showWindow();
    QPointer<LXEditorWindow> window = controller->window();
    // In source mode the preview is not the installed document view, so its end is checked apart
    // from the window's.
    QPointer<QWidget> preview = controller->preview_text_controller()->view();

    EXPECT_TRUE(window->close());
    EXPECT_TRUE(document->isClosed());
    EXPECT_TRUE(document->windowControllers().empty());
    // The window is deleted later, not inside its own close event. The test runs no event loop, so
    // it has to deliver the deferred deletions itself before the pointers can turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(preview.isNull());
}

TEST_F(WindowControllerTest, ClosingTheDocumentClosesAndDeletesItsWindow)
{
    auto document = std::make_unique<LXKestroDocument>();
    auto made = LXKestroWindowController::create_window_controller();
    LXKestroWindowController *controller = made.get();
    document->addWindowController(std::move(made));
    controller->showWindow();
    QPointer<LXEditorWindow> window = controller->window();
    document->close();
    // No deferred deletions are delivered here, unlike in the test above: when the document closes
    // first, the window must be gone by the time close() returns.
    EXPECT_TRUE(window.isNull());
}

}  // namespace
