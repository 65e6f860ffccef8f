/*
 * Checks that description maps become the right widgets and that bound controls follow their
 * setting and write back to it. A table has one row for each control kind that edits a setting,
 * with functions that inspect and operate the widget; one test takes each row through build, model
 * change and user change, then compares the posted record, the stored value and the undo count.
 * The other tests cover display kinds, direct creator calls, lists, unknown kinds and button
 * panes. Defaults come in two layers, the factory's and the kind's own, and a creator called
 * directly uses only the second.
 */
#include "message_capture.hpp"
#include "view_test_support.hpp"

#include "mosansview/view/lx_button_pane.hpp"
#include "mosansview/view/lx_checkbox_view.hpp"
#include "mosansview/view/lx_horizontal_line.hpp"
#include "mosansview/view/lx_label_view.hpp"
#include "mosansview/view/lx_path_field.hpp"
#include "mosansview/view/lx_pop_up_button.hpp"
#include "mosansview/view/lx_radio_button.hpp"
#include "mosansview/view/lx_slider_view.hpp"
#include "mosansview/view/lx_text_field.hpp"

#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The order of the entries becomes the order of the rows, while the tag is what the setting
// stores, so the two need not agree.
QVariantList options(std::initializer_list<std::pair<const char *, int>> entries)
{
    QVariantList result;
    for (const auto &[title, tag] : entries)
        result.append(QVariantMap{{"ui_title", title}, {"tag", tag}});
    return result;
}

// One settings control per kind: its description, what its kind's defaults make of it, what the
// user does to it, and what that leaves in the setting and in the last posted record.
struct BoundKind {
    const char *kind;
    QVariantMap description;
    std::function<void(QWidget *)> check_built;
    QVariant model_change;  // a value another writer gives the setting
    std::function<void(QWidget *)> check_shown;
    std::function<void(QWidget *)> user_change;
    // The record and the setting may hold different types for one change: the checkbox records the
    // integer 0 and stores false, the slider records an int and stores a qint64.
    QVariant recorded;  // the record's value after the user's change
    QVariant stored;    // the setting's value afterwards
};

