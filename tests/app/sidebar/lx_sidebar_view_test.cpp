// The sidebar and its parts: the statistics panel, the mode switch, the inspector scroll view that
// keeps both panes, the separator rule, and the sidebar in a real window at its size.

#include "../window/window_test_support.hpp"
#include "grabbed_picture.hpp"

#include "formats/lx_color.hpp"
#include "inspectors/lx_outline_separator_view.hpp"
#include "message_capture.hpp"
#include "mosansview/lx_inspector/lx_inspector_pane.hpp"
#include "mosansview/lx_inspector/lx_inspector_view.hpp"
#include "mosansview/view/lx_layout_bridge.hpp"
#include "platform/app/control.hpp"
#include "platform/layout/constraint_layout.hpp"
#include "sidebar/lx_counter_view.hpp"
#include "sidebar/lx_sidebar_scroll_view.hpp"
#include "sidebar/lx_sidebar_view.hpp"
#include "sidebar/lx_sidebar_viewmode_view.hpp"
#include "spoken_name.hpp"
#include "window/lx_editor_window.hpp"
#include "window/lx_scroll_view.hpp"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QImage>
#include <QLayout>
#include <QPixmap>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace window_test;

namespace {

// Checks the sidebar from its parts up to the whole window: single views are built alone and
// compared value by value, then real document windows show how the parts act together. A click on
// a mode segment goes to the window controller that owns the sidebar, and the controller's new
// mode comes back as the selected segment and the shown inspector pane. Much of the rest guards
// against build-up: constraints, widgets, bindings and child objects are counted, the views are
// moved or switched, and the counts must come out the same. Tests that open windows share a
// fixture holding the delegate and menu scopes.
constexpr LXViewMode kSource = LXViewMode::Source;
constexpr LXViewMode kPreview = LXViewMode::Preview;
// The segments and the scroll view take int tags where the controller takes an LXViewMode. Neither
// mode's tag is 0: that is what the switch reports while no segment is selected.
constexpr int kSourceTag = view_mode_tag(kSource);
constexpr int kPreviewTag = view_mode_tag(kPreview);
const QString kText = QStringLiteral("The _cat_ sat on the _mat_. It looked at the birds.");
// The rows from top to bottom. The tests rely on this order as well as on the names: expected
// values and row positions are looked up by index.
const QStringList kRows{"gaps", "characters", "words", "sentences", "reading_time"};

// ---- statistics panel ----

TEST(CounterView, RowsStartAtZeroKeepTheirOrderAndShowValuesVerbatim)
{
    LXCounterView panel;
    EXPECT_EQ(panel.item_keys(), kRows);
    for (const QString &key : kRows)
        EXPECT_EQ(panel.item_value(key), QStringLiteral("0")) << qPrintable(key);

    // Arrival order, repeated keys and value forms: each row shows its last text as given.
    const std::vector<std::pair<QString, QVariant>> sends{{"reading_time", QStringLiteral("1.25 min")},
                                                          {"words", 250},
                                                          {"gaps", QStringLiteral("1234567")},
                                                          {"words", QStringLiteral("250")},
                                                          {"sentences", QStringLiteral("")}};
    for (const auto &[key, value] : sends)
        panel.set_item_value(key, value);
    // In the order of kRows, not of sending. "characters" was never sent and keeps its "0", while
    // "sentences" was sent an empty text and must show it instead of falling back to "0". "words"
    // came as a number and then as a string, and both read "250".
    const QStringList shown{"1234567", "0", "250", "", "1.25 min"};
    for (qsizetype i = 0; i < kRows.size(); ++i) {
        EXPECT_EQ(panel.item_value(kRows[i]), shown[i]) << qPrintable(kRows[i]);
        EXPECT_EQ(panel.item(kRows[i])->title(), panel.item_title(kRows[i]));
    }
    EXPECT_EQ(panel.item_keys(), kRows);
    // The row's spoken name is its value, a space and its title, so it has to be rebuilt whenever
    // the value changes.
    EXPECT_EQ(panel.item(QStringLiteral("words"))->accessibleName(), QStringLiteral("250 Words"));
    EXPECT_EQ(panel.item(QStringLiteral("reading_time"))->accessibleName(), QStringLiteral("1.25 min Reading time"));
    // A screen reader on a value itself hears that value, not the "0" the row was built with.
    for (qsizetype i = 0; i < kRows.size(); ++i)
        EXPECT_EQ(spoken_name(panel.item(kRows[i])->get_view(QStringLiteral("value_label"))), shown[i])
            << qPrintable(kRows[i]);
}

TEST(CounterView, AnUnknownKeyChangesNothingAndIsReportedOnce)
{
    LXCounterView panel;
    panel.set_item_value(QStringLiteral("words"), QStringLiteral("9"));
    // Capturing starts after the valid value is set, so the single message counted below can only
    // come from the unknown key.
    MessageCapture capture;
    panel.set_item_value(QStringLiteral("paragraphs"), QStringLiteral("3"));
    ASSERT_EQ(capture.messages().size(), 1);
    EXPECT_TRUE(capture.contains(QStringLiteral("paragraphs")));
    for (const QString &key : kRows)
        EXPECT_EQ(panel.item_value(key), key == "words" ? QStringLiteral("9") : QStringLiteral("0"));
}

TEST(CounterView, LaysOutItsRowsOnceAtEveryMoveIntoAParent)
{
    QWidget first, second;
    // The panel has no owner until it gets a parent. The last move puts it into `first`, which
    // deletes it at the end of the test.
    auto *panel = LXCounterView::create();
    panel->setParent(&first);
    const auto held = LXLayoutBridge::constraints_held_by(panel).size();
    // Without this, a panel that installs no constraints at all would pass the comparison below
    // with 0 equal to 0.
    EXPECT_GT(held, 0);
    panel->setParent(nullptr);
    panel->setParent(&second);
    panel->setParent(&first);
    // Three moves have happened since the first count: out of the parent, into another and back.
    // Constraints added at a move without the old ones being dropped would make this number grow.
    EXPECT_EQ(LXLayoutBridge::constraints_held_by(panel).size(), held);

    panel->resize(280, 120);
    // The panel is never shown, so its layout is run by hand before any geometry is read.
    panel->layout()->activate();
    for (qsizetype i = 0; i < kRows.size(); ++i) {
        const QRect row = panel->item(kRows[i])->geometry();
        // Rows are 18 high with 1 between them, starting at 6: the tops are 6, 25, 44, 63 and 82,
        // and the last row ends at 100, inside the panel's 120.
        EXPECT_EQ(row.top(), 6 + 19 * i) << qPrintable(kRows[i]);
        EXPECT_EQ(row.height(), 18);
        EXPECT_EQ(row.width(), 280 - 2 * 20);
    }
}

// ---- mode switch ----

struct SidebarWindowTest : ::testing::Test {
    // Each WindowedDocument is given this delegate's address. The documents are locals of the test
    // bodies, so they are gone before the fixture's scopes are.
    DelegateScope delegate_scope;
    MainMenuScope menu_scope;
};

TEST_F(SidebarWindowTest, SelectingInCodeSendsNothingWhileAClickAsksTheOwnWindow)
{
    WindowedDocument first(kText, &delegate_scope.delegate);
    WindowedDocument second(kText, &delegate_scope.delegate);
    LXSidebarView *sidebar = first.controller->sidebar_view();
    ASSERT_EQ(sidebar->selected_mode_tag(), kSourceTag);

    // The sidebar is told the mode: the segment follows, the window is not asked.
    sidebar->init_preview_mode();
    EXPECT_EQ(sidebar->selected_mode_tag(), kPreviewTag);
    EXPECT_EQ(first.controller->current_view_mode(), kSource);
    // No mode change is waiting either: the request would show here even if the controller had not
    // carried it out yet.
    EXPECT_EQ(first.controller->change_to_view_mode(), std::nullopt);
    // Brings the segment back in line with the window, which is still in the source mode, so that
    // the click below is a real change of selection.
    sidebar->init_source_mode();

    // A click asks this window's controller, although the other window is the current one.
    sidebar->mode_button(kPreviewTag)->click();
    EXPECT_EQ(first.controller->current_view_mode(), kPreview);
    EXPECT_EQ(second.controller->current_view_mode(), kSource);
    EXPECT_EQ(sidebar->selected_mode_tag(), kPreviewTag);
    EXPECT_EQ(sidebar->side_scroll()->shown_pane(), sidebar->side_scroll()->preview_inspector_pane());
    // A click on the selected segment is a same-mode request the window ignores.
    sidebar->mode_button(kPreviewTag)->click();
    EXPECT_EQ(first.controller->current_view_mode(), kPreview);
    sidebar->mode_button(kSourceTag)->click();
    EXPECT_EQ(first.controller->current_view_mode(), kSource);
    EXPECT_EQ(sidebar->side_scroll()->shown_pane(), sidebar->side_scroll()->source_inspector_pane());
}

TEST(ViewmodeView, AClickWithoutAWindowControllerDoesNothingAndSaysSoOnce)
{
    DelegateScope no_current_window;
    LXSidebarViewmodeView control;
    // Selected before capturing starts, so that only what the click reports is counted.
    control.select(kSourceTag);
    MessageCapture capture;
    control.segment(kPreviewTag)->click();
    EXPECT_EQ(capture.messages().size(), 1);
    EXPECT_EQ(control.segment(kSourceTag)->text(), QStringLiteral("Source"));
    EXPECT_EQ(control.segment(kPreviewTag)->text(), QStringLiteral("Preview"));
}

TEST_F(SidebarWindowTest, ASwitchWithoutAModeTagIsDroppedAndSaidOnce)
{
    WindowedDocument made(kText, &delegate_scope.delegate);
    LXSidebarViewmodeView control;
    control.set_owner(made.controller);
    ASSERT_EQ(control.selected_tag(), 0);
    MessageCapture capture;
    // The slot is called directly, with no segment clicked first, so it runs while the selected
    // tag is still 0.
    control.segControlClicked();
    EXPECT_EQ(capture.messages().size(), 1);
    EXPECT_EQ(made.controller->current_view_mode(), kSource);
    EXPECT_EQ(made.controller->change_to_view_mode(), std::nullopt) << "the window was not asked";
}

// ---- scroll view ----

// The state a pane's inspectors show: collapsed or not, and every control's value.
QVariantList pane_state(QWidget *pane)
{
    // Values are listed in the order findChildren gives, so two lists are equal only if the pane
    // has the same inspectors and controls in the same order with the same values. Visibility
    // plays no part in the search, so controls inside a collapsed inspector and in the pane not
    // shown are read too.
    QVariantList state;
    for (LXInspectorView *inspector : pane->findChildren<LXInspectorView *>())
        state << inspector->is_hidden();
    for (QWidget *widget : pane->findChildren<QWidget *>()) {
        if (auto *control = dynamic_cast<platform::Control *>(widget))
            state << control->objectValue();
    }
    return state;
}

struct ModeSequence {
    const char *name;
    // Tags passed to set_view_mode one after the other, known or not. The list must not be empty,
    // as the test reads its last element.
    std::vector<int> modes;
    // Tag of the pane expected at the end; any value but kSourceTag is read as the preview pane.
    int shown;
    int moves;  // times a pane became the shown one
};

// GoogleTest calls this to print the parameter of a failing case by its name.
void PrintTo(const ModeSequence &c, std::ostream *os)
{
    *os << c.name;
}

// Joins the window fixture's scopes with the parameter, so each sequence runs with a delegate and
// menu set up for it alone.
class ScrollViewSequence : public SidebarWindowTest, public ::testing::WithParamInterface<ModeSequence> {};

TEST_P(ScrollViewSequence, KeepsTheSamePanesAndTheirState)
{
    WindowedDocument made(kText, &delegate_scope.delegate);
    LXSidebarScrollView *scroll = made.controller->sidebar_view()->side_scroll();
    QWidget *source = scroll->get_view(LXSidebarScrollView::SOURCE_INSPECTOR_PANE);
    QWidget *preview = scroll->get_view(LXSidebarScrollView::PREVIEW_INSPECTOR_PANE);
    ASSERT_EQ(source, scroll->source_inspector_pane());
    ASSERT_EQ(preview, scroll->preview_inspector_pane());
    // Both panes were built on placement, the one never shown too.
    EXPECT_EQ(scroll->source_inspector_pane()->contained_views().size(), 6);
    EXPECT_EQ(scroll->preview_inspector_pane()->contained_views().size(), 6);
    auto *collapsed = source->findChild<LXInspectorView *>();
    ASSERT_NE(collapsed, nullptr);
    // Gives the source pane a state to lose: the inspector must still be collapsed after the
    // switches. The states below are recorded only after this.
    collapsed->toggle_content(nullptr, true);
    const QVariantList source_state = pane_state(source);
    const QVariantList preview_state = pane_state(preview);
    // Counts every QObject below the pane, not just widgets, so that helper objects added by a
    // switch are noticed as well.
    const int source_children = int(source->findChildren<QObject *>().size());

    int moves = 0;
    // Connected once the window is up, so the pane shown at the start is not counted as a move.
    QObject::connect(scroll, &LXSidebarScrollView::pane_shown, scroll, [&moves] { ++moves; });
    for (int mode : GetParam().modes)
        scroll->set_view_mode(mode);

    // The scroll view keeps the last tag it was given even if it knows no pane for it: after {2,
    // 0} the mode is 0 while the preview pane is still shown.
    EXPECT_EQ(scroll->view_mode(), GetParam().modes.back());
    EXPECT_EQ(scroll->shown_pane(), GetParam().shown == kSourceTag ? source : preview);
    // A repeated tag counts nothing, so {1, 1} gives 0, and an unknown tag counts nothing itself.
    // It does replace the remembered mode, though: in {1, 0, 1} the last 1 is a change again and
    // counts 1, although the source pane never left.
    EXPECT_EQ(moves, GetParam().moves);
    EXPECT_EQ(scroll->get_view(LXSidebarScrollView::SOURCE_INSPECTOR_PANE), source);
    EXPECT_EQ(scroll->get_view(LXSidebarScrollView::PREVIEW_INSPECTOR_PANE), preview);
    EXPECT_TRUE(collapsed->is_hidden());
    EXPECT_EQ(pane_state(source), source_state);
    EXPECT_EQ(pane_state(preview), preview_state);
    EXPECT_EQ(int(source->findChildren<QObject *>().size()), source_children);
}

// The window starts in the source mode with the source pane shown.
INSTANTIATE_TEST_SUITE_P(, ScrollViewSequence,
                         ::testing::Values(ModeSequence{"same_mode_twice", {1, 1}, kSourceTag, 0},
                                           ModeSequence{"there_and_back", {1, 2, 1}, kSourceTag, 2},
                                           ModeSequence{"unknown_mode_between", {1, 0, 1}, kSourceTag, 1},
                                           ModeSequence{"unknown_mode_last", {2, 0}, kPreviewTag, 1}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- separator ----

TEST(OutlineSeparator, PaintsTheRedrawnPartOfItsRuleInTheSeparatorGrey)
{
    LXOutlineSeparatorView separator;
    EXPECT_EQ(separator.view(), &separator);
    separator.resize(200, 1);
    const QRgb grey = LXColor::inspector_separator().rgb();
    struct Redraw {
        QRect rect;
        int painted_to;  // columns before it are grey, the rest keep the red they had
    };
    // The second redraw covers only columns 0 to 49, so columns 50 to 199 must keep the red. Both
    // regions start at the left edge, which keeps image columns and separator columns the same.
    for (const Redraw &redraw : {Redraw{QRect(0, 0, 200, 1), 200}, Redraw{QRect(0, 0, 50, 1), 50}}) {
        QImage image(200, 1, QImage::Format_RGB32);
        image.fill(Qt::red);
        separator.render(&image, QPoint(), QRegion(redraw.rect));
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(image.pixel(x, 0), x < redraw.painted_to ? grey : QColor(Qt::red).rgb()) << x;
    }
}

// ---- the sidebar ----

TEST(SidebarView, MadeWithItsChildrenInNoModeAndTheSourcePaneShown)
{
    DelegateScope no_current_window;
    std::unique_ptr<LXSidebarView> sidebar(LXSidebarView::create());
    // The keys are compared as a list, so the order of the children counts as well as their names.
    EXPECT_EQ(sidebar->contained_views().keys(), (QStringList{"counter", "viewmode_control", "side_scroll"}));
    // The sidebar has no mode until it is told one, while its scroll view already starts with the
    // source tag: the two are kept separately.
    EXPECT_EQ(sidebar->view_mode(), std::nullopt);
    EXPECT_EQ(sidebar->selected_mode_tag(), 0);
    LXSidebarScrollView *scroll = sidebar->side_scroll();
    EXPECT_EQ(scroll->contained_views().keys(), (QStringList{"source_inspector_pane", "preview_inspector_pane"}));
    EXPECT_EQ(scroll->shown_pane(), scroll->source_inspector_pane());
    EXPECT_EQ(scroll->view_mode(), kSourceTag);

    // Moves rebuild the sidebar's own constraints, never adding to them.
    QWidget parent;
    sidebar->setParent(&parent);
    const auto held = LXLayoutBridge::constraints_held_by(sidebar.get()).size();
    sidebar->setParent(nullptr);
    sidebar->setParent(&parent);
    EXPECT_EQ(LXLayoutBridge::constraints_held_by(sidebar.get()).size(), held);
    // `parent` is declared after the unique_ptr and so is destroyed first. Were the sidebar still
    // its child, it would be deleted there and then once more by the unique_ptr.
    sidebar->setParent(nullptr);
}

// Every widget of the window, the pane not shown included, its bound controls and the constraints
// installed anywhere among them.
struct WindowCensus {
    int widgets = 0;
    int bindings = 0;
    int constraints = 0;
    // Compares all three counts; a new field joins the comparison by itself, but has to be added
    // to PrintTo by hand to appear in a failure.
    bool operator==(const WindowCensus &) const = default;
};

WindowCensus census(LXKestroWindowController *controller)
{
    // A set, because the shown pane is reached twice, once through the window and once as a root
    // of its own, and must count once.
    QSet<QWidget *> widgets;
    QList<QWidget *> roots{controller->window()};
    LXSidebarScrollView *scroll = controller->sidebar_view()->side_scroll();
    // Both panes are named as roots so that the count does not depend on which of them is in the
    // window at the moment.
    roots << scroll->source_inspector_pane() << scroll->preview_inspector_pane();
    for (QWidget *root : roots) {
        // findChildren leaves out the widget it is called on, so the root is added itself.
        widgets.insert(root);
        for (QWidget *child : root->findChildren<QWidget *>())
            widgets.insert(child);
    }
    WindowCensus result;
    result.widgets = int(widgets.size());
    for (QWidget *widget : widgets) {
        if (auto *control = dynamic_cast<platform::Control *>(widget); control && control->isBound())
            ++result.bindings;
        // Gives null for a widget without a constraint layout, which then adds nothing.
        if (auto *layout = platform::ConstraintLayout::of(widget))
            result.constraints += int(layout->constraints().size());
    }
    return result;
}

void PrintTo(const WindowCensus &c, std::ostream *os)
{
    *os << c.widgets << " widgets, " << c.bindings << " bindings, " << c.constraints << " constraints";
}

TEST_F(SidebarWindowTest, ModeSwitchesAddNoWidgetBindingOrConstraint)
{
    WindowedDocument made(kText, &delegate_scope.delegate);
    made.controller->window()->resize(1200, 800);
    // Each mode is shown once before the first census, so that anything made at a first showing is
    // already part of it and only growth by repetition is left to find.
    made.controller->change_view_mode(kPreview);
    made.controller->change_view_mode(kSource);
    const WindowCensus before = census(made.controller);
    EXPECT_GT(before.bindings, 0);
    // Even rounds go to the preview and odd ones to the source, so each of the 100 calls changes
    // the mode, and the last one, i = 99, ends in the source mode in which the first census was
    // taken.
    for (int i = 0; i < 100; ++i)
        made.controller->change_view_mode(i % 2 ? kSource : kPreview);
    EXPECT_EQ(census(made.controller), before);
}

// The window offscreen at 1200×800, with the sidebar's parts where their constraints put them
// (a picture of it is written when KESTRO_SHOTS_DIR names a folder).
TEST_F(SidebarWindowTest, SitsAtItsSizeInAWindowOf1200By800)
{
    WindowedDocument made(kText, &delegate_scope.delegate);
    LXEditorWindow *window = made.controller->window();
    window->resize(1200, 800);
    // Run from the outside in: the content view gives the sidebar its size, and the sidebar then
    // places its parts within it.
    window->content_view()->layout()->activate();
    LXSidebarView *sidebar = made.controller->sidebar_view();
    sidebar->layout()->activate();

    for (const LXViewMode mode : {kSource, kPreview}) {
        made.controller->change_view_mode(mode);
        // Lets layout work posted by the mode change run before the picture is taken and the
        // geometries are read.
        QCoreApplication::processEvents();
        picture::grab(window, QStringLiteral("sidebar-window-%1").arg(mode == kSource ? "source" : "preview"));

        EXPECT_EQ(sidebar->geometry(), QRect(0, 0, 280, window->content_view()->height()));
        EXPECT_EQ(sidebar->counter()->geometry(), QRect(0, 0, 280, 120));
        const QRect control = sidebar->viewmode_control()->geometry();
        EXPECT_EQ(control.top(), 120);
        EXPECT_EQ(control.height(), 32);
        // QRect::center() works on whole pixels and rounds: a control 200 wide at x = 40 spans 40
        // to 239 and reports 139, though it is exactly centred in 280. Hence the tolerance of 1.
        EXPECT_LE(std::abs(control.center().x() - 140), 1);
        const QRect scroll = sidebar->side_scroll()->geometry();
        // The mode switch ends at 120 + 32 = 152 and the scroll view starts 2 below it. It stays 1
        // clear of either side, 280 - 2 = 278, and reaches down to the sidebar's bottom edge.
        EXPECT_EQ(scroll, QRect(1, 154, 278, sidebar->QWidget::height() - 154));
        QWidget *pane = sidebar->side_scroll()->shown_pane();
        EXPECT_GE(pane->width(), 200);
        EXPECT_EQ(pane->width(), sidebar->side_scroll()->viewport()->width());
        // Nothing in the pane asks for more width than the viewport gives, scroll bar shown or not:
        // the horizontal scroller is off, so a wider control would be cut off.
        for (QWidget *child : pane->findChildren<QWidget *>()) {
            // Asks whether the child would show if the pane did, which leaves out collapsed
            // content that has no placement worth checking.
            if (!child->isVisibleTo(pane))
                continue;
            // A child's own position is relative to its direct parent, so nested controls are
            // mapped into the pane before they are compared with its width.
            const QRect placed(child->mapTo(pane, QPoint()), child->size());
            // QRect::right() is the last column inside the rectangle: a child that fills a
            // viewport 278 wide has its right at 277, which still fits.
            EXPECT_LE(placed.right(), sidebar->side_scroll()->viewport()->width() - 1)
                << child->metaObject()->className() << ' ' << child->objectName().toStdString();
        }
        // The pane's top is at the top of the viewport after each switch, not scrolled away.
        EXPECT_EQ(pane->y(), 0);
    }
}

}  // namespace
