// The inspector framework: the content view's layout strings, collapsing by title bar, triangle
// and shortcut in every order, the controller's two-phase build and its bindings, and the pane's
// build-once rule.

#include "../view/view_test_support.hpp"
#include "message_capture.hpp"
#include "mosansview/lx_inspector/lx_disclose_triangle.hpp"
#include "mosansview/lx_inspector/lx_inspector_content_view.hpp"
#include "mosansview/lx_inspector/lx_inspector_pane.hpp"
#include "mosansview/lx_inspector/lx_inspector_titlebar.hpp"
#include "mosansview/lx_inspector/lx_inspector_view.hpp"
#include "mosansview/lx_inspector/lx_inspector_view_controller.hpp"
#include "mosansview/view/lx_checkbox_view.hpp"
#include "mosansview/view/lx_horizontal_line.hpp"
#include "mosansview/view/lx_label_view.hpp"
#include "mosansview/view/lx_layout_bridge.hpp"
#include "mosansview/view/lx_slider_view.hpp"
#include "platform/app/control.hpp"

#include <QLayout>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// An inspector over the toolkit's test model: a bound check box, an unbound label, a pop-up named
// after no setting, a slider with a fixed height.
class TestInspector : public LXInspectorViewController {
public:
    // An empty `configs` list selects the four default controls, so an inspector with no controls
    // cannot be asked for here. The constructor only stores its arguments. `view_configs()` hands
    // the list over later, when `initialize()` builds the controls.
    explicit TestInspector(LXConfigModel *model, QVariantList configs = {})
        : model_(model), configs_(std::move(configs))
    {
        if (configs_.isEmpty())
            configs_ = {
                QVariantMap{{"var_title", "gap_number_gaps"}, {"viewtype", "checkbox"}, {"ui_title", "Number gaps"}},
                QVariantMap{{"var_title", "gap_length_label"}, {"viewtype", "label"}, {"ui_title", "Length"}},
                QVariantMap{{"var_title", "lang_tag"},
                            {"viewtype", "popupbutton"},
                            {"options", QVariantList{QVariantMap{{"tag", 0}, {"ui_title", "Nouns"}}}}},
                QVariantMap{{"var_title", "gap_length"}, {"viewtype", "slider"}, {"height", 30}}};
    }
    // These two counters are public so a test can show that a second `initialize()` neither asks
    // for the descriptions again nor repeats the closing hook.
    int view_configs_calls = 0;
    int did_initialize_calls = 0;

protected:
    QVariantList view_configs() override
    {
        ++view_configs_calls;
        return configs_;
    }
    LXConfigModel *bound_model() override { return model_; }
    void did_initialize() override { ++did_initialize_calls; }

private:
    // Held as a bare pointer and not deleted here, so the model must outlive the inspector; the
    // tests declare the model first for that reason. Null is allowed and leaves the controls
    // unbound.
    LXConfigModel *model_;
    QVariantList configs_;
};

// An inspector whose view already exists when `initialize()` runs. It checks that the title from
// `ui_title()` still reaches a view made too early to have been created during initialization.
class TitledInspector : public TestInspector {
public:
    explicit TitledInspector(LXConfigModel *model) : TestInspector(model)
    {
        content_view()->set_notification_name(ViewTestModel::NOTIFICATION);  // makes the view early
    }
    QString ui_title() const override { return QStringLiteral("Gaps"); }
};

// Describes a check box called `name`. Entries in `more` are inserted last and replace equal keys,
// so they can add a size or even change the view type. For example, `named("text", {{"height",
// 48}})` gives a check box with three entries: its name, its type and the height 48.
QVariantMap named(const QString &name, const QVariantMap &more = {})
{
    QVariantMap description{{"var_title", name}, {"viewtype", "checkbox"}};
    description.insert(more);
    return description;
}

// An inspector view placed in a host widget, as a pane places it.
struct PlacedInspector {
    // The controls are created and laid out while the view still has no parent, and placing it
    // comes last. From then on the view belongs to `host` and goes with it, so this struct has no
    // destructor of its own.
    explicit PlacedInspector(const QVariant &title = QStringLiteral("Task"))
    {
        view = LXInspectorView::create_with_title(title);
        view->content_view()->create_contained_subviews(QVariantList{named("only")});
        view->content_view()->apply_standard_layout();
        LXLayoutBridge::add_subview(&host, view);
    }
    QWidget host;
    LXInspectorView *view = nullptr;
};

}  // namespace

