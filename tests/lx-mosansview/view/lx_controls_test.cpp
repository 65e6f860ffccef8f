/*
 * Works the checkbox, slider, pop-up, radio and text field as a user and the program would. A
 * "bind" entry in a description ties a control to a ViewTestModel setting: a user's choice goes to
 * the setting, and a change or an undo comes back to the control. RecordRecorder keeps the posted
 * notifications and ActionCounter counts the actions, so echoes between control and setting show
 * up as extra entries. closeEventGroup separates one undo step from the next, which matters
 * wherever a test undoes or counts steps.
 */
#include "painted_combo_label.hpp"
#include "view_test_support.hpp"

#include "mosansview/view/lx_checkbox_view.hpp"
#include "mosansview/view/lx_pop_up_button.hpp"
#include "mosansview/view/lx_radio_button.hpp"
#include "mosansview/view/lx_slider_view.hpp"
#include "mosansview/view/lx_text_field.hpp"

#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionSlider>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The last option has tag 4 at position 2, so a test can tell a stored tag from a stored index.
QVariantList hint_options()
{
    return {QVariantMap{{"ui_title", "before text"}, {"tag", 0}}, QVariantMap{{"ui_title", "behind gaps"}, {"tag", 1}},
            QVariantMap{{"ui_title", "nowhere"}, {"tag", 4}}};
}

// The description is taken by value, so the caller's map stays as it was. The counter is wrapped
// explicitly as a QObject pointer, because otherwise the variant would carry the derived pointer
// type.
QVariantMap counted(QVariantMap description, ActionCounter &counter)
{
    description.insert("action", "changed:");
    description.insert("action_target", QVariant::fromValue<QObject *>(&counter));
    return description;
}

}  // namespace

TEST(LXCheckboxView, StateAssignmentTreatsOnlyNilAndFalseAsOff)
{
    TestContainer container;
    RecordRecorder recorder;
    container.mixin->create_contained_subviews(
        QVariantList{QVariantMap{{"var_title", "gap_number_gaps"},
                                 {"viewtype", "checkbox"},
                                 {"notification_name", ViewTestModel::NOTIFICATION}}});
    auto *box = qobject_cast<LXCheckboxView *>(container.mixin->get_view("gap_number_gaps"));
    ASSERT_NE(box, nullptr);
    // The number 0 and the empty string switch the box on, although QVariant::toBool gives false
    // for both. Assigning through toBool would break these two cases.
    const std::pair<QVariant, bool> cases[] = {
        {true, true}, {false, false}, {0, true}, {QString(""), true}, {QVariant(), false}};
    for (const auto &[value, on] : cases) {
        box->set_checkbox_state(value);
        EXPECT_EQ(box->isChecked(), on) << value.toString().toStdString();
        EXPECT_EQ(recorder.last(), record("gap_number_gaps", on ? 1 : 0));
    }
    // A null name stops the posting; the box can still be changed.
    box->set_notification_name(QString());
    const qsizetype posted = recorder.records.size();
    box->set_checkbox_state(true);
    EXPECT_EQ(recorder.records.size(), posted) << "without a name nothing is posted";
}

TEST(LXSliderView, ValuesAreIntegersWithinTheRangeAndEveryOneIsReachable)
{
    // Twenty ticks over 0..20 fall between integers: the slider stops on every integer instead.
    ViewTestModel model;
    TestContainer container;
    container.mixin->create_contained_subviews(QVariantList{
        QVariantMap{{"var_title", "gap_length"}, {"viewtype", "slider"}, {"bind", bind_to(model, "gap_length")}}});
    auto *slider = qobject_cast<LXSliderView *>(container.mixin->get_view("gap_length"));
    ASSERT_NE(slider, nullptr);
    // Twenty ticks leave 19 gaps, and 20/19 is not a whole number, so the interval falls back to
    // 1.
    EXPECT_EQ(slider->stop_interval(), 1);
    slider->triggerAction(QAbstractSlider::SliderToMinimum);
    QList<qint64> reached{model.value_of("gap_length").toLongLong()};
    // Twenty steps lead from 0 to 20. The remaining five press against the maximum, where the
    // stored value must stay 20; repeats are not added to the list.
    for (int step = 0; step < 25; ++step) {
        slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        const QVariant stored = model.value_of("gap_length");
        // The setting must receive a 64-bit integer and not the plain int that QSlider works with.
        ASSERT_EQ(stored.typeId(), QMetaType::LongLong);
        if (reached.last() != stored.toLongLong())
            reached.append(stored.toLongLong());
    }
    QList<qint64> every;
    for (qint64 i = 0; i <= 20; ++i)
        every.append(i);
    EXPECT_EQ(reached, every);

    // A stored stop between whole numbers counts by its whole part, as wherever the setting is used.
    model.value_for_key("gap_length")->set_value(7.6);
    EXPECT_EQ(slider->value(), 7);
    // 25 lies beyond the maximum, so the slider shows 20. Writing that back would alter the
    // setting merely by displaying it.
    model.value_for_key("gap_length")->set_value(qint64(25));
    EXPECT_EQ(slider->value(), 20);
    EXPECT_EQ(model.value_of("gap_length"), QVariant(qint64(25))) << "showing a value never writes it";
}

