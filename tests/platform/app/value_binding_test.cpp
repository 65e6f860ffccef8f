/*
 * Checks the two directions of a binding between a Qt widget and a TestObservedModel. A change by
 * the user goes from the widget through its Control into the model and also sends the control's
 * action; a change in the model, undo included, updates the widget without sending one. The tests
 * tell these apart by counting: TestValue counts writes and ActionCounter counts actions, so an
 * echo would show up as a number too high.
 */
#include "test_observed_model.hpp"

#include "platform/app/control.hpp"
#include "platform/app/value_binding.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Counts the actions a control sends.
class ActionCounter : public QObject {
    Q_OBJECT
public:
    // Invokable so that it can be called by name; the action "changed:" arrives here with the
    // sender as its argument.
    Q_INVOKABLE void changed(QObject *) { ++count; }
    int count = 0;
};

// The member order matters: flag is created through model, and control is looked up for box, so
// both must come after what they use.
struct BoundCheckbox {
    TestObservedModel model;
    TestValue *flag = model.add("flag", false);
    QCheckBox box;
    ActionCounter actions;
    platform::Control *control = platform::controlFor(&box);

    BoundCheckbox()
    {
        control->setAction("changed:");
        control->setTarget(&actions);
        control->bind(platform::Control::NSValueBinding, &model, "flag.value");
    }
};

}  // namespace

TEST(ValueBinding, BindShowsTheCurrentValueAndReportsTheBinding)
{
    TestObservedModel model;
    model.add("text", QString("hello"));
    QLineEdit edit;
    platform::Control *control = platform::controlFor(&edit);
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(control->infoForBinding("value").isEmpty());
    ASSERT_TRUE(control->bind("value", &model, "text.value"));
    EXPECT_EQ(edit.text(), "hello");
    const QVariantMap info = control->infoForBinding("value");
    EXPECT_EQ(info.value("NSObservedObject").value<QObject *>(), &model);
    EXPECT_EQ(info.value("NSObservedKeyPath").toString(), "text.value");
    EXPECT_FALSE(control->bind("enabled", &model, "text.value")) << "not an exposed binding";
    QObject notCoding;
    // A plain QObject has no key-value interface, so there is nothing to read the path from.
    EXPECT_FALSE(control->bind("value", &notCoding, "text.value"));
}

TEST(ValueBinding, UserChangeWritesOnceInTheSettingsTypeAndDoesNotEcho)
{
    BoundCheckbox f;
    f.box.click();  // what a click by the user does
    EXPECT_EQ(f.flag->writes, 1);
    EXPECT_EQ(f.flag->value().typeId(), QMetaType::Bool) << "a check box's 1 is stored as a boolean";
    EXPECT_TRUE(f.flag->value().toBool());
    EXPECT_EQ(f.actions.count, 1);
    EXPECT_EQ(f.model.undo.undoCount(), 1);
}

TEST(ValueBinding, ModelChangesAndUndoReachTheControlWithoutBeingReported)
{
    BoundCheckbox f;
    f.flag->setValue(true);  // another writer
    EXPECT_TRUE(f.box.isChecked());
    EXPECT_EQ(f.actions.count, 0);
    // No event loop runs in this test, so the group holding the write is closed by hand before it
    // is undone.
    f.model.undo.closeEventGroup();
    f.model.undo.undo();
    EXPECT_FALSE(f.box.isChecked());
    EXPECT_EQ(f.actions.count, 0);
    EXPECT_EQ(f.flag->writes, 2) << "the undo wrote once; the control wrote nothing back";
    EXPECT_EQ(f.model.undo.redoCount(), 1);
    f.model.undo.redo();
    EXPECT_TRUE(f.box.isChecked());
    EXPECT_EQ(f.actions.count, 0);
}