// ---- content view -----------------------------------------------------------------------------

TEST(LXInspectorContentView, LayoutStringsFollowTheRegistrationOrderAndTheGivenSizes)
{
    // An empty `horizontal` list means that the horizontal strings are not compared for that case,
    // not that none are expected.
    struct Case {
        const char *what;
        QVariantList descriptions;
        QStringList horizontal;
        QString vertical;
    };
    // A width appears only in the horizontal string and a height only in the vertical one. With a
    // height of 48 on `text` and a width of 120 on `box`, the results are `[box(120)]` across and
    // `[text(48)]` down. The leading `(2)` is the top margin, present in all four cases.
    const QList<Case> cases{
        {"two plain controls", {named("a"), named("b")}, {"H:|-[a]-|", "H:|-[b]-|"}, "V:|-(2)-[a]-[b]-|"},
        {"registration order, not name order",
         {named("b"), named("a")},
         {"H:|-[b]-|", "H:|-[a]-|"},
         "V:|-(2)-[b]-[a]-|"},
        {"a height and a width",
         {named("text", {{"height", 48}}), named("box", {{"width", 120}})},
         {"H:|-[text]-|", "H:|-[box(120)]-|"},
         "V:|-(2)-[text(48)]-[box]-|"},
        {"the task inspector's controls",
         {named("include_task"), named("task_text_label"), named("task_text", {{"height", 48}}),
          named("task_show_credits"), named("include_key"), named("number_paragraphs"), named("scramble_paragraphs"),
          named("scramble_task_text_label"), named("scramble_task_text", {{"height", 48}})},
         {},
         "V:|-(2)-[include_task]-[task_text_label]-[task_text(48)]-[task_show_credits]-[include_key]-[number_"
         "paragraphs]-"
         "[scramble_paragraphs]-[scramble_task_text_label]-[scramble_task_text(48)]-|"},
    };
    for (const Case &c : cases) {
        // A fresh view for each case, so names registered by one case cannot show up in the
        // strings of the next.
        LXInspectorContentView view;
        view.create_contained_subviews(c.descriptions);
        if (!c.horizontal.isEmpty())
            EXPECT_EQ(view.inspector_horizontal_constraints(), c.horizontal) << c.what;
        EXPECT_EQ(view.inspector_vertical_constraints(), c.vertical) << c.what;
    }
}

TEST(LXInspectorContentView, StandardLayoutStacksFullWidthControlsAndRunsTwiceWithoutDuplicates)
{
    LXInspectorContentView view;
    view.create_contained_subviews(QVariantList{named("a"), named("text", {{"height", 48}}), named("b")});
    MessageCapture capture;
    view.apply_standard_layout();
    // The count after the first run is the yardstick, so the test does not depend on how many
    // constraints a layout string turns into.
    const qsizetype once = LXLayoutBridge::constraints_held_by(&view).size();
    view.apply_standard_layout();
    EXPECT_EQ(LXLayoutBridge::constraints_held_by(&view).size(), once) << "one set of constraints, not two";
    EXPECT_TRUE(capture.messages().isEmpty()) << capture.messages().join("\n").toStdString();

    // The view is never shown, so nothing would lay it out by itself. Giving it a size and
    // activating the layout makes the geometries read below current.
    view.resize(240, view.sizeHint().height());
    view.layout()->activate();
    const QRect a = view.get_view("a")->geometry();
    const QRect text = view.get_view("text")->geometry();
    const QRect b = view.get_view("b")->geometry();
    // The 2 is the margin in `V:|-(2)-`. `QRect::bottom()` is the last row inside the rectangle,
    // so the comparisons below demand that controls do not overlap, not that there is a gap: a
    // control at top 2 with height 20 ends at 21, and the next may start at 22.
    EXPECT_EQ(a.top(), 2);
    EXPECT_EQ(text.height(), 48);
    EXPECT_LT(a.bottom(), text.top());
    EXPECT_LT(text.bottom(), b.top());
    for (const QRect &r : {a, text, b}) {
        EXPECT_GT(r.left(), 0);
        EXPECT_EQ(r.left(), a.left());
        EXPECT_EQ(r.width(), a.width()) << "every control spans the view with the same margins";
    }
    EXPECT_GT(view.sizeHint().height(), b.bottom()) << "the view's height follows from its controls";
}