QList<BoundKind> bound_kinds()
{
    // The temporary folder exists, so the path field's check lets it pass when it is typed. The
    // model's "/tmp/x" needs no such folder, because a value coming from the setting is shown
    // without the check.
    const QString folder = QDir::tempPath();
    return {
        {"checkbox",
         {{"var_title", "gap_number_gaps"}, {"viewtype", "checkbox"}, {"ui_title", "Number gaps"}},
         [](QWidget *w) {
             auto *box = qobject_cast<LXCheckboxView *>(w);
             ASSERT_NE(box, nullptr);
             EXPECT_EQ(box->text(), "Number gaps");
             EXPECT_EQ(box->layoutDirection(), Qt::RightToLeft) << "box right of the title by default";
             // The box starts unticked and the model change ticks it, so the user's click unticks
             // it. That is why this row expects 0 and false.
             EXPECT_FALSE(box->isChecked());
         },
         true,
         [](QWidget *w) { EXPECT_TRUE(static_cast<QCheckBox *>(w)->isChecked()); },
         [](QWidget *w) { static_cast<QCheckBox *>(w)->click(); },
         0,
         false},
        {"slider",
         {{"var_title", "gap_length"}, {"viewtype", "slider"}, {"ui_title", "Length"}},
         [](QWidget *w) {
             auto *slider = qobject_cast<LXSliderView *>(w);
             ASSERT_NE(slider, nullptr);
             EXPECT_EQ(slider->minimum(), 0);
             EXPECT_EQ(slider->maximum(), 20);
             EXPECT_EQ(slider->number_of_ticks(), 20);
             EXPECT_TRUE(slider->allows_tick_mark_values_only());
             // The setting starts at 5, the model moves it to 9 and one single step takes it to
             // 10. The kind's step is therefore 1, and the result stays inside the range of 0 to
             // 20.
             EXPECT_EQ(slider->value(), 5) << "the binding shows the setting";
         },
         qint64(9),
         [](QWidget *w) { EXPECT_EQ(static_cast<QSlider *>(w)->value(), 9); },
         [](QWidget *w) { static_cast<QSlider *>(w)->triggerAction(QAbstractSlider::SliderSingleStepAdd); },
         10,
         qint64(10)},
        {"textfield",
         {{"var_title", "task_text"}, {"viewtype", "textfield"}},
         [](QWidget *w) {
             auto *field = qobject_cast<LXTextField *>(w);
             ASSERT_NE(field, nullptr);
             EXPECT_FALSE(field->isReadOnly());
             // This is the setting's text. The binding replaces whatever default text the field
             // was built with.
             EXPECT_EQ(field->text(), "Fill in");
         },
         QString("Other"),
         [](QWidget *w) { EXPECT_EQ(static_cast<QLineEdit *>(w)->text(), "Other"); },
         [](QWidget *w) {
             // Setting the text from code is not an edit by the user, so nothing is committed
             // until the Return that follows.
             static_cast<QLineEdit *>(w)->setText("Typed");
             QTest::keyClick(w, Qt::Key_Return);
         },
         QString("Typed"),
         QString("Typed")},
        {"pathfield",
         {{"var_title", "export_folder"}, {"viewtype", "pathfield"}},
         [](QWidget *w) { ASSERT_NE(qobject_cast<LXPathField *>(w), nullptr); },
         QString("/tmp/x"),
         [](QWidget *w) { EXPECT_EQ(static_cast<QLineEdit *>(w)->text(), "/tmp/x"); },
         [folder](QWidget *w) {
             // The folder is captured by value because this function runs after bound_kinds() has
             // returned.
             static_cast<QLineEdit *>(w)->setText(folder);
             QTest::keyClick(w, Qt::Key_Return);
         },
         folder,
         folder},
        {"popupbutton",
         {{"var_title", "hint_position"},
          {"viewtype", "popupbutton"},
          {"options", options({{"before text", 0}, {"behind gaps", 1}, {"nowhere", 4}})}},
         [](QWidget *w) {
             auto *popup = qobject_cast<LXPopUpButton *>(w);
             ASSERT_NE(popup, nullptr);
             EXPECT_EQ(popup->count(), 3);
             // The setting holds 1, which selects the row with tag 1.
             EXPECT_EQ(popup->currentText(), "behind gaps");
         },
         qint64(0),
         [](QWidget *w) { EXPECT_EQ(static_cast<QComboBox *>(w)->currentText(), "before text"); },
         [](QWidget *w) {
             auto *popup = static_cast<QComboBox *>(w);
             // Row 2 carries tag 4, so the expected 4 shows that the tag is stored and not the
             // index.
             popup->setCurrentIndex(2);
             // A combo box emits activated() only for a choice made by the user; setCurrentIndex()
             // alone does not, so the test emits it to stand for the choice.
             emit popup->activated(2);
         },
         qint64(4),
         qint64(4)},
        {"radiobutton",
         {{"var_title", "gap_sizing_mode"},
          {"viewtype", "radiobutton"},
          {"ui_title", "Size gaps"},
          {"options", options({{"proportional", 0}, {"equal", 1}})}},
         [](QWidget *w) {
             auto *radio = qobject_cast<LXRadioButton *>(w);
             ASSERT_NE(radio, nullptr);
             EXPECT_EQ(radio->number_of_rows(), 2);
             // Cells follow the order of the options. The model's 1 checks this cell, and the
             // user's click on cell 0 brings the setting back to tag 0.
             EXPECT_EQ(radio->cells()[1]->text(), "equal");
         },
         qint64(1),
         [](QWidget *w) { EXPECT_TRUE(static_cast<LXRadioButton *>(w)->cells()[1]->isChecked()); },
         [](QWidget *w) { static_cast<LXRadioButton *>(w)->cells()[0]->click(); },
         qint64(0),
         qint64(0)},
    };
}

}  // namespace

