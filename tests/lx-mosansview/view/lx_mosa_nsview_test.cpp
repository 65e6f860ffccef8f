/*
 * Checks the mixin that LXMosaNSView::make_mosa_nsview attaches to a plain Qt object and that
 * LXMosaNSView::of finds again. Most tests wrap a description in an LXViewConfig, attach it, and
 * then compare what the mixin answers with what reached the widget, such as tool tip, action, text
 * or enabled state. Children are held in a registry by name, separate from Qt's parent-child tree,
 * and several tests rely on the two differing. Log messages and posted records are caught by local
 * objects created before the calls they observe.
 */
#include "message_capture.hpp"
#include "view_test_support.hpp"

#include "mosansview/view/lx_label_view.hpp"
#include "platform/app/control.hpp"
#include "platform/text/icu_text.hpp"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(LXVarTitleModule, UnnamedObjectsAnswerAStableDefaultNameOfWordCharacters)
{
    LXLabelView first;
    LXLabelView second;
    const QString name = first.var_title();
    // Prefix, class name and a hexadecimal number make up the default name, which keeps it within
    // word characters and different for two live objects.
    const platform::text::Regex shape("^default_view_nameLXLabelView0x[0-9a-f]+$");
    EXPECT_TRUE(shape.matchesWhole(name)) << name.toStdString();
    EXPECT_EQ(first.var_title(), name);
    EXPECT_NE(second.var_title(), name);
    first.set_var_title("gap_number_gaps");
    EXPECT_EQ(first.var_title(), "gap_number_gaps");
    // A null name clears the given one; the default that returns must equal the earlier one, so
    // code that stored it still finds the object.
    first.set_var_title(QString());
    EXPECT_EQ(first.var_title(), name) << "after nil the default comes back";
}

TEST(LXMosaNSView, SecondMakeChangesNothing)
{
    QPushButton button;
    // The result tells whether the object already had a mixin: false on the first call, which
    // attaches it, and true on the second, which ignores its description.
    EXPECT_FALSE(LXMosaNSView::make_mosa_nsview(
        &button, LXViewConfig(QVariantMap{{"var_title", "first"}, {"ui_title", "One"}})));
    LXMosaNSView *mixin = LXMosaNSView::of(&button);
    ASSERT_NE(mixin, nullptr);
    // Registered between the two calls, so a second call that rebuilt the mixin would show up as a
    // lost child.
    mixin->add_view_to_container(new QWidget(&button), "child");
    EXPECT_TRUE(LXMosaNSView::make_mosa_nsview(
        &button, LXViewConfig(QVariantMap{{"var_title", "second"}, {"ui_title", "Two"}})));
    EXPECT_EQ(mixin->var_title(), "first");
    EXPECT_EQ(button.toolTip(), "One");
    EXPECT_EQ(button.accessibleName(), "One");
    EXPECT_NE(mixin->get_view("child"), nullptr);
}

TEST(LXMosaNSView, PlainViewWithoutDescriptionUsesTheSharedDefaults)
{
    QWidget view;
    // With no description at all the name comes from the shared defaults, not from the class name
    // and number used for an unnamed LXLabelView.
    LXMosaNSView::make_mosa_nsview(&view);
    LXMosaNSView *mixin = LXMosaNSView::of(&view);
    EXPECT_EQ(mixin->var_title(), "lxviewconfig_unnamed_view");
    EXPECT_TRUE(mixin->contained_views().isEmpty());
    EXPECT_TRUE(mixin->view_config().wraps_defaults());
}