TEST(LXInspectorContentView, PostsChangeRecordsOnlyUnderANotificationName)
{
    // One recorder serves both halves of the test. It must still be empty after the first click,
    // because the last check compares the complete list and would otherwise find a second record.
    RecordRecorder recorder;
    LXInspectorContentView view;
    view.create_contained_subviews(QVariantList{named("gap_number_gaps")});
    auto *box = qobject_cast<LXCheckboxView *>(view.get_view("gap_number_gaps"));
    ASSERT_NE(box, nullptr);
    box->click();
    EXPECT_TRUE(recorder.records.isEmpty()) << "no name, nothing posted";

    LXInspectorContentView named_view;
    // The name is set before the controls are made. The new check box starts unchecked, so a
    // single click turns it on and the one expected record carries the value 1.
    named_view.set_notification_name(ViewTestModel::NOTIFICATION);
    named_view.create_contained_subviews(QVariantList{named("gap_number_gaps")});
    qobject_cast<LXCheckboxView *>(named_view.get_view("gap_number_gaps"))->click();
    EXPECT_EQ(recorder.records, QList<QVariantMap>{record("gap_number_gaps", 1)});
}

// ---- title bar --------------------------------------------------------------------------------

TEST(LXInspectorTitlebar, ShowsItsTitleEverywhereAndLaysOutTwentyHigh)
{
    // A null title is a given title that happens to be empty, and shows as an empty string. It
    // differs from giving no title at all, which yields `default_titlebar` further down.
    for (const auto &[given, shown] :
         QList<std::pair<QVariant, QString>>{{QStringLiteral("Hints"), "Hints"}, {QVariant(), ""}}) {
        std::unique_ptr<LXInspectorTitlebar> bar(LXInspectorTitlebar::create_with_title(given));
        EXPECT_EQ(bar->ui_title(), shown);
        EXPECT_EQ(bar->label()->text(), shown);
        EXPECT_EQ(bar->label()->toolTip(), shown);
        EXPECT_EQ(bar->toolTip(), shown);
        EXPECT_EQ(bar->label()->accessibleName(), shown);
        EXPECT_EQ(bar->accessibleName(), shown);
        EXPECT_EQ(bar->disclose_triangle()->accessibleName(), shown);
        // The triangle takes the title for accessibility only; its tooltip stays empty although
        // the bar and the label both have one.
        EXPECT_TRUE(bar->disclose_triangle()->toolTip().isEmpty());
        EXPECT_EQ(bar->disclose_triangle()->state(), LXDiscloseTriangle::NSOnState);
        EXPECT_FALSE(bar->is_hidden());
    }
    LXInspectorTitlebar plain;
    EXPECT_EQ(plain.label()->text(), "default_titlebar");
    EXPECT_EQ(plain.contained_views().keys(), QStringList({"label", "disclose_triangle"}));

    plain.resize(220, plain.sizeHint().height());
    plain.layout()->activate();
    // The `QWidget::` qualification selects the widget's laid-out height even where a derived
    // class declares a member of the same name.
    EXPECT_EQ(plain.QWidget::height(), 20);
    // The triangle is 9 high in a bar of 20, so centring it gives (20 - 9) / 2 = 5 in whole
    // pixels. It covers x 10 to 18, and the label has to start at 20 or later, which leaves at
    // least one free column between them.
    EXPECT_EQ(plain.disclose_triangle()->geometry(), QRect(10, 5, 9, 9));
    EXPECT_EQ(plain.label()->QWidget::height(), 20);
    EXPECT_GE(plain.label()->QWidget::width(), 100);
    EXPECT_GT(plain.label()->x(), 19);
}

// ---- inspector view: collapsing ---------------------------------------------------------------

