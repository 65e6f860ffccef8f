// The Gaps inspector's own logic: the length label and the slider's range follow the sizing mode
// and the length, after the change is posted; the slider stores whole lengths only.

#include "preview_inspectors_support.hpp"

#include "platform/foundation/bundle.hpp"
#include "text_processor/lx_exercise_setting_keys.hpp"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace preview_inspectors;
using namespace window_test;
using Key = LXExerciseKey;

namespace {

class GapsInspectorTest : public EnglishWindowsTest {
protected:
    QLabel *label(const PreviewWindow &window) const
    {
        return qobject_cast<QLabel *>(window.control(GAP_SETUP, LXGapSetupViewController::GAP_LENGTH_LABEL));
    }
    LXSliderView *slider(const PreviewWindow &window) const
    {
        return qobject_cast<LXSliderView *>(window.control(GAP_SETUP, Key::GAP_LENGTH));
    }
};

struct LengthCase {
    QVariant mode;    // stored gap_sizing_mode
    QVariant length;  // stored gap_length
    QString label;
    int knob;
    int min;
    int max;
    int ticks;
};

// The inspector built over stored settings: the mode is read as the generator reads it (its whole
// part, 1 for equal sizing, anything else proportional); the label shows the whole part of the
// length, and the knob stands on it: the range is the sizing's, widened to hold the length.
TEST_F(GapsInspectorTest, LabelAndSliderRangeFollowModeAndLength)
{
    const std::vector<LengthCase> cases{
        {qint64(0), qint64(2), "Length: 2 * word-length", 2, 1, 20, 20},
        {qint64(1), qint64(5), "Length: 5", 5, 5, 30, 30},
        {qint64(1), 5 + 3 * 25.0 / 29, "Length: 7", 7, 5, 30, 30},                   // a fourth stop of an older slider
        {qint64(1), 5 + 3 * 25.0 / 19, "Length: 8", 8, 5, 30, 30},                   // 8.947…, a stop of 20 ticks
        {qint64(0), 1 + 18 * 19.0 / 29, "Length: 12 * word-length", 12, 1, 20, 20},  // 12.79…
        {qint64(1), qint64(2), "Length: 2", 2, 2, 30, 30},  // an older document's length below the range
        {qint64(0), qint64(25), "Length: 25 * word-length", 25, 1, 25, 20},  // left by equal sizing
        {qint64(3), qint64(4), "Length: 4 * word-length", 4, 1, 20, 20},
        {1.0, qint64(12), "Length: 12", 12, 5, 30, 30},
        {QString("1"), qint64(12), "Length: 12 * word-length", 12, 1, 20, 20},
        {1.5, qint64(12), "Length: 12", 12, 5, 30, 30},
        {true, qint64(12), "Length: 12", 12, 5, 30, 30},
        {-0.5, qint64(12), "Length: 12 * word-length", 12, 1, 20, 20},
        {qint64(0), QVariant(), "Length: 0 * word-length", 1, 1, 20, 20},
    };
    for (const LengthCase &c : cases) {
        SCOPED_TRACE((c.mode.toString() + " / " + c.length.toString()).toStdString());
        PreviewWindow window(&delegate_scope_.delegate, QStringLiteral("A _cat_."), [&](LXTextProcessingConfig *model) {
            model->value_for_key(Key::GAP_SIZING_MODE)->set_value(c.mode);
            model->value_for_key(Key::GAP_LENGTH)->set_value(c.length);
        });
        EXPECT_EQ(label(window)->text(), c.label);
        EXPECT_EQ(slider(window)->value(), c.knob);
        EXPECT_EQ(slider(window)->minimum(), c.min);
        EXPECT_EQ(slider(window)->maximum(), c.max);
        EXPECT_EQ(slider(window)->number_of_ticks(), c.ticks);
    }
}

// A switch of the sizing mode re-ranges the slider and relabels; it keeps the tick count and
// never writes the length. The knob stays on the stored length, which the other sizing's range
// is widened to hold; moved from there, the knob keeps its track.
TEST_F(GapsInspectorTest, SwitchingTheSizingModeRerangesAndRelabelsOnly)
{
    PreviewWindow window(&delegate_scope_.delegate);
    auto *sizing = qobject_cast<LXRadioButton *>(window.control(GAP_SETUP, Key::GAP_SIZING_MODE));
    PreviewWatch preview(window.controller());

    sizing->cells()[1]->click();
    window.settle();
    EXPECT_EQ(slider(window)->minimum(), 2) << "equal sizing's 5, widened to the stored length";
    EXPECT_EQ(slider(window)->maximum(), 30);
    EXPECT_EQ(slider(window)->number_of_ticks(), 20);
    EXPECT_EQ(slider(window)->value(), 2) << "the knob where the label and the exercise have the length";
    EXPECT_EQ(label(window)->text(), "Length: 2");
    EXPECT_EQ(slider(window)->accessibleName(), "Length: 2");
    EXPECT_EQ(window.setting(Key::GAP_LENGTH), QVariant(qint64(2)));
    EXPECT_TRUE(preview.refreshed());

    slider(window)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    window.settle();
    EXPECT_EQ(window.setting(Key::GAP_LENGTH), QVariant(qint64(3)));
    EXPECT_EQ(slider(window)->minimum(), 2) << "a move never narrows the track under the knob";
    slider(window)->triggerAction(QAbstractSlider::SliderSingleStepSub);
    window.settle();

    sizing->cells()[0]->click();
    window.settle();
    EXPECT_EQ(slider(window)->minimum(), 1);
    EXPECT_EQ(slider(window)->maximum(), 20);
    EXPECT_EQ(slider(window)->value(), 2);
    EXPECT_EQ(label(window)->text(), "Length: 2 * word-length");

    // Undo selects the option again and the radio group's action re-ranges as a click does.
    window.undo()->undo();
    EXPECT_EQ(sizing->selected_tag(), 1);
    EXPECT_EQ(slider(window)->minimum(), 2);
    EXPECT_EQ(slider(window)->value(), 2);
    EXPECT_EQ(label(window)->text(), "Length: 2");
}

// Moving the slider stores the length, and the preview follows it at once; the label and the
// slider's accessible name show it next.
TEST_F(GapsInspectorTest, MovingTheSliderStoresTheLengthBeforeTheLabelShowsIt)
{
    PreviewWindow window(&delegate_scope_.delegate);
    PreviewWatch preview(window.controller());
    QStringList label_at_change;
    ChangeRecorder changes(window.model(), [&](const LXSettingChange &change) {
        if (change.key == Key::GAP_LENGTH)
            label_at_change << label(window)->text();
    });
    slider(window)->triggerAction(QAbstractSlider::SliderSingleStepAdd);

    ASSERT_EQ(label_at_change.size(), 1);
    EXPECT_EQ(label_at_change[0], "Length: 2 * word-length");
    EXPECT_EQ(settled(changes.records[0].value("value")), 3);
    EXPECT_TRUE(preview.refreshed());
    EXPECT_EQ(label(window)->text(), "Length: 3 * word-length");
    EXPECT_EQ(slider(window)->accessibleName(), "Length: 3 * word-length");
}

// Undo and redo of a length put back the label and the slider's accessible name with the length.
TEST_F(GapsInspectorTest, UndoAndRedoOfTheLengthRelabel)
{
    PreviewWindow window(&delegate_scope_.delegate);
    slider(window)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    window.settle();
    ASSERT_EQ(label(window)->text(), "Length: 3 * word-length");
    const std::vector<std::pair<void (platform::UndoManager::*)(), QString>> steps{
        {&platform::UndoManager::undo, "Length: 2 * word-length"},
        {&platform::UndoManager::redo, "Length: 3 * word-length"},
    };
    for (const auto &[step, shown] : steps) {
        (window.undo()->*step)();
        window.settle();
        EXPECT_EQ(label(window)->text(), shown);
        EXPECT_EQ(spoken_name(label(window)), shown) << "a screen reader hears the label's new text";
        EXPECT_EQ(slider(window)->accessibleName(), shown);
        EXPECT_EQ(QStringLiteral("Length: %1 * word-length").arg(slider(window)->value()), shown);
    }
}

// Revert to Saved puts the saved sizing and length back: the slider's range, its knob and the
// label follow them, as they do undo.
TEST_F(GapsInspectorTest, RevertToSavedRerangesAndRelabels)
{
    QTemporaryDir folder;
    PreviewWindow window(&delegate_scope_.delegate);
    auto *sizing = qobject_cast<LXRadioButton *>(window.control(GAP_SETUP, Key::GAP_SIZING_MODE));
    sizing->cells()[1]->click();
    for (int step = 0; step < 6; ++step)
        slider(window)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    window.settle();
    ASSERT_EQ(label(window)->text(), "Length: 8");
    window.document->saveToURL(folder.filePath("gaps.kestro"));

    sizing->cells()[0]->click();
    slider(window)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    window.settle();
    ASSERT_EQ(label(window)->text(), "Length: 9 * word-length");

    window.document->revertToSaved();
    window.settle();
    EXPECT_EQ(slider(window)->minimum(), 5);
    EXPECT_EQ(slider(window)->maximum(), 30);
    EXPECT_EQ(slider(window)->value(), 8);
    EXPECT_EQ(label(window)->text(), "Length: 8");
    EXPECT_EQ(slider(window)->accessibleName(), "Length: 8");
}

TEST_F(GapsInspectorTest, ASwitchChangesItsSettingOnceAndLeavesRangeAndLabel)
{
    PreviewWindow window(&delegate_scope_.delegate);
    const QString before = label(window)->text();
    ChangeRecorder changes(window.model());
    qobject_cast<QAbstractButton *>(window.control(GAP_SETUP, Key::GAP_NUMBER_GAPS))->click();
    EXPECT_EQ(changes.keys(), QStringList{Key::GAP_NUMBER_GAPS});
    EXPECT_EQ(window.setting(Key::GAP_NUMBER_GAPS).toBool(), true);
    EXPECT_EQ(label(window)->text(), before);
    EXPECT_EQ(slider(window)->maximum(), 20);
}

// With equal sizing the slider has 30 ticks over 5 to 30, which fall between whole numbers: it
// stops on every whole length instead, so no fraction reaches the integer setting.
TEST_F(GapsInspectorTest, EveryLengthTheSliderSetsIsWhole)
{
    PreviewWindow window(&delegate_scope_.delegate, QStringLiteral("A _cat_."), [](LXTextProcessingConfig *model) {
        model->value_for_key(Key::GAP_SIZING_MODE)->set_value(qint64(1));
        model->value_for_key(Key::GAP_LENGTH)->set_value(qint64(5));
    });
    for (int length = 6; length <= 30; ++length) {
        slider(window)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        const QVariant stored = window.setting(Key::GAP_LENGTH);
        ASSERT_NE(stored.typeId(), QMetaType::Double);
        ASSERT_EQ(stored.toLongLong(), length);
        ASSERT_EQ(label(window)->text(), QStringLiteral("Length: %1").arg(length));
    }
}

// The setting gives an answer of several words one gap per word; its German title must say so,
// not read as if it were about hints (the German "Hinweis").
TEST_F(GapsInspectorTest, GermanPerWordTitleSpeaksOfGapsNotHints)
{
    platform::Bundle::main().setLanguage(QStringLiteral("de"));
    PreviewWindow window(&delegate_scope_.delegate);
    auto *checkbox = qobject_cast<QAbstractButton *>(window.control(GAP_SETUP, Key::HINT_MULTIPLE_WORDS));
    platform::Bundle::main().setLanguage(QStringLiteral("en"));
    ASSERT_NE(checkbox, nullptr);
    for (const QString &text : {checkbox->text(), checkbox->toolTip()}) {
        EXPECT_TRUE(text.contains(QStringLiteral("Lücke"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Hinweis"))) << text.toStdString();
    }
}

}  // namespace