TEST(LXSliderView, TicksOnIntegersAreTheOnlyStops)
{
    TestContainer container;
    ActionCounter actions;
    container.mixin->create_contained_subviews(QVariantList{counted(
        {{"var_title", "s"}, {"viewtype", "slider"}, {"max_value", 100}, {"number_of_ticks", 11}, {"slider_value", 30}},
        actions)});
    auto *slider = qobject_cast<LXSliderView *>(container.mixin->get_view("s"));
    // Eleven ticks over 0 to 100 leave ten gaps of 10, a whole number, so the ticks themselves
    // become the stops.
    EXPECT_EQ(slider->stop_interval(), 10);
    // 37 is 3 away from 40 and 7 away from 30, so it lands on 40. The correction must not count as
    // a second move, hence the single action.
    slider->setSliderPosition(37);  // a drag to 37
    EXPECT_EQ(slider->value(), 40);
    EXPECT_EQ(actions.count, 1);
    slider->set_integer_value(33);  // programmatic: kept as given, not reported
    EXPECT_EQ(slider->value(), 33);
    EXPECT_EQ(actions.count, 1);
    // Without the restriction to ticks each integer is a stop again, although the tick count is
    // unchanged.
    slider->set_allows_tick_mark_values_only(false);
    EXPECT_EQ(slider->stop_interval(), 1);
}

namespace {

// The columns of the slider's picture that hold a mark: the marks are drawn in the palette's text
// colour, made one that nothing else of the slider has.
QList<int> mark_columns(LXSliderView &slider)
{
    QPalette palette = slider.palette();
    palette.setColor(QPalette::WindowText, QColor(255, 0, 0));
    slider.setPalette(palette);
    // Grabbing renders the widget into a pixmap, so the slider need not be on screen.
    const QImage picture = slider.grab().toImage();
    QList<int> columns;
    for (int x = 0; x < picture.width(); ++x) {
        for (int y = 0; y < picture.height(); ++y) {
            // One coloured pixel is enough for a column. The break leaves just the inner loop, so
            // a column is listed once and the list ascends from left to right.
            if (picture.pixelColor(x, y) == QColor(255, 0, 0)) {
                columns << x;
                break;
            }
        }
    }
    return columns;
}

// The centre of the knob where the style draws it at the slider's value.
int knob_centre(const LXSliderView &slider)
{
    // QSlider::initStyleOption is protected, so the option is filled in by hand. The range,
    // position and tick placement must match the slider's, because the style computes the handle's
    // rectangle from them.
    QStyleOptionSlider option;
    option.initFrom(&slider);
    option.orientation = slider.orientation();
    option.minimum = slider.minimum();
    option.maximum = slider.maximum();
    option.sliderPosition = slider.sliderPosition();
    option.sliderValue = slider.value();
    option.tickPosition = slider.tickPosition();
    option.singleStep = slider.singleStep();
    option.pageStep = slider.pageStep();
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    return slider.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider).center().x();
}

}  // namespace