TEST(LXMosaNSView, AccessibilityLabelAndToolTipFallBackToTheTitle)
{
    struct Case {
        QVariantMap description;
        QString label;
        QString tip;
    };
    // A label of false counts as not given and falls back to the title, while an empty string is a
    // real value and stays empty. The number 7 as title becomes the text "7" in both places.
    const Case cases[] = {
        {{{"ui_title", "Title"}}, "Title", "Title"},
        {{}, "", ""},
        {{{"ui_title", "Title"}, {"accessibility_label", false}, {"toolTip", "Tip"}}, "Title", "Tip"},
        {{{"ui_title", "Title"}, {"accessibility_label", ""}}, "", "Title"},
        {{{"ui_title", 7}}, "7", "7"},
    };
    for (const Case &c : cases) {
        QWidget view;
        // The old tip makes the case without a title meaningful: it must end as an empty tip, not
        // keep "old".
        view.setToolTip("old");
        QVariantMap description = c.description;
        description.insert("var_title", "v");
        LXMosaNSView::make_mosa_nsview(&view, LXViewConfig(description));
        EXPECT_EQ(view.accessibleName(), c.label);
        EXPECT_EQ(view.toolTip(), c.tip);
    }
}

TEST(LXMosaNSView, ActionComesFromTheDescriptionOrTheNotificationName)
{
    QObject target;
    struct Case {
        QVariantMap description;
        bool control;
        QString notification;
        QString action;
        bool targetIsSelf;
    };
    // An action in the description wins and takes its target from action_target, or null without
    // one. With only a notification name the view becomes its own target with
    // handle_notification:. With neither, the action is empty, and a plain QWidget has no control
    // to hold one.
    const Case cases[] = {
        {{{"action", "go:"}, {"action_target", QVariant::fromValue(&target)}}, true, {}, "go:", false},
        {{{"action", "go:"}}, true, {}, "go:", false},
        {{}, true, "changed", "handle_notification:", true},
        {{}, true, {}, "", false},
        {{{"action", "go:"}}, false, {}, "", false},
    };
    for (const Case &c : cases) {
        std::unique_ptr<QWidget> view(c.control ? new QPushButton : new QWidget);
        QVariantMap description = c.description;
        description.insert("var_title", "v");
        // The default-constructed QString in the table is null, so those cases leave the key out
        // instead of inserting an empty name.
        if (!c.notification.isNull())
            description.insert("notification_name", c.notification);
        LXMosaNSView::make_mosa_nsview(view.get(), LXViewConfig(description));
        platform::Control *control = platform::controlFor(view.get());
        if (!c.control) {
            EXPECT_EQ(control, nullptr);
            continue;
        }
        EXPECT_EQ(control->action(), c.action);
        if (c.targetIsSelf)
            EXPECT_EQ(control->target(), view.get());
        else if (c.description.contains("action_target"))
            EXPECT_EQ(control->target(), &target);
        else
            EXPECT_EQ(control->target(), nullptr);
    }
}

TEST(LXMosaNSView, BindSpecWithoutBindingNameBindsValueAndIsCompleted)
{
    ViewTestModel model;
    QLineEdit edit;
    // Attaching already copies the model's value into the line edit, so no further event is needed
    // before the text is checked.
    LXMosaNSView::make_mosa_nsview(
        &edit, LXViewConfig(QVariantMap{{"var_title", "caption"}, {"bind", bind_to(model, "caption")}}));
    EXPECT_EQ(edit.text(), "Caption");
    // The missing binding name is written back into the view's own config, and the control files
    // the binding under that same name.
    EXPECT_EQ(LXMosaNSView::of(&edit)->view_config()["bind"].toMap().value("binding").toString(), "value");
    EXPECT_FALSE(platform::controlFor(&edit)->infoForBinding("value").isEmpty());
}