TEST(LXInspectorView, MadeOnceAndTitled)
{
    // Without a title the view falls back to its default text, while a null title is passed on to
    // the bar as an empty string.
    std::unique_ptr<LXInspectorView> untitled(new LXInspectorView);
    EXPECT_EQ(untitled->ui_title(), "default title");
    std::unique_ptr<LXInspectorView> nil(LXInspectorView::create_with_title(QVariant()));
    EXPECT_EQ(nil->ui_title(), "");
    EXPECT_EQ(nil->titlebar()->ui_title(), "");
    // Comparing two calls of the same accessor shows that the part is made once and then reused,
    // not created anew per call.
    EXPECT_EQ(nil->titlebar(), nil->titlebar());
    EXPECT_EQ(nil->content_view(), nil->content_view());
    EXPECT_TRUE(nil->arrangedViews().isEmpty()) << "nothing in the column before it is placed";

    PlacedInspector placed;
    EXPECT_EQ(placed.view->contained_views().keys(), QStringList({"titlebar", "content_view"}));
    EXPECT_EQ(placed.view->arrangedViews(), QList<QWidget *>({placed.view->titlebar(), placed.view->content_view()}));
    EXPECT_TRUE(placed.view->is_visible());
    // Moving it again configures nothing twice.
    QWidget other;
    // Placing the view runs its configuration, so a second placement must not append the bar and
    // the content again: the column stays at two views.
    LXLayoutBridge::add_subview(&other, placed.view);
    EXPECT_EQ(placed.view->arrangedViews().size(), 2);
    // The view now belongs to `other` and no longer to `placed.host`. It is detached and deleted
    // by hand, after which `placed.view` dangles and must not be read.
    placed.view->setParent(nullptr);
    delete placed.view;
}

// Runs all 5 x 5 x 5 = 125 sequences of three actions, each on a fresh inspector, and compares the
// view with a plain `collapsed` flag after every step. Bar, triangle and nil shortcut invert the
// flag; the other two set it whatever it was. The sequence Bar, ShortcutCollapse, Triangle
// therefore gives true, true, false and is reported as `sequence 031`.
TEST(LXInspectorView, ToggledByBarTriangleAndShortcutInEveryOrderAgreesEverywhere)
{
    // Each way in: a click on the bar, a click on the triangle, the shortcut's invocation by name
    // with nil (flip), true (collapse) and false (expand).
    enum Way { Bar, Triangle, ShortcutFlip, ShortcutCollapse, ShortcutExpand };
    const QList<Way> ways{Bar, Triangle, ShortcutFlip, ShortcutCollapse, ShortcutExpand};
    QObject shortcut_sender;
    int sequences = 0;
    for (Way first : ways) {
        for (Way second : ways) {
            for (Way third : ways) {
                PlacedInspector placed;
                LXInspectorView *view = placed.view;
                // Taken before the first toggle, so the later comparison can tell the original
                // content view from a replacement.
                QWidget *content = view->content_view();
                auto *box = content->findChild<QCheckBox *>();
                ASSERT_NE(box, nullptr);
                // Set to a value other than the initial one; a control that was rebuilt or reset
                // while collapsed would come back unchecked.
                box->setChecked(true);
                bool collapsed = false;
                int step = 0;
                for (Way way : {first, second, third}) {
                    ++step;
                    switch (way) {
                    case Bar:
                        // The point lies to the right of the triangle, which ends at x 18, so this
                        // click tests the bar itself. Without a point, QTest clicks the centre of
                        // the widget, as is done for the triangle below.
                        QTest::mouseClick(view->titlebar(), Qt::LeftButton, {}, QPoint(60, 10));
                        collapsed = !collapsed;
                        break;
                    case Triangle:
                        QTest::mouseClick(view->titlebar()->disclose_triangle(), Qt::LeftButton);
                        collapsed = !collapsed;
                        break;
                    case ShortcutFlip:
                        // The method is looked up by name at run time, so the types named in
                        // `Q_ARG` have to match its signature: `QObject *` and `QVariant`. The
                        // compiler does not check this, and a rename of `toggle_content` has to be
                        // repeated in these strings.
                        QMetaObject::invokeMethod(view, "toggle_content", Q_ARG(QObject *, &shortcut_sender),
                                                  Q_ARG(QVariant, QVariant()));
                        collapsed = !collapsed;
                        break;
                    case ShortcutCollapse:
                        QMetaObject::invokeMethod(view, "toggle_content", Q_ARG(QObject *, &shortcut_sender),
                                                  Q_ARG(QVariant, true));
                        collapsed = true;
                        break;
                    case ShortcutExpand:
                        QMetaObject::invokeMethod(view, "toggle_content", Q_ARG(QObject *, &shortcut_sender),
                                                  Q_ARG(QVariant, false));
                        collapsed = false;
                        break;
                    }
                    const std::string where = "sequence " + std::to_string(int(first)) + std::to_string(int(second)) +
                                              std::to_string(int(third)) + " step " + std::to_string(step);
                    // These are assertions rather than expectations because the state carries
                    // over: after one wrong step, the remaining steps of the sequence would only
                    // repeat the same failure.
                    ASSERT_EQ(view->is_hidden(), collapsed) << where;
                    ASSERT_EQ(view->titlebar()->is_hidden(), collapsed) << where;
                    ASSERT_EQ(view->titlebar()->disclose_triangle()->state(),
                              collapsed ? LXDiscloseTriangle::NSOffState : LXDiscloseTriangle::NSOnState)
                        << where;
                    ASSERT_EQ(view->shows_content(), !collapsed) << where;
                    // Collapsing takes the content view out of the arranged column, leaving the
                    // bar alone, but keeps it registered under its name. Expanding can then put
                    // the same object back.
                    ASSERT_EQ(view->arrangedViews().size(), collapsed ? 1 : 2) << where;
                    ASSERT_EQ(view->get_view("content_view"), content)
                        << where << ": the content view stays registered";
                }
                EXPECT_TRUE(box->isChecked()) << "the controls keep their values";
                ++sequences;
            }
        }
    }
    // Guards the loops themselves: a shortened list of ways would otherwise pass with fewer
    // sequences.
    EXPECT_EQ(sequences, 125);
}