// Marks and stops agree: the knob, wherever the user can stop it, stands on a mark, and each mark
// is a place it stops. The sliders of the inspectors, and the gap length's after a switch of
// sizing mode (its range changes, its tick count stays).
TEST(LXSliderView, TheKnobStopsOnlyOnMarksAndOnEveryMark)
{
    // The marks must follow the stops and not the requested tick count. For 0 to 20 with 20 ticks
    // the slider stops on 21 integers, so 21 marks are due; for 0 to 100 with 11 ticks the stops
    // are 10 apart and both counts are 11. The list also has ranges with more ticks than integers,
    // such as 1 to 20 with 30.
    const struct {
        int min;
        int max;
        int ticks;
    } cases[] = {{0, 20, 20}, {1, 20, 20}, {5, 30, 30}, {5, 30, 20}, {1, 20, 30}, {0, 100, 11}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << ", " << c.ticks << " ticks");
        TestContainer container;
        container.mixin->create_contained_subviews(QVariantList{QVariantMap{{"var_title", "s"},
                                                                            {"viewtype", "slider"},
                                                                            {"min_value", c.min},
                                                                            {"max_value", c.max},
                                                                            {"number_of_ticks", c.ticks},
                                                                            {"setAllowsTickMarkValuesOnly", true}}});
        auto *slider = qobject_cast<LXSliderView *>(container.mixin->get_view("s"));
        ASSERT_NE(slider, nullptr);
        slider->setFixedWidth(400);  // marks far enough apart to tell
        slider->resize(400, slider->sizeHint().height());
        const QList<int> marks = mark_columns(*slider);
        QList<int> knobs;
        slider->triggerAction(QAbstractSlider::SliderToMinimum);
        // The loop ends when a step leaves the value unchanged, which happens at the maximum. The
        // starting -1 is below each minimum in the table, so the first stop is recorded too.
        for (int value = -1; value != slider->value(); slider->triggerAction(QAbstractSlider::SliderSingleStepAdd)) {
            value = slider->value();
            knobs << knob_centre(*slider);
        }
        // This has to be an assertion, because the loop below uses one index for both lists.
        ASSERT_EQ(knobs.size(), marks.size()) << "stops against marks";
        // One pixel is allowed for rounding. At this width neighbouring marks are well over ten
        // pixels apart, so the tolerance cannot match a knob to the wrong mark.
        for (qsizetype i = 0; i < marks.size(); ++i)
            EXPECT_LE(std::abs(knobs[i] - marks[i]), 1) << "stop " << i;
    }
}

// The value label shows the value the slider has, whoever set it: a label relabelled by the
// slider's action alone would miss the binding, undo, redo and code.
TEST(LXSliderView, AValueLabelShowsEveryValueTheSliderTakes)
{
    ViewTestModel model;
    TestContainer container;
    container.mixin->create_contained_subviews(
        QVariantList{QVariantMap{{"var_title", "gap_length_label"}, {"viewtype", "label"}, {"ui_title", "Length"}},
                     QVariantMap{{"var_title", "gap_length"},
                                 {"viewtype", "slider"},
                                 {"ui_title", "Length of gaps"},
                                 {"bind", bind_to(model, "gap_length")}}});
    auto *slider = qobject_cast<LXSliderView *>(container.mixin->get_view("gap_length"));
    auto *label = qobject_cast<QLabel *>(container.mixin->get_view("gap_length_label"));
    ASSERT_NE(slider, nullptr);
    ASSERT_NE(label, nullptr);
    // The function turns the slider's integer into the label's text and is called again for later
    // values, so the wording has one source.
    slider->set_value_label(label, [](int n) { return QStringLiteral("Length: %1").arg(n); });
    EXPECT_EQ(label->text(), "Length: 5") << "shown at once";
    EXPECT_EQ(slider->accessibleName(), "Length of gaps") << "named as described until the value changes";

    // The order matters, as each change starts where the one before it ended: from 5 a step gives
    // 6, the setting gives 9, undo returns to 6, redo to 9, code sets 2, and a minimum of 4 pushes
    // the knob from 2 to 4.
    const std::vector<std::pair<const char *, std::function<void()>>> changes{
        {"a move by the user", [&] { slider->triggerAction(QAbstractSlider::SliderSingleStepAdd); }},
        {"a change of the setting", [&] { model.value_for_key("gap_length")->set_value(qint64(9)); }},
        {"undo", [&] { model.undo.undo(); }},
        {"redo", [&] { model.undo.redo(); }},
        {"code", [&] { slider->set_integer_value(2); }},
        {"a range that moves the knob", [&] { slider->setMinimum(4); }},
    };
    const QList<int> values{6, 9, 6, 9, 2, 4};
    for (std::size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(changes[i].first);
        changes[i].second();
        // Closing the group makes the user's move and the change of the setting two undo steps. In
        // one group the undo would go back to 5 and not to 6.
        model.undo.closeEventGroup();
        // The value is checked against the expected number first, so the label is not merely
        // compared with a slider that failed to move.
        ASSERT_EQ(slider->value(), values[qsizetype(i)]);
        EXPECT_EQ(label->text(), QStringLiteral("Length: %1").arg(slider->value()));
        EXPECT_EQ(slider->accessibleName(), label->text()) << "a screen reader names the slider by it";
    }
}

