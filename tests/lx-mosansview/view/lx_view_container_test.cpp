/*
 * Exercises the registry that a widget's mixin keeps of its named children, and the constraints,
 * outlines and reports built on it. Children come in one by one as widgets or as a list of
 * descriptions, and later calls address them by name. Registration is separate from widget
 * parentage: replacing or removing a name leaves the widget in its parent. Constraint strings
 * refer to registered names, so the tests create the children before they add constraints.
 */
#include "message_capture.hpp"
#include "view_test_support.hpp"

#include "mosansview/view/lx_layout_bridge.hpp"
#include "mosansview/view/lx_mosa_nsview_of.hpp"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(LXViewContainer, ReRegistrationKeepsThePositionAndLeavesTheOldViewInPlace)
{
    TestContainer container;
    LXMosaNSView &owner = *container.mixin;
    auto *old_view = new QLabel;
    owner.add_contained_subview(old_view, "a");
    owner.add_contained_subview(new QLabel, "b");
    auto *new_view = new QLabel;
    owner.add_contained_subview(new_view, "a");
    EXPECT_EQ(owner.contained_views().keys(), QStringList({"a", "b"}));
    EXPECT_EQ(owner.get_view("a"), new_view);
    EXPECT_TRUE(owner.key_for_viewobject(old_view).isNull());
    // Only the registry entry was replaced. The old label is still a child widget, so the
    // container goes on owning it and deletes it in the end.
    EXPECT_EQ(old_view->parentWidget(), &container.widget);
    EXPECT_EQ(owner.attribute("a"), new_view);

    // One widget may be registered under two names. Both names find it, but the way back from
    // widget to name has to pick one.
    owner.add_view_to_container(new_view, "c");
    EXPECT_EQ(owner.key_for_viewobject(new_view), "a") << "the first name counts";
    EXPECT_EQ(owner.get_view("c"), new_view);
}

TEST(LXViewContainer, LookupsAndRemoval)
{
    TestContainer container;
    LXMosaNSView &owner = *container.mixin;
    auto *seven = new QLabel;
    owner.add_contained_subview(seven, "v7");
    EXPECT_TRUE(owner.includes_view(QString("v7")));
    EXPECT_FALSE(owner.includes_view(7));
    EXPECT_EQ(owner.get_view("V7"), nullptr) << "lookup is exact";

    // Removing an unknown name gives null and does not throw; removing a known one hands back the
    // widget.
    EXPECT_EQ(owner.remove_view_from_container("missing"), nullptr);
    EXPECT_EQ(owner.remove_view_from_container("v7"), seven);
    EXPECT_FALSE(owner.includes_view(QString("v7")));
    EXPECT_EQ(seven->parentWidget(), &container.widget);
    // The attribute outlives the registry entry, so an attribute that still gives a widget does
    // not prove that the widget is registered.
    EXPECT_EQ(owner.attribute("v7"), seven);
}

TEST(LXViewContainer, RegistrationNeedsANameThatCanNameAnAttribute)
{
    TestContainer container;
    LXMosaNSView &owner = *container.mixin;
    QLabel view;
    // A null and an empty string are different values in Qt, but both count as no name here.
    for (const QString &name : {QString(), QString("")}) {
        try {
            owner.add_view_to_container(&view, name);
            ADD_FAILURE() << "accepted an empty name";
        } catch (const std::runtime_error &error) {
            // The message goes on with the label's address, which changes from run to run, so just
            // the part before it is compared.
            EXPECT_EQ(QString(error.what()).indexOf("View without view name added for #<QLabel:0x"), 0) << error.what();
        }
    }
    // A leading digit, a hyphen and a blank each stop the text from being an identifier, which an
    // attribute name has to be.
    for (const char *name : {"7a", "a-b", "a b"})
        EXPECT_THROW(owner.add_view_to_container(&view, name), std::runtime_error) << name;
    EXPECT_TRUE(owner.contained_views().isEmpty());
}

TEST(LXViewContainer, ChildrenBeforeANamelessDescriptionStayRegistered)
{
    TestContainer container;
    const QVariantList list{QVariantMap{{"var_title", "first"}}, QVariantMap{{"ui_title", "no name"}},
                            QVariantMap{{"var_title", "third"}}};
    // The list is worked through in order and nothing is rolled back: "first" is registered, the
    // second entry throws for want of a name, and "third" is never reached.
    EXPECT_THROW(container.mixin->create_contained_views(list), std::runtime_error);
    EXPECT_EQ(container.mixin->contained_views().keys(), QStringList{"first"});
}

TEST(LXViewContainer, RemoveAllSubviewsEmptiesTheRegistry)
{
    TestContainer container;
    container.mixin->create_contained_subviews(
        QVariantList{QVariantMap{{"var_title", "a"}}, QVariantMap{{"var_title", "b"}}});
    EXPECT_TRUE(container.mixin->remove_all_subviews().isEmpty());
    // An empty registry would not be enough. The labels must also have left the widget by the time
    // the call returns, or they would still be found here.
    EXPECT_TRUE(container.widget.findChildren<QLabel *>().isEmpty());
}