TEST(LXViewFactory, EveryControlKindIsBuiltNamedBoundAndReportsItsChanges)
{
    for (const BoundKind &k : bound_kinds()) {
        SCOPED_TRACE(k.kind);
        // Each row gets its own model, recorder and container, so no record or undo step carries
        // over. The container is declared last and so destroyed first, which removes the bound
        // widgets while their model still exists.
        ViewTestModel model;
        RecordRecorder recorder;
        TestContainer container;
        container.widget.show();
        // One name serves as the child's key in the container, the setting's key in the model and
        // the key in the posted record.
        const QString key = k.description.value("var_title").toString();
        QVariantMap description = k.description;
        // The binding needs this round's model, so it goes into a copy of the row's description.
        description.insert("bind", bind_to(model, key));
        container.mixin->create_contained_subviews(QVariantList{description});

        QWidget *view = container.mixin->get_view(key);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(LXMosaNSView::var_title_of(view).value_or(""), key);
        EXPECT_EQ(view->parentWidget(), &container.widget);
        k.check_built(view);

        recorder.records.clear();
        // This tests the direction from setting to widget, and it also gives the user's change a
        // known starting value that differs from the result.
        model.value_for_key(key)->set_value(k.model_change);
        k.check_shown(view);
        // Without closing the group here, the user's change could join the model's change in one
        // undo step, and the count below would not rise.
        model.undo.closeEventGroup();
        const int undo_steps = model.undo.undoCount();

        // Anything posted by the model change is dropped, so the records checked next come from
        // the user's action.
        recorder.records.clear();
        k.user_change(view);
        ASSERT_FALSE(recorder.records.isEmpty());
        EXPECT_EQ(recorder.last(), record(key, k.recorded));
        EXPECT_EQ(model.value_of(key), k.stored);
        // Comparing variants converts between number types, so an int 10 would equal a qint64 10
        // above. The type is compared too, to catch a control that changes the type of its
        // setting.
        EXPECT_EQ(model.value_of(key).typeId(), k.stored.typeId());
        // The user's group is closed as well before counting, so both counts are taken with no
        // group open.
        model.undo.closeEventGroup();
        EXPECT_EQ(model.undo.undoCount(), undo_steps + 1) << "one user change, one undo step";
    }
}