TEST(LXPopUpButton, SettingTheValueSelectsItsOptionAndAlwaysSendsTheAction)
{
    TestContainer container;
    ActionCounter actions;
    container.mixin->create_contained_subviews(QVariantList{counted(
        {{"var_title", "p"}, {"viewtype", "popupbutton"}, {"options", hint_options()}, {"value", 1}}, actions)});
    auto *popup = qobject_cast<LXPopUpButton *>(container.mixin->get_view("p"));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->currentText(), "behind gaps");
    EXPECT_EQ(popup->value(), QVariant(1));
    EXPECT_EQ(actions.count, 1) << "configure sends once";
    popup->set_value(1);
    EXPECT_EQ(actions.count, 2) << "also without a change";
    // A value without an option is still kept and announced; just the visible selection stays
    // where it was.
    popup->set_value(7);
    EXPECT_EQ(popup->value(), QVariant(7));
    EXPECT_EQ(popup->currentText(), "behind gaps") << "no option carries 7";
    EXPECT_EQ(actions.count, 3);

    // A user's choice on an unbound pop-up only moves the selection.
    popup->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, which Qt reserves for a choice by the user, so the
    // test emits it to stand in for one.
    emit popup->activated(2);
    EXPECT_EQ(popup->value(), QVariant(7));
    EXPECT_EQ(actions.count, 3);
}

TEST(LXPopUpButton, BoundChoiceWritesTheTagOnceAndUndoComesBackAnnounced)
{
    ViewTestModel model;
    TestContainer container;
    ActionCounter actions;
    // The description asks for 0, but the setting holds 1 and the binding wins over the initial
    // value.
    container.mixin->create_contained_subviews(QVariantList{counted({{"var_title", "hint_position"},
                                                                     {"viewtype", "popupbutton"},
                                                                     {"options", hint_options()},
                                                                     {"value", 0},
                                                                     {"bind", bind_to(model, "hint_position")}},
                                                                    actions)});
    auto *popup = qobject_cast<LXPopUpButton *>(container.mixin->get_view("hint_position"));
    EXPECT_EQ(popup->currentText(), "behind gaps") << "the binding shows the setting";
    // Ending the event here keeps anything registered while building apart from the user's choice
    // that follows.
    model.undo.closeEventGroup();
    const int before = actions.count;
    popup->setCurrentIndex(2);
    emit popup->activated(2);
    // The entry at index 2 carries tag 4, and the tag is what gets stored.
    EXPECT_EQ(model.value_of("hint_position"), QVariant(qint64(4)));
    EXPECT_EQ(popup->value(), QVariant(qint64(4)));
    EXPECT_EQ(actions.count, before + 1) << "the write does not echo back into the pop-up";
    model.undo.closeEventGroup();
    EXPECT_EQ(model.undo.undoCount(), 1);

    model.undo.undo();
    EXPECT_EQ(popup->currentText(), "behind gaps");
    EXPECT_EQ(actions.count, before + 2) << "undo is announced through the action";
    // The pop-up must show the restored value without assigning it to the setting. A write back
    // during the undo would disturb the counts of undo and redo steps.
    EXPECT_EQ(model.undo.undoCount(), 0) << "and writes nothing back";
    EXPECT_EQ(model.undo.redoCount(), 1);
}

// An entry too wide for the button is shortened by "…", never cut inside a glyph; one that fits
// is shown whole.
TEST(LXPopUpButton, AnEntryTooWideIsShortenedByAnEllipsis)
{
    LXPopUpButton popup;
    popup.addItems({QStringLiteral("behind gaps (grammar tests, mc tests)"), QStringLiteral("no hints")});
    // At this width the long entry needs shortening while "no hints" fits, so one pop-up covers
    // both cases.
    popup.resize(120, popup.sizeHint().height());
    PaintedComboLabel label = paintedComboLabel(&popup);
    EXPECT_TRUE(label.text.endsWith(u'…')) << label.text.toStdString();
    EXPECT_TRUE(label.fits(popup.fontMetrics())) << label.text.toStdString();
    popup.setCurrentIndex(1);
    label = paintedComboLabel(&popup);
    EXPECT_EQ(label.text, QStringLiteral("no hints"));
}