TEST(LXViewContainer, AddConstraintsAppliesGoodEntriesAndReportsBadOnes)
{
    TestContainer container;
    LXMosaNSView &owner = *container.mixin;
    owner.create_contained_subviews(QVariantList{QVariantMap{{"var_title", "a"}}, QVariantMap{{"var_title", "b"}}});
    QWidget other;
    LXMosaNSView::make_mosa_nsview(&other);
    QObject not_a_view;

    MessageCapture capture;
    // A null argument means no constraints and is not reported, unlike the wrong types at the end
    // of this test, which throw.
    EXPECT_TRUE(owner.add_constraints(QVariant()).isEmpty());
    EXPECT_TRUE(capture.messages().isEmpty());

    // Entries one, three and four can be applied. The second names an unknown child, the fifth is
    // malformed and the sixth has a target that is no widget. A failing entry does not stop those
    // after it, and the returned list has all six.
    const QVariantList entries = owner.add_constraints(QVariantList{
        "H:|-[a]-|", "H:|-[a]-[missing]-|", QVariantMap{{"constraint", "V:|-[a]-[b]-|"}, {"options", 0}},
        QVariantMap{{"constraint", "H:|-[b(>=40)]-|"}, {"target_object", QVariant::fromValue<QObject *>(&other)}},
        QVariantMap{{"constraint", "V:|-[b(==]"}, {"options", 512}},
        QVariantMap{{"constraint", "H:|-[a]-|"}, {"target_object", QVariant::fromValue<QObject *>(&not_a_view)}}});
    EXPECT_EQ(entries.size(), 6);
    // One framed report per failing entry, each logged whole.
    const QStringList reports = capture.messages();
    ASSERT_EQ(reports.size(), 3) << capture.joined().toStdString();
    for (const QString &report : reports) {
        EXPECT_TRUE(report.startsWith("\n******************** Error in content\n\t'")) << report.toStdString();
        // The report lists the container's children and not just those the entry names: "a"
        // appears even for the malformed entry, which mentions only "b".
        EXPECT_TRUE(report.contains(" -> var_title: a\n")) << report.toStdString();
        EXPECT_TRUE(report.contains("\t subviews: [#<")) << report.toStdString();
        EXPECT_TRUE(report.endsWith("\n********************\n\n\n")) << report.toStdString();
    }
    // Reports follow the order of the entries, so with the good ones silent these three belong to
    // entries two, five and six.
    EXPECT_TRUE(reports[0].contains("\t'NSInvalidArgumentException' in set_constraints\n"));
    EXPECT_TRUE(reports[1].contains("\t with options: 512\n"));
    EXPECT_TRUE(reports[2].contains("\t Cannot add constraints to #<QObject:0x")) << reports[2].toStdString();
    EXPECT_TRUE(reports[2].contains(": it is not a view \n")) << reports[2].toStdString();
    // The first entry gives 2 constraints and the column gives 3: top to a, a to b, b to bottom.
    // The failed entries add nothing, not even the edge of "a" that the second one could have
    // resolved, and the fourth entry's constraints go to the other widget.
    EXPECT_EQ(LXLayoutBridge::constraints_held_by(&container.widget).size(), 5)
        << "two edges of a, three gaps of the column";
    EXPECT_FALSE(LXLayoutBridge::constraints_held_by(&other).isEmpty()) << "the entry's target holds its constraints";

    // A single map is not taken as a list of one. A wrong argument throws, while a wrong entry
    // inside a list is just reported.
    EXPECT_THROW(owner.add_constraints(QVariantMap{{"constraint", "H:|[a]|"}}), std::runtime_error);
    EXPECT_THROW(owner.add_constraints(12), std::runtime_error);
}

TEST(LXViewContainer, LineUpsNameEachChildByItsFragment)
{
    TestContainer container;
    LXMosaNSView &owner = *container.mixin;
    MessageCapture capture;
    // Horizontally there is one string for each child, hence none without children. Vertically one
    // string covers the whole column, so it keeps its two edges with nothing between them.
    EXPECT_TRUE(owner.line_up_views_horizontally_constraint().isEmpty());
    EXPECT_EQ(owner.line_up_views_vertically_constraint(), "V:|-|");
    owner.line_up_views_vertically();
    EXPECT_TRUE(capture.contains(" Error in content")) << "a column of no view names nothing and is reported";

    owner.create_contained_subviews(
        QVariantList{QVariantMap{{"var_title", "a"}, {"width", 100}}, QVariantMap{{"var_title", "b"}}});
    // The given width of 100 turns up in the row's fragment, but the column string below leaves it
    // out, because a width has no place on the vertical axis.
    EXPECT_EQ(owner.line_up_views_horizontally_constraint(), QStringList({"H:|-[a(100)]-|", "H:|-[b]-|"}));
    EXPECT_EQ(owner.line_up_views_vertically_constraint(), "V:|-[a]-[b]-|");
}