TEST(LXInspectorView, CollapsedIsOnlyAsHighAsItsTitleBar)
{
    PlacedInspector placed;
    placed.view->resize(240, placed.view->sizeHint().height());
    // Measured before the first toggle, so expanding again can be checked against the real
    // starting height.
    const int expanded = placed.view->sizeHint().height();
    placed.view->toggle_content(nullptr, true);
    EXPECT_EQ(placed.view->sizeHint().height(), LXInspectorTitlebar::HEIGHT);
    placed.view->toggle_content(nullptr, false);
    EXPECT_EQ(placed.view->sizeHint().height(), expanded);
    EXPECT_GT(expanded, LXInspectorTitlebar::HEIGHT);
    placed.view->layout()->activate();
    EXPECT_EQ(placed.view->content_view()->QWidget::width(), placed.view->QWidget::width())
        << "the content spans the inspector";
}

// ---- inspector view controller ----------------------------------------------------------------

TEST(LXInspectorViewController, TwoPhaseBuildBindsSettingsOnly)
{
    ViewTestModel model;
    TestInspector inspector(&model);
    EXPECT_EQ(inspector.view_configs_calls, 0) << "construction calls no hook";
    EXPECT_FALSE(inspector.content_views_setup());
    // Asks for the view before `initialize()`, which must then fill this view and not make another
    // one. A caller may therefore place the view or hold its pointer early.
    LXInspectorView *early = inspector.view();
    EXPECT_EQ(inspector.initialize(), &inspector);
    EXPECT_EQ(inspector.view(), early) << "a view asked for before initialize is kept";
    EXPECT_EQ(early->ui_title(), "default title");
    EXPECT_TRUE(inspector.content_views_setup());
    EXPECT_EQ(inspector.view_did_move_to_superview(), std::nullopt);
    // Both calls are repeats. Had either done its work again, the hook counters would exceed 1 or
    // `bound_keys()` would list a name twice.
    inspector.initialize();
    inspector.setup_bindings();
    EXPECT_EQ(inspector.view_configs_calls, 1);
    EXPECT_EQ(inspector.did_initialize_calls, 1);
    EXPECT_EQ(inspector.content_view()->contained_views().keys(),
              QStringList({"gap_number_gaps", "gap_length_label", "lang_tag", "gap_length"}));
    // Having a name is not enough to be bound. The label and the pop-up are created and registered
    // like the others, but only the two controls named after settings of the model appear here, in
    // registration order.
    EXPECT_EQ(inspector.bound_keys(), QStringList({"gap_number_gaps", "gap_length"}));
    EXPECT_FALSE(platform::controlFor(inspector.control("gap_length_label"))->isBound());
    EXPECT_FALSE(platform::controlFor(inspector.control("lang_tag"))->isBound());
    EXPECT_EQ(
        platform::controlFor(inspector.control("gap_number_gaps"))->infoForBinding("value").value("NSObservedKeyPath"),
        "gap_number_gaps.value");

    TitledInspector titled(&model);
    titled.initialize();
    EXPECT_EQ(titled.view()->ui_title(), "Gaps");
    EXPECT_EQ(titled.view()->titlebar()->label()->text(), "Gaps");

    // A null model is a supported state: initialization still completes, and the list of bound
    // keys stays empty.
    TestInspector unbound(nullptr);
    unbound.initialize();
    EXPECT_TRUE(unbound.bound_keys().isEmpty());
}