// A fragment is [name], or [name(size)] once a size is set. The number 280 gives (280), and the
// string ">=100" goes in as it is, which lets a size carry a relation. Width enters only the
// horizontal fragment and height only the vertical one.
TEST(LXMosaNSView, VisualFormatFragmentsFromNameAndSize)
{
    QWidget view;
    LXMosaNSView::make_mosa_nsview(&view, LXViewConfig(QVariantMap{{"var_title", "counter"}}));
    LXMosaNSView *mixin = LXMosaNSView::of(&view);
    EXPECT_EQ(mixin->h_constraint(), "[counter]");
    mixin->set_width(280);
    EXPECT_EQ(mixin->h_constraint(), "[counter(280)]");
    mixin->set_width(">=100");
    EXPECT_EQ(mixin->h_constraint(), "[counter(>=100)]");
    mixin->set_height(48);
    EXPECT_EQ(mixin->v_constraint(), "[counter(48)]");

    QWidget unnamed;
    LXMosaNSView::make_mosa_nsview(&unnamed, LXViewConfig(QVariantMap{{"var_title", "unnamed_view"}}));
    // Starts after the view is made, so just the three fragment calls below are counted, and one
    // of them reports.
    MessageCapture capture;
    EXPECT_EQ(LXMosaNSView::of(&unnamed)->h_constraint(), "[unnamed_view]");
    EXPECT_EQ(LXMosaNSView::of(&unnamed)->v_constraint(), "[unnamed_view]");
    EXPECT_EQ(mixin->h_constraint(), "[counter(>=100)]");
    ASSERT_EQ(capture.messages().size(), 1) << "only the horizontal fragment of that name reports";
    // The object's number differs from run to run, so the comparison stops right after 0x.
    EXPECT_TRUE(capture.messages()[0].startsWith("\th_constraint [unnamed_view] for #<QWidget:0x"))
        << capture.messages()[0].toStdString();

    // An empty description differs from a missing one: it does not take the default name, so both
    // directions throw.
    QWidget nameless;
    LXMosaNSView::make_mosa_nsview(&nameless, LXViewConfig(QVariantMap{}));
    for (const bool horizontal : {true, false}) {
        try {
            horizontal ? LXMosaNSView::of(&nameless)->h_constraint() : LXMosaNSView::of(&nameless)->v_constraint();
            ADD_FAILURE() << "a view without a name gives no fragment";
        } catch (const std::runtime_error &error) {
            EXPECT_EQ(QString(error.what()), "Cannot build the visual-format fragment of " +
                                                 LXMosaNSView::inspection_text_of(&nameless) +
                                                 ": its description has no var_title");
        }
    }
}

TEST(LXMosaNSView, ActiveStateReachesTheViewAndItsRegisteredChildrenOnlyOnChange)
{
    // Four buttons and widgets separate the registry from the Qt tree: two registered children, a
    // button inside one of them, and a button that is merely a Qt child of the container.
    TestContainer container;
    auto *registered = new QPushButton;
    auto *plain = new QWidget;
    auto *grandchild = new QPushButton(plain);
    auto *unregistered = new QPushButton(&container.widget);
    container.mixin->add_contained_subview(registered, "registered");
    container.mixin->add_contained_subview(plain, "plain");

    container.mixin->set_active_state(false);  // the first assignment changes no control
    EXPECT_TRUE(registered->isEnabled());
    container.mixin->set_active_state(true);
    EXPECT_TRUE(registered->isEnabled());
    // This is the first change from one assigned state to another, so it is the first to disable
    // the registered button.
    container.mixin->set_active_state(false);
    EXPECT_FALSE(registered->isEnabled());
    EXPECT_TRUE(container.widget.isEnabled()) << "a plain container keeps its state";
    // Qt disables the children of a disabled widget, so an enabled grandchild also shows that the
    // plain registered widget was left alone.
    EXPECT_TRUE(grandchild->isEnabled());
    EXPECT_TRUE(unregistered->isEnabled());
    container.mixin->set_active_state(false);
    container.mixin->set_active_state(true);
    EXPECT_TRUE(registered->isEnabled());

    TestContainer toggled;
    auto *button = new QPushButton;
    toggled.mixin->add_contained_subview(button, "button");
    // The result is the new state: an unset state toggles to true, and the next toggle to false is
    // a change that reaches the button.
    EXPECT_TRUE(toggled.mixin->toggle_is_active());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(toggled.mixin->toggle_is_active());
    EXPECT_FALSE(button->isEnabled());
    // Setting true first gives the call without an argument a state to change from.
    toggled.mixin->set_ui_state(true);
    toggled.mixin->set_ui_state();
    EXPECT_FALSE(button->isEnabled()) << "without an argument the state is false";
}