TEST(LXViewContainer, RemoveAllConstraintsAndSuspendRestore)
{
    TestContainer container;
    LXMosaNSView &owner = *container.mixin;
    owner.create_contained_subviews(QVariantList{QVariantMap{{"var_title", "a"}}});
    // Both calls must be harmless in this state: there is nothing to remove and no earlier
    // suspension to restore.
    owner.remove_all_constraints();  // nothing held: nothing happens
    owner.activate_all_constraints();
    EXPECT_TRUE(LXLayoutBridge::constraints_held_by(&container.widget).isEmpty());

    owner.add_constraints(QStringList{"H:|-[a]-|", "V:|-[a]-|"});
    EXPECT_EQ(LXLayoutBridge::constraints_held_by(&container.widget).size(), 4);
    // Suspending moves the four constraints from the widget to old_constraints(), and activating
    // puts them back.
    owner.deactivate_all_constraints();
    EXPECT_TRUE(LXLayoutBridge::constraints_held_by(&container.widget).isEmpty());
    EXPECT_EQ(owner.old_constraints()->size(), 4);
    owner.activate_all_constraints();
    EXPECT_EQ(LXLayoutBridge::constraints_held_by(&container.widget).size(), 4);
    owner.remove_all_constraints();
    EXPECT_TRUE(LXLayoutBridge::constraints_held_by(&container.widget).isEmpty());
    EXPECT_NE(owner.get_view("a"), nullptr);
    // After the removal the widget holds nothing, so this suspension saves an empty list; the four
    // saved earlier are not kept beside it.
    owner.deactivate_all_constraints();
    EXPECT_TRUE(owner.old_constraints()->isEmpty()) << "a second suspension keeps what is held now";

    QWidget frame_holder;
    frame_holder.setGeometry(3, 4, 200, 18);
    EXPECT_EQ(LXConstraintsModule::debug_rect(&frame_holder), "origin: [3.0 / 4.0] size: [200.0 / 18.0]");
    EXPECT_EQ(LXConstraintsModule::debug_point(0.5, 2), "[0.5 / 2.0]");
}

TEST(LXViewContainer, InspectOutlinesTheTreeOfChildren)
{
    TestContainer container;
    EXPECT_EQ(container.mixin->inspect(), "");
    container.mixin->create_contained_subviews(
        QVariantList{QVariantMap{{"var_title", "pane"},
                                 {"viewtype", "stack_view"},
                                 {"views", QVariantList{QVariantMap{{"var_title", "ok"}, {"viewtype", "button"}}}}},
                     QVariantMap{{"var_title", "note"}}});
    const QString outline = container.mixin->inspect();
    // Each child starts a new line and is indented by one tab for each level: "ok" inside the pane
    // gets one tab, "note" beside the pane gets none.
    EXPECT_TRUE(outline.startsWith("\npane: \n\tok: ")) << outline.toStdString();
    EXPECT_TRUE(outline.contains("\nnote: ")) << outline.toStdString();
}

TEST(LXViewContainer, SetConstraintsIsPassedDownTheTree)
{
    // The override counts and does not call the base, so a call that reaches this widget ends
    // here. The constructor activates the mixin for the class itself.
    struct Recording : QWidget, LXMosaNSViewOf<Recording> {
        Recording() { activate_mosa_mixin(); }
        void set_constraints() override { ++calls; }
        int calls = 0;
    };
    TestContainer container;
    auto *middle = new QWidget;
    container.mixin->add_contained_subview(middle, "middle");
    auto *leaf = new Recording;
    // The widget in the middle is a plain QWidget without an override, so the call can reach the
    // leaf only if the default behaviour hands it on from container to middle to leaf.
    LXMosaNSView::of(middle)->add_contained_subview(leaf, "leaf");
    container.mixin->set_constraints();
    EXPECT_EQ(leaf->calls, 1);
}

TEST(LXViewContainer, DebugViewsReportsEveryChildBetweenBanners)
{
    TestContainer container;
    container.mixin->create_contained_subviews(QVariantList{QVariantMap{{"var_title", "a"}}});
    MessageCapture capture;
    container.mixin->debug_views();
    // The whole report is logged as one message, so output from elsewhere cannot land between its
    // lines.
    ASSERT_EQ(capture.messages().size(), 1);
    const QString out = capture.messages().first();
    const QString stars(40, '*');
    EXPECT_TRUE(out.startsWith("\n" + stars + " START LXViewContainerModule::debug_views START " + stars +
                               "\n\ta: #<LXLabelView:0x"))
        << out.toStdString();
    EXPECT_TRUE(out.endsWith("> is OK\n\n" + stars + " END debug_views END " + stars + "\n")) << out.toStdString();
}