TEST(LXInspectorViewController, ControlChangeUndoAndRedoReachControlAndModel)
{
    ViewTestModel model;
    TestInspector inspector(&model);
    inspector.initialize();
    auto *box = qobject_cast<LXCheckboxView *>(inspector.control("gap_number_gaps"));
    auto *slider = qobject_cast<LXSliderView *>(inspector.control("gap_length"));
    ASSERT_TRUE(box && slider);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(slider->value(), 5) << "the binding shows the current value";

    box->click();
    // Changes are collected in the undo manager's event group. No event loop runs between the
    // steps of this test, so the group is closed by hand; otherwise the click and the slider step
    // could not be counted and undone separately.
    model.undo.closeEventGroup();
    EXPECT_EQ(model.value_of("gap_number_gaps"), true);
    EXPECT_EQ(model.undo.undoCount(), 1) << "bound once: one change, one step";
    slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    model.undo.closeEventGroup();
    EXPECT_EQ(model.value_of("gap_length"), qint64(6));

    // Undo goes backwards: the first call takes the slider from 6 to 5, the second unchecks the
    // box. The single redo then restores only the box, so the slider stays at 5 until the model is
    // written below.
    model.undo.undo();
    EXPECT_EQ(model.value_of("gap_length"), qint64(5));
    EXPECT_EQ(slider->value(), 5);
    model.undo.undo();
    EXPECT_EQ(model.value_of("gap_number_gaps"), false);
    EXPECT_FALSE(box->isChecked());
    model.undo.redo();
    EXPECT_EQ(model.value_of("gap_number_gaps"), true);
    EXPECT_TRUE(box->isChecked());

    // Collapsed and expanded again, the controls still show and write the model.
    PlacedInspector host;
    // `host` is declared after `inspector` and so is destroyed first, taking the placed view with
    // it while the controller still exists.
    LXLayoutBridge::add_subview(&host.host, inspector.view());
    inspector.view()->toggle_content(nullptr, true);
    // Written straight to the model while the content is collapsed. The slider must show 9 after
    // expanding, so its binding has to survive being out of the column.
    model.value_for_key("gap_length")->set_value(qint64(9));
    inspector.view()->toggle_content(nullptr, false);
    EXPECT_EQ(slider->value(), 9);
    box->click();
    EXPECT_EQ(model.value_of("gap_number_gaps"), false);
}

TEST(LXInspectorViewController, OwnsItsViewUntilPlaced)
{
    ViewTestModel model;
    // A `QPointer` becomes null when its object is destroyed, so it can be examined after the
    // block has ended the controller's life.
    QPointer<LXInspectorView> loose;
    {
        TestInspector inspector(&model);
        inspector.initialize();
        loose = inspector.view();
    }
    EXPECT_TRUE(loose.isNull()) << "an unplaced view goes with its controller";

    // The host lives outside the block and outlasts the controller, so the view's survival depends
    // on its parent alone.
    QWidget host;
    QPointer<LXInspectorView> placed;
    {
        TestInspector inspector(&model);
        inspector.initialize();
        placed = inspector.view();
        LXLayoutBridge::add_subview(&host, placed);
    }
    EXPECT_FALSE(placed.isNull()) << "a placed view belongs to its parent";
}