TEST(LXRadioButton, CellsTagsAndInitialValue)
{
    TestContainer container;
    // The options cover a text title, a number as title, and an entry without a title whose tag is
    // text that merely begins with a number.
    const QVariantList options{QVariantMap{{"ui_title", "one"}}, QVariantMap{{"ui_title", 2}},
                               QVariantMap{{"tag", "12abc"}}};
    container.mixin->create_contained_subviews(QVariantList{QVariantMap{{"var_title", "r"},
                                                                        {"viewtype", "radiobutton"},
                                                                        {"ui_title", "Proto"},
                                                                        {"options", options},
                                                                        {"value", QVariant()}}});
    auto *radio = qobject_cast<LXRadioButton *>(container.mixin->get_view("r"));
    ASSERT_NE(radio, nullptr);
    EXPECT_EQ(radio->number_of_rows(), 3);
    EXPECT_EQ(radio->number_of_columns(), 1);
    EXPECT_EQ(radio->cells()[0]->text(), "one");
    EXPECT_EQ(radio->cells()[1]->text(), "2");
    EXPECT_EQ(radio->cells()[2]->text(), "") << "no cell shows the prototype's title";
    EXPECT_EQ(radio->tag_of(radio->cells()[1]), 1) << "a missing tag is the position";
    // The leading digits count and the rest is dropped, so "12abc" gives 12.
    EXPECT_EQ(radio->tag_of(radio->cells()[2]), 12);
    // A null value reads as 0. The first cell has no tag and takes its position 0, so it is the
    // one selected.
    EXPECT_EQ(radio->value(), QVariant(0));
    EXPECT_TRUE(radio->cells()[0]->isChecked());
}

TEST(LXRadioButton, UnboundChoiceSetsTheValueAndSendsOnce)
{
    TestContainer container;
    ActionCounter actions;
    container.mixin->create_contained_subviews(
        QVariantList{counted({{"var_title", "r"}, {"viewtype", "radiobutton"}, {"options", hint_options()}}, actions)});
    auto *radio = qobject_cast<LXRadioButton *>(container.mixin->get_view("r"));
    // The count is taken after building, so actions sent during construction do not enter into the
    // comparison.
    const int before = actions.count;
    radio->cells()[2]->click();
    EXPECT_EQ(radio->value(), QVariant(qint64(4)));
    EXPECT_EQ(actions.count, before + 1);
}

TEST(LXChoiceControls, RadioPostsItsValueWhileBuiltWhereasThePopUpIsStillNameless)
{
    ViewTestModel model;
    RecordRecorder recorder;
    TestContainer container;
    container.mixin->create_contained_subviews(
        QVariantList{QVariantMap{{"var_title", "gap_sizing_mode"},
                                 {"viewtype", "radiobutton"},
                                 {"value", 1},
                                 {"options", QVariantList{QVariantMap{{"tag", 0}}, QVariantMap{{"tag", 1}}}},
                                 {"bind", bind_to(model, "gap_sizing_mode")}},
                     QVariantMap{{"var_title", "hint_position"},
                                 {"viewtype", "popupbutton"},
                                 {"value", 0},
                                 {"options", hint_options()},
                                 {"bind", bind_to(model, "hint_position")}}});
    // The radio group posts twice while it is built: first the described 1, then the 0 that the
    // binding reads from the setting. The pop-up takes its described 0 before it has a
    // notification name, so just the bound 1 is posted. The 64-bit values are those that come from
    // the settings.
    const QList<QVariantMap> expected{record("gap_sizing_mode", 1), record("gap_sizing_mode", qint64(0)),
                                      record("hint_position", qint64(1))};
    EXPECT_EQ(recorder.records, expected);

    // Clearing drops the records made while building, so the two counted below belong to the
    // click.
    recorder.records.clear();
    auto *radio = qobject_cast<LXRadioButton *>(container.mixin->get_view("gap_sizing_mode"));
    radio->cells()[1]->click();
    EXPECT_EQ(model.value_of("gap_sizing_mode"), QVariant(qint64(1)));
    ASSERT_EQ(recorder.records.size(), 2) << "before and after the setting changes";
    EXPECT_EQ(recorder.last(), record("gap_sizing_mode", qint64(1)));
}