TEST(LXViewFactory, DisplayAndCommandKindsAreBuiltFromTheirDefaults)
{
    ViewTestModel model;
    TestContainer container;
    RecordRecorder recorder;
    container.mixin->create_contained_subviews(QVariantList{
        QVariantMap{{"var_title", "caption"}, {"ui_title", "Title"}, {"bind", bind_to(model, "caption")}},
        QVariantMap{{"var_title", "go"}, {"viewtype", "button"}, {"ui_title", "Go"}},
        QVariantMap{{"var_title", "line"}, {"viewtype", "horizontal_line"}, {"ui_title", "Rule"}},
        QVariantMap{{"var_title", "icon"}, {"viewtype", "imageview"}},
        QVariantMap{{"var_title", "field"}, {"viewtype", "textfield"}},
    });
    auto *label = qobject_cast<LXLabelView *>(container.mixin->get_view("caption"));
    ASSERT_NE(label, nullptr) << "no viewtype builds a label";
    EXPECT_EQ(label->text(), "Caption") << "the binding shows the setting";
    model.value_for_key("caption")->set_value(QString("Other"));
    EXPECT_EQ(label->text(), "Other");
    EXPECT_EQ(label->toolTip(), "Title");
    EXPECT_EQ(label->font().pixelSize(), 12);
    // The label was drawn with the kind's 12 pixel font, yet its config has no such key: those
    // defaults are used while building and are not written back.
    EXPECT_FALSE(label->view_config().contains("font")) << "per-kind defaults serve only the build";
    // The label shows "Other" while its config still says "defstr", so the config is no source for
    // what is on screen.
    EXPECT_EQ(label->view_config()["value"].toString(), "defstr") << "the factory's defaults stay";

    auto *button = qobject_cast<QPushButton *>(container.mixin->get_view("go"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Go");
    // The description gives neither action nor target, so the click takes the built-in route and
    // is recorded under the button's name with the value 0.
    button->click();
    EXPECT_EQ(recorder.last(), record("go", 0)) << "a button reports to its container";

    QWidget *line = container.mixin->get_view("line");
    EXPECT_NE(qobject_cast<LXHorizontalLine *>(line), nullptr);
    EXPECT_EQ(line->toolTip(), "Rule");
    EXPECT_EQ(container.mixin->get_view("icon")->size(), QSize(16, 16));
    // Built through a list, the field gets the factory's "defstr". The kind's own text, seen in
    // the next test, is used only if no value has been supplied before.
    EXPECT_EQ(static_cast<QLineEdit *>(container.mixin->get_view("field"))->text(), "defstr");
}

TEST(LXViewFactory, CreatorsCalledDirectlyUseOnlyTheirKindsDefaults)
{
    TestContainer container;
    // An empty map is not the same as no description: a config made without one would read the
    // shared defaults and bring their keys along. With nothing given, the kind's own text appears.
    std::unique_ptr<QWidget> field(container.mixin->create_textfield(LXViewConfig(QVariantMap{})));
    EXPECT_EQ(static_cast<QLineEdit *>(field.get())->text(), "Enter text here");
    std::unique_ptr<QWidget> nil_value(
        container.mixin->create_textfield(LXViewConfig(QVariantMap{{"value", QVariant()}})));
    EXPECT_EQ(static_cast<QLineEdit *>(nil_value.get())->text(), "") << "a present nil beats the default";
    std::unique_ptr<QWidget> path(container.mixin->create_pathfield(LXViewConfig(QVariantMap{})));
    EXPECT_EQ(static_cast<QLineEdit *>(path.get())->text(), LXViewFactoryModule::documents_folder());
    EXPECT_FALSE(LXViewFactoryModule::documents_folder().endsWith('/'));
    // One key is given and the rest still comes from the kind, so the value is 3 and the maximum
    // stays 20.
    std::unique_ptr<QWidget> slider(container.mixin->create_slider(LXViewConfig(QVariantMap{{"slider_value", 3}})));
    EXPECT_EQ(static_cast<QSlider *>(slider.get())->value(), 3);
    EXPECT_EQ(static_cast<QSlider *>(slider.get())->maximum(), 20);
    // The nil colour is a present key and so wins over the kind's default, and the number 42 is
    // turned into text for the title.
    std::unique_ptr<QWidget> label(
        container.mixin->create_label(LXViewConfig(QVariantMap{{"text_color", QVariant()}, {"ui_title", 42}})));
    EXPECT_EQ(static_cast<QLabel *>(label.get())->text(), "42");
    // Qt sets this attribute when a widget is given a palette of its own, so it shows whether a
    // colour was applied.
    EXPECT_FALSE(label->testAttribute(Qt::WA_SetPalette)) << "a nil colour keeps the platform's";
}

TEST(LXViewFactory, ListsAreBuiltInOrderAndLeaveTheCallersMapsAlone)
{
    TestContainer container;
    // Two entries share a name and both are built, since create_views() returns a plain list in
    // which names cannot displace each other. The third entry is a ready config and not a map,
    // which is accepted too.
    const QVariantList list{QVariantMap{{"var_title", "same"}},
                            QVariantMap{{"var_title", "same"}, {"viewtype", "checkbox"}},
                            QVariant::fromValue(LXViewConfig(QVariantMap{{"var_title", "wrapped"}}))};
    const QVariantList before = list;  // NOLINT(performance-unnecessary-copy-initialization): compared after
    QList<QWidget *> views = container.mixin->create_views(list);
    ASSERT_EQ(views.size(), 3);
    EXPECT_NE(qobject_cast<LXLabelView *>(views[0]), nullptr);
    EXPECT_NE(qobject_cast<LXCheckboxView *>(views[1]), nullptr);
    EXPECT_EQ(LXMosaNSView::var_title_of(views[2]).value_or(""), "wrapped");
    EXPECT_EQ(list, before);
    // The views were not added to the container, so nothing else deletes them.
    qDeleteAll(views);
    EXPECT_TRUE(container.mixin->create_views(QVariantList{}).isEmpty());
}

TEST(LXViewFactory, NonListAndUnknownKindsAreReported)
{
    TestContainer container;
    MessageCapture capture;
    // Passing something other than a list is logged and throws std::invalid_argument. A bad
    // element inside a list, as in the 42 below, throws std::runtime_error; neither type derives
    // from the other, so a handler for one misses the other.
    EXPECT_THROW(container.mixin->create_views(QVariantMap{{"var_title", "x"}}), std::invalid_argument);
    EXPECT_EQ(capture.messages(), QStringList{"Expected Array, received QVariantMap"});
    EXPECT_THROW(container.mixin->create_views(QVariantList{42}), std::runtime_error);

    capture.clear();
    // With create_ put before it, the kind "views" would spell the list builder itself. Kinds must
    // therefore be matched against the view creators and not against every method with that
    // prefix.
    QList<QWidget *> views = container.mixin->create_views(
        QVariantList{QVariantMap{{"viewtype", "gauge"}, {"ui_title", "Speed"}}, QVariantMap{{"viewtype", "views"}},
                     QVariantMap{{"viewtype", "view_from_config"}}});
    // One message per unknown kind: the line naming the creator, then the description.
    ASSERT_EQ(capture.messages().size(), 3) << capture.joined().toStdString();
    const QString first = capture.messages()[0];
    EXPECT_TRUE(first.startsWith("QWidget undefined create_gauge for config: \nQMap(")) << first.toStdString();
    EXPECT_TRUE(first.contains("Speed")) << first.toStdString();
    EXPECT_TRUE(capture.messages()[1].startsWith("QWidget undefined create_views for config: \n")) << "no recursion";
    ASSERT_EQ(views.size(), 3);
    // An unknown kind does not leave a gap in the list: a label with the description's title takes
    // its place, so results still line up with the entries.
    EXPECT_EQ(static_cast<QLabel *>(views[0])->text(), "Speed");
    qDeleteAll(views);
}

TEST(LXViewFactory, ButtonPaneKinds)
{
    TestContainer container;
    QObject target;
    container.mixin->create_contained_subviews(QVariantList{
        QVariantMap{
            {"var_title", "pane"},
            {"viewtype", "button_pane"},
            {"enabled", false},
            {"views", QVariantList{QVariantMap{{"var_title", "mark"}, {"viewtype", "button"}, {"ui_title", "Mark"}}}}},
        QVariantMap{{"var_title", "confirm"},
                    {"viewtype", "confirm_button_pane"},
                    {"submit_action", "submit:"},
                    {"submit_target", QVariant::fromValue(&target)},
                    {"cancel_target", QVariant::fromValue(&target)}},
        QVariantMap{{"var_title", "stack"},
                    {"viewtype", "stack_view"},
                    {"views", QVariantList{QVariantMap{{"var_title", "x"}, {"viewtype", "button"}}}}},
    });
    auto *pane = qobject_cast<LXButtonPane *>(container.mixin->get_view("pane"));
    ASSERT_NE(pane, nullptr);
    // The pane's "enabled" entry reaches the button inside it, although the button's own
    // description says nothing about it.
    EXPECT_FALSE(pane->get_view("mark")->isEnabled());
    EXPECT_EQ(pane->get_view("cancel"), nullptr) << "only the confirm kind adds its buttons";

    auto *confirm = qobject_cast<LXButtonPane *>(container.mixin->get_view("confirm"));
    ASSERT_NE(confirm, nullptr);
    // This pane was described without any "views", so both of its buttons come from the kind.
    EXPECT_TRUE(confirm->get_view("cancel")->isEnabled());
    // For submit the description gives an action and a target, and both are taken over. For cancel
    // it gives only a target, so that button keeps its default action.
    EXPECT_EQ(platform::controlFor(confirm->get_view("submit"))->action(), "submit:");
    EXPECT_EQ(platform::controlFor(confirm->get_view("submit"))->target(), &target);
    EXPECT_EQ(platform::controlFor(confirm->get_view("cancel"))->action(), "handle_notification:")
        << "a target alone changes nothing";

    auto *stack = qobject_cast<LXButtonPane *>(container.mixin->get_view("stack"));
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->gravity(), LXNSStackViewModule::Gravity::Bottom);
    EXPECT_EQ(stack->orientation(), Qt::Horizontal);
    // The stack is horizontal and has no bottom end to pack against, so the pane's Bottom gravity
    // places the child at the trailing end of the row.
    EXPECT_EQ(stack->gravityOf(stack->get_view("x")), platform::StackView::Gravity::Trailing);
}