// ---- pane -------------------------------------------------------------------------------------

namespace {

// A pane with a separator line and two inspectors, which counts how often the base class calls its
// hooks. Settings such as `first_configs` and `bad_name` must be made before `create_content()`,
// since the entries are built from them there.
class TestPane : public LXInspectorPane {
public:
    explicit TestPane(LXConfigModel *model) : model_(model) {}
    int entries_made = 0;
    QVariantList first_configs;  // the first inspector's controls; the test inspector's when empty
    int horizontal_runs = 0;
    int vertical_runs = 0;
    QString bad_name = QStringLiteral("second");

protected:
    // The list order becomes the registration order. Both inspectors are initialized before they
    // are returned, so their views already hold their controls when the pane takes them in. The
    // third name must be `second` for the layout strings below to find it.
    Entries make_entries() override
    {
        ++entries_made;
        auto *first = new TestInspector(model_, first_configs);
        first->initialize();
        auto *second = new TestInspector(model_);
        second->initialize();
        return {{"top", new LXHorizontalLine}, {"first", first}, {bad_name, second}};
    }
    // Only the separator is padded; the inspectors run from edge to edge. In a pane 260 wide the
    // line starts at x 10 and is 240 wide, while the inspectors get the full 260.
    void align_horizontical() override
    {
        ++horizontal_runs;
        add_constraints(QVariantList{"H:|" + separator_pad() + "[top" + vwidth() + "]" + separator_pad() + "|",
                                     "H:|[first" + vwidth() + "]|", "H:|[second" + vwidth() + "]|"});
    }
    // The trailing `(>=0)` takes up the spare height at the bottom. Without it, a pane 900 high
    // would have to stretch one of its entries to reach the lower edge.
    void align_vertical() override
    {
        ++vertical_runs;
        add_constraints(QStringLiteral("V:|-(8)-[top(1)]-[first]-[second]-(>=0)-|"));
    }

private:
    LXConfigModel *model_;
};

}  // namespace

TEST(LXInspectorPane, BuildsItsEntriesOnceAndKeepsTheirState)
{
    ViewTestModel model;
    QWidget clip;
    TestPane pane(&model);
    EXPECT_EQ(pane.size(), QSize(200, 900));
    pane.create_content();
    const QStringList names{"top", "first", "second"};
    ASSERT_EQ(pane.contained_views().keys(), names);
    // The widget pointers are kept, not just the names, so that controls rebuilt under the same
    // names would be noticed.
    const QList<QWidget *> views = pane.contained_views().views();
    const qsizetype constraints = LXLayoutBridge::constraints_held_by(&pane).size();
    auto *first = qobject_cast<LXInspectorView *>(pane.get_view("first"));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(pane.arrangedViews().isEmpty()) << "entries are plain subviews, not arranged views";
    EXPECT_TRUE(first->is_configured());
    // Collapsed before the moves, because a rebuilt inspector would come back expanded and so give
    // itself away.
    first->toggle_content(nullptr, true);
    const qsizetype children = pane.findChildren<QWidget *>().size();

    // Moves in and out of a parent, as mode switches do, and explicit runs.
    for (int i = 0; i < 5; ++i) {
        pane.setParent(&clip);
        pane.setParent(nullptr);
        pane.create_content();
    }
    EXPECT_EQ(pane.contained_views().views(), views) << "the same objects";
    EXPECT_EQ(LXLayoutBridge::constraints_held_by(&pane).size(), constraints);
    EXPECT_EQ(pane.findChildren<QWidget *>().size(), children) << "no control made again";
    EXPECT_EQ(pane.entries_made, 1);
    EXPECT_EQ(pane.horizontal_runs, 1);
    EXPECT_EQ(pane.vertical_runs, 1);
    EXPECT_TRUE(first->is_hidden()) << "a collapsed inspector stays collapsed";
    // Building, binding, collapsing and moving must leave no undo step behind; only a change by
    // the user counts, as the click below shows.
    EXPECT_EQ(model.undo.undoCount(), 0);

    // Each inspector is bound once, so one click is one change and one step.
    qobject_cast<LXCheckboxView *>(first->content_view()->get_view("gap_number_gaps"))->click();
    model.undo.closeEventGroup();
    EXPECT_EQ(model.undo.undoCount(), 1);

    pane.resize(260, 900);
    pane.layout()->activate();
    // The line sits 8 below the top and is 1 high, as in the vertical string. Its width is 260
    // minus 10 on either side, which is 240.
    EXPECT_EQ(pane.get_view("top")->geometry(), QRect(10, 8, 240, 1));
    EXPECT_EQ(pane.get_view("first")->geometry().width(), 260);
    EXPECT_EQ(pane.sub_views_hash().size(), 3);
    EXPECT_EQ(LXInspectorPane::label_font().pixelSize(), 12);
}