TEST(ValueBinding, UnbindStopsBothDirections)
{
    BoundCheckbox f;
    f.control->unbind("value");
    // This is the single write counted below: the box does not follow it, and the later click adds
    // none.
    f.flag->setValue(true);
    EXPECT_FALSE(f.box.isChecked());
    f.box.click();  // what a click by the user does
    EXPECT_EQ(f.flag->writes, 1);
    EXPECT_EQ(f.actions.count, 1) << "the action does not depend on the binding";
}

TEST(ValueBinding, SliderMovesByTheUserAreReportedAndProgrammaticOnesAreNot)
{
    TestObservedModel model;
    TestValue *count = model.add("count", qint64(2));
    QSlider slider(Qt::Horizontal);
    slider.setRange(0, 10);
    platform::Control *control = platform::controlFor(&slider);
    ActionCounter actions;
    control->setAction("changed:");
    control->setTarget(&actions);
    control->bind("value", &model, "count.value");
    EXPECT_EQ(slider.value(), 2);
    slider.setValue(5);
    EXPECT_EQ(actions.count, 0);
    EXPECT_EQ(count->writes, 0);
    // The slider stands at 5 while the model still holds 2, because setValue() was not written
    // back. One step gives 6, stored as qint64 like the value it replaces.
    slider.triggerAction(QAbstractSlider::SliderSingleStepAdd);  // what a key press or wheel does
    EXPECT_EQ(actions.count, 1);
    EXPECT_EQ(count->value(), QVariant(qint64(6)));
    slider.triggerAction(QAbstractSlider::SliderToMaximum);
    slider.triggerAction(QAbstractSlider::SliderToMaximum);  // no change: nothing to report
    EXPECT_EQ(actions.count, 2);
    EXPECT_EQ(count->value(), QVariant(qint64(10)));
}

TEST(ValueBinding, ComboBoxChoiceIsReportedButCurrentIndexChangesInCodeAreNot)
{
    QComboBox combo;
    combo.addItems({"a", "b", "c"});
    platform::Control *control = platform::controlFor(&combo);
    ActionCounter actions;
    control->setAction("changed:");
    control->setTarget(&actions);
    combo.setCurrentIndex(2);
    EXPECT_EQ(actions.count, 0);
    // Emitted by hand, so the current index stays at 2; the signal alone must send the action.
    emit combo.activated(1);  // what a choice in the list does
    EXPECT_EQ(actions.count, 1);
}

TEST(ValueBinding, FittedToKeepsTheTypeOfTheReplacedValue)
{
    using platform::ValueBinding;
    struct Case {
        QVariant value;
        QVariant current;
        QVariant expected;
    };
    // The result takes the type of current: 6.6 fitted to a qint64 is rounded to 7, and 1 fitted
    // to a boolean becomes true.
    const Case cases[] = {
        {1, false, true},
        {0, true, false},
        {6.0, qint64(3), qint64(6)},
        {6.6, qint64(3), qint64(7)},
        {true, qint64(0), qint64(1)},
        {3, 2.5, 3.0},
        {QString("x"), qint64(1), QString("x")},  // not both scalars: unchanged
        {5, QVariant(), 5},                       // nothing to fit to
    };
    for (const Case &c : cases) {
        const QVariant fitted = ValueBinding::fittedTo(c.value, c.current);
        // The type is compared separately because QVariant treats equal numbers of different
        // types, such as 6 and 6.0, as equal.
        EXPECT_EQ(fitted.typeId(), c.expected.typeId()) << c.value.toString().toStdString();
        EXPECT_EQ(fitted, c.expected) << c.value.toString().toStdString();
    }
}

TEST(ValueBinding, ObservedObjectDestroyedWhileBoundIsHarmless)
{
    QLineEdit edit;
    platform::Control *control = platform::controlFor(&edit);
    {
        // The inner block destroys the model while the edit and its binding live on.
        TestObservedModel model;
        model.add("text", QString("x"));
        control->bind("value", &model, "text.value");
    }
    edit.setText("y");
    emit edit.editingFinished();  // the write finds no object and does nothing
    EXPECT_EQ(control->infoForBinding("value").value("NSObservedObject").value<QObject *>(), nullptr);
}

#include "value_binding_test.moc"