TEST(LXMosaNSView, ContainedSubviewsShowEveryRegisteredChildOnce)
{
    TestContainer container;
    auto *waiting = new QPushButton;
    // This only registers the widget and gives it no parent; the next call that creates subviews
    // adds it to the container along with the new one, hence two views in the result.
    container.mixin->add_view_to_container(waiting, "waiting");
    EXPECT_EQ(waiting->parentWidget(), nullptr);
    const QList<QWidget *> views =
        container.mixin->create_contained_subviews(QVariantList{QVariantMap{{"var_title", "a"}}});
    EXPECT_EQ(views.size(), 2);
    EXPECT_EQ(waiting->parentWidget(), &container.widget);
    // Keys keep the order of registration; sorted keys would put "a" first.
    EXPECT_EQ(container.mixin->contained_views().keys(), QStringList({"waiting", "a"}));

    MessageCapture capture;
    QWidget *b = container.mixin->create_contained_subview(QVariantMap{{"var_title", "b"}, {"viewtype", "checkbox"}});
    EXPECT_EQ(capture.messages(), QStringList{"view " + LXMosaNSView::inspection_text_of(b)});
    EXPECT_EQ(container.mixin->get_view("b"), b);
    EXPECT_EQ(b->parentWidget(), &container.widget);
    EXPECT_EQ(container.mixin->contained_views().size(), 3);
}

TEST(LXMosaNSView, AnObjectThatIsNoViewRefusesSubviewsNamingItself)
{
    QObject controller;
    // A mixin can sit on any QObject, so being a widget is checked only when a subview is added.
    LXMosaNSView::make_mosa_nsview(&controller, LXViewConfig(QVariantMap{{"var_title", "controller"}}));
    QWidget child;
    try {
        LXMosaNSView::of(&controller)->add_subview(&child);
        ADD_FAILURE() << "only a view holds subviews";
    } catch (const std::runtime_error &error) {
        EXPECT_EQ(QString(error.what()),
                  "Cannot add a subview to " + LXMosaNSView::inspection_text_of(&controller) + ": it is not a view");
    }
    // The refusal comes before the child is touched, so it still has no parent.
    EXPECT_EQ(child.parentWidget(), nullptr);
}

TEST(LXNotificationHandlerModule, PostsNameAndValueOfNamedSendersOnly)
{
    RecordRecorder recorder;
    TestContainer container;
    QLineEdit edit("typed");
    // The title and the extra key are there to prove that they stay out of the posted record.
    LXMosaNSView::make_mosa_nsview(
        &edit, LXViewConfig(QVariantMap{{"var_title", "task_text"}, {"ui_title", "T"}, {"extra", 1}}));
    EXPECT_TRUE(container.mixin->handle_notification(&edit));
    ASSERT_EQ(recorder.records.size(), 1);
    EXPECT_EQ(recorder.last(), record("task_text", "typed")) << "exactly the two entries";

    // This line edit has no mixin and therefore no name to post under, so the call answers false
    // and nothing is recorded.
    QLineEdit unnamed;
    EXPECT_FALSE(container.mixin->handle_notification(&unnamed));
    EXPECT_EQ(recorder.records.size(), 1);

    // Clearing the name does not silence the sender: it posts under its default name, which makes
    // the second record.
    LXMosaNSView::of(&edit)->set_var_title(QString());
    container.mixin->handle_notification(&edit);
    EXPECT_TRUE(recorder.last().value("key").toString().startsWith("default_view_nameQLineEdit0x"));

    // Built with a null string, this container posts nothing even for a named sender, so the total
    // stays at two.
    TestContainer silent(QString{});
    EXPECT_FALSE(silent.mixin->handle_notification(&edit));
    EXPECT_EQ(recorder.records.size(), 2);
}