// Choosing the option that is chosen already, in a radio group or a pop-up, writes nothing, adds
// no undo step and sends no action, whether the setting holds the tag as an integer or as a
// number of another type; choosing another option writes it once.
TEST(LXChoiceControls, ChoosingTheStoredOptionAgainWritesAndSendsNothing)
{
    struct Case {
        const char *kind;
        QVariant stored;
        int chosen;  // the cell or entry the user takes
        bool writes;
    };
    // The rows with 1.0 require a comparison by number: a stored real 1.0 equals tag 1 and must
    // not be rewritten as an integer. In the writing rows the radio's cell 0 stores tag 0 and the
    // pop-up's entry 2 stores tag 4.
    const Case cases[] = {
        {"radiobutton", qint64(1), 1, false}, {"radiobutton", 1.0, 1, false}, {"radiobutton", qint64(1), 0, true},
        {"popupbutton", qint64(1), 1, false}, {"popupbutton", 1.0, 1, false}, {"popupbutton", qint64(1), 2, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.stored.toString().toStdString() + " " + std::to_string(c.chosen));
        ViewTestModel model;
        model.value_for_key("hint_position")->set_value(c.stored);
        // Preparing the setting registers a step itself. It is removed so that undoCount below
        // reflects the user's choice alone.
        model.undo.removeAllActions();
        TestContainer container;
        ActionCounter actions;
        container.mixin->create_contained_subviews(QVariantList{counted({{"var_title", "hint_position"},
                                                                         {"viewtype", c.kind},
                                                                         {"options", hint_options()},
                                                                         {"bind", bind_to(model, "hint_position")}},
                                                                        actions)});
        // Showing the container lays out its children, and the click position below is computed
        // from the size of the cell.
        container.widget.show();
        QWidget *control = container.mixin->get_view("hint_position");
        const int sent = actions.count;
        if (auto *radio = qobject_cast<LXRadioButton *>(control)) {
            QRadioButton *cell = radio->cells()[c.chosen];
            QStyleOptionButton option;  // where the button takes clicks: its circle and title
            option.initFrom(cell);
            option.text = cell->text();
            // Clicking a radio button that is already checked still emits clicked, so the control
            // must notice by itself that the value is the same.
            QTest::mouseClick(cell, Qt::LeftButton, {},
                              cell->style()->subElementRect(QStyle::SE_RadioButtonClickRect, &option, cell).center());
        } else {
            auto *popup = qobject_cast<LXPopUpButton *>(control);
            popup->setCurrentIndex(c.chosen);
            // Qt emits activated even when the user picks the current entry again, and this covers
            // that case too.
            emit popup->activated(c.chosen);
        }
        model.undo.closeEventGroup();
        EXPECT_EQ(model.undo.undoCount(), c.writes ? 1 : 0);
        // The expected value is the tag of the chosen option, not its index; where nothing is to
        // be written, the stored value must come back as it was.
        EXPECT_EQ(model.value_of("hint_position"),
                  c.writes ? QVariant(qint64(hint_options()[c.chosen].toMap()["tag"].toInt())) : c.stored);
        if (!c.writes)
            EXPECT_EQ(actions.count, sent);
    }
}

TEST(LXTextField, EditingWritesOncePerChangeAndKeepsTheCaretOnEqualUpdates)
{
    ViewTestModel model;
    TestContainer container;
    ActionCounter actions;
    // Unlike the choice controls, the text field has no options: the text itself is the value that
    // is bound.
    container.mixin->create_contained_subviews(QVariantList{counted(
        {{"var_title", "task_text"}, {"viewtype", "textfield"}, {"bind", bind_to(model, "task_text")}}, actions)});
    auto *field = qobject_cast<LXTextField *>(container.mixin->get_view("task_text"));
    model.undo.closeEventGroup();
    field->setText("Fill in the gaps");
    // Return finishes the editing once, and the signal emitted next does so again with the same
    // text. The second must be ignored, so one action and one undo step remain.
    QTest::keyClick(field, Qt::Key_Return);
    emit field->editingFinished();  // leaving the field afterwards
    EXPECT_EQ(model.value_of("task_text").toString(), "Fill in the gaps");
    EXPECT_EQ(actions.count, 1);
    model.undo.closeEventGroup();
    EXPECT_EQ(model.undo.undoCount(), 1);

    field->setCursorPosition(4);
    // QLineEdit::setText moves the caret to the end, here from 4 to 16. The caret stays only if
    // the field skips an update whose text it already shows.
    model.value_for_key("task_text")->set_value(QString("Fill in the gaps"));
    EXPECT_EQ(field->cursorPosition(), 4);
    model.undo.closeEventGroup();
    // The first undo takes back the equal assignment, which is a step although the text did not
    // change; the second takes back the edit and restores "Fill in".
    model.undo.undo();
    model.undo.undo();
    EXPECT_EQ(field->text(), "Fill in");
    // The field sends no action for undone text, whereas the pop-up announces an undo through its
    // action.
    EXPECT_EQ(actions.count, 1);
}
