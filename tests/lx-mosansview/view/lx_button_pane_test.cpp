/*
 * Drives button panes built from descriptions inside a TestContainer. A description names the pane
 * and lists its child views; the tests follow it to the named children, their gravity in the
 * stack, and the effect of clicks, actions and enabling. The gravity test depends on order, since
 * a child takes the gravity in force when it is added.
 */
#include "message_capture.hpp"
#include "view_test_support.hpp"

#include "mosansview/view/lx_button_pane.hpp"

#include <QPushButton>
#include <gtest/gtest.h>

namespace {

QVariantMap button(const char *name, const char *title)
{
    return {{"var_title", name}, {"viewtype", "button"}, {"ui_title", title}};
}

// The view is found again by its "var_title", so the description must have one. The cast gives
// null for a view of another class, so one null check covers both existence and type.
LXButtonPane *build_pane(TestContainer &container, const QVariantMap &description)
{
    container.mixin->create_contained_subviews(QVariantList{description});
    return qobject_cast<LXButtonPane *>(container.mixin->get_view(description.value("var_title").toString()));
}

// The static cast requires that the views passed in are all push buttons.
QStringList titles(const QList<QWidget *> &views)
{
    QStringList result;
    for (QWidget *view : views)
        result.append(static_cast<QPushButton *>(view)->text());
    return result;
}

}  // namespace

TEST(LXButtonPane, ConfirmPaneEndsWithCancelAndApplyAfterItsOwnButtons)
{
    TestContainer container;
    LXButtonPane *pane = build_pane(
        container,
        {{"var_title", "pane"}, {"viewtype", "confirm_button_pane"}, {"views", QVariantList{button("mark", "Mark")}}});
    ASSERT_NE(pane, nullptr);
    // Children keep the order in which they were added, with the pane's standard buttons last. The
    // button titled "Apply" is registered under the key "submit".
    EXPECT_EQ(pane->contained_views().keys(), QStringList({"mark", "cancel", "submit"}));
    EXPECT_EQ(titles(pane->views(platform::StackView::Gravity::Trailing)), QStringList({"Mark", "Cancel", "Apply"}));
    EXPECT_TRUE(pane->arrangedViews().size() == 3);
    pane->set_enabled(false);
    for (QWidget *child : pane->contained_views().views())
        EXPECT_FALSE(child->isEnabled());
    pane->set_enabled(true);
    for (QWidget *child : pane->contained_views().views())
        EXPECT_TRUE(child->isEnabled());
}

TEST(LXButtonPane, ActionsOfMissingButtonsAreIgnored)
{
    TestContainer container;
    LXButtonPane *pane = build_pane(container, {{"var_title", "pane"}, {"viewtype", "button_pane"}});
    QObject target;
    // The setters look their button up by name. Without one they do nothing, and they create none,
    // as the empty child list shows.
    pane->set_cancel_action("cancel:", &target);  // a plain pane has no "cancel"
    pane->set_submit_action("submit:", &target);
    EXPECT_TRUE(pane->contained_views().isEmpty());
}

TEST(LXButtonPane, ButtonsReportToThePaneUnderItsName)
{
    TestContainer container;
    RecordRecorder recorder;
    // The button's own description has no notification name. Its click goes through the pane,
    // which posts under the pane's name and gives the button's key in the record.
    LXButtonPane *pane = build_pane(container, {{"var_title", "pane"},
                                                {"viewtype", "button_pane"},
                                                {"notification_name", ViewTestModel::NOTIFICATION},
                                                {"views", QVariantList{button("mark", "Mark")}}});
    static_cast<QPushButton *>(pane->get_view("mark"))->click();
    EXPECT_EQ(recorder.last(), record("mark", 0));
}

TEST(LXButtonPane, GravityGovernsOnlyChildrenAddedLater)
{
    using Gravity = platform::StackView::Gravity;
    TestContainer container;
    // "early" ends up trailing although the description says gravity 1, which reads back as
    // leading below. The described children are created before that gravity is applied, so they
    // get the trailing default, and "late" is the first child to get the new one.
    LXButtonPane *pane = build_pane(container, {{"var_title", "stack"},
                                                {"viewtype", "stack_view"},
                                                {"gravity", 1},
                                                {"orientation", 1},
                                                {"views", QVariantList{button("early", "Early")}}});
    // The 1 in the description means vertical, whereas Qt::Horizontal is the enumerator with the
    // value 1, so the number cannot simply be cast to Qt::Orientation.
    EXPECT_EQ(pane->orientation(), Qt::Vertical);
    EXPECT_EQ(pane->gravityOf(pane->get_view("early")), Gravity::Trailing);
    QWidget *late = nullptr;
    {
        MessageCapture quiet;  // the "view …" diagnostic line
        late = pane->create_contained_subview(button("late", "Late"));
    }
    EXPECT_EQ(pane->gravityOf(late), Gravity::Leading);

    auto *centre = new QPushButton("Centre");
    // The gravity given here holds for this one view and leaves the pane's own setting at leading.
    pane->add_contained_subview_in_gravity(centre, "centre", Gravity::Center);
    EXPECT_EQ(pane->gravityOf(centre), Gravity::Center);
    EXPECT_EQ(pane->get_view("centre"), centre);
    EXPECT_EQ(pane->gravity(), Gravity::Leading);

    QPushButton unnamed;
    // An empty name must be refused before the view enters the stack. The button is a local
    // variable, so the pane must not have adopted it when it goes out of scope.
    EXPECT_THROW(pane->add_contained_subview_in_gravity(&unnamed, "", Gravity::Center), std::runtime_error);
    EXPECT_FALSE(pane->gravityOf(&unnamed).has_value());

    LXButtonPane fresh;
    EXPECT_EQ(fresh.gravity(), Gravity::Trailing) << "an unset gravity reads as trailing";
}