// The first two entries stay registered after the exception, so the build is not rolled back.
// Neither layout hook has run by then, which matters because their strings name `second`, an entry
// that was never added.
TEST(LXInspectorPane, AnUnnamedEntryStopsTheBuildAfterTheEntriesBeforeIt)
{
    ViewTestModel model;
    TestPane pane(&model);
    pane.bad_name = QString();
    EXPECT_THROW(pane.create_content(), std::runtime_error);
    EXPECT_EQ(pane.contained_views().keys(), QStringList({"top", "first"}));
    EXPECT_EQ(pane.horizontal_runs, 0);
    EXPECT_EQ(pane.vertical_runs, 0);
}

TEST(LXInspectorPane, CollapsingAnInspectorMovesTheEntriesBelowUpAtOnce)
{
    ViewTestModel model;
    TestPane pane(&model);
    pane.create_content();
    pane.resize(240, 900);
    pane.layout()->activate();
    auto *first = qobject_cast<LXInspectorView *>(pane.get_view("first"));
    QWidget *second = pane.get_view("second");
    // The spacing is measured while expanded instead of written as a number, so the test holds
    // whatever the default distance between entries is.
    const int gap = second->y() - (first->y() + first->QWidget::height());
    ASSERT_GT(first->QWidget::height(), LXInspectorTitlebar::HEIGHT);
    for (bool collapse : {true, false, true}) {
        first->toggle_content(nullptr, collapse);
        // Applies the pending layout immediately, without an event loop. The check is then plain
        // arithmetic: the second inspector starts at the top of the first plus its new height plus
        // the unchanged gap.
        pane.layout()->activate();
        if (collapse)
            EXPECT_EQ(first->QWidget::height(), LXInspectorTitlebar::HEIGHT);
        EXPECT_EQ(first->QWidget::height(), first->sizeHint().height());
        EXPECT_EQ(second->y(), first->y() + first->QWidget::height() + gap) << "collapse " << collapse;
    }
}

TEST(LXInspectorPane, ControlsWiderThanTheSidebarGiveWayInsteadOfWideningThePane)
{
    ViewTestModel model;
    TestPane pane(&model);
    pane.first_configs = {QVariantMap{{"var_title", "long_label"},
                                      {"viewtype", "label"},
                                      {"ui_title", QString("A title far wider than any sidebar ").repeated(3)}},
                          named("gap_number_gaps")};
    pane.create_content();
    auto *first = qobject_cast<LXInspectorView *>(pane.get_view("first"));
    // A precondition for the test: the label has to want more than either width tried below, or
    // nothing would be forced to give way.
    ASSERT_GT(first->content_view()->get_view("long_label")->sizeHint().width(), 400);
    // The narrow width comes first and the wider one second, so the pane has to shrink below the
    // label's wish and then grow again. The separator follows with 180 and 260, which is the width
    // less 10 on both sides.
    for (int width : {200, 280}) {
        pane.resize(width, 900);
        pane.show();  // shown, every level lays itself out
        QCoreApplication::processEvents();
        EXPECT_EQ(pane.QWidget::width(), width);
        EXPECT_EQ(first->QWidget::width(), width);
        EXPECT_EQ(first->content_view()->QWidget::width(), width);
        EXPECT_LE(first->content_view()->get_view("long_label")->geometry().right(), width);
        EXPECT_EQ(pane.get_view("top")->QWidget::width(), width - 20);
    }
}
