// The Task inspector: its text fields store at the end of editing only and always show the stored
// text, never a translation of it; its switches post once each and change no other control.

#include "preview_inspectors_support.hpp"

#include "platform/foundation/bundle.hpp"
#include "text_processor/lx_exercise_setting_keys.hpp"

#include <QTest>
#include <gtest/gtest.h>

using namespace preview_inspectors;
using namespace window_test;
using Key = LXExerciseKey;

namespace {

class TaskInspectorTest : public EnglishWindowsTest {};

// Typing without ending the editing changes neither setting nor preview; emptying the field and
// pressing Return stores the empty text, one change.
TEST_F(TaskInspectorTest, TextFieldsStoreWhenEditingEnds)
{
    for (const QString &name : {Key::TASK_TEXT, Key::SCRAMBLE_TASK_TEXT}) {
        SCOPED_TRACE(name.toStdString());
        PreviewWindow window(&delegate_scope_.delegate);
        auto *field = qobject_cast<LXWrappingTextField *>(window.control(TASK_SETUP, name));
        const QVariant stored = window.setting(name);
        PreviewWatch preview(window.controller());
        ChangeRecorder changes(window.model());

        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, "Lies");
        EXPECT_EQ(window.setting(name), stored);
        EXPECT_TRUE(changes.records.empty());
        EXPECT_FALSE(preview.refreshed());

        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(window.setting(name).toString(), "");
        EXPECT_EQ(changes.keys(), QStringList{name});
        EXPECT_TRUE(preview.refreshed());
    }
}

// The field shows the text stored in the document, in whatever language it was made: here an
// English document's default task in a German program.
TEST_F(TaskInspectorTest, TheTaskFieldShowsTheStoredTextNeverATranslation)
{
    platform::Bundle::main().setLanguage(QStringLiteral("de"));
    const QString english_task = QStringLiteral("Fill the gaps with the following words");
    ASSERT_NE(loc_str(english_task), english_task) << "the German table is loaded";
    PreviewWindow window(&delegate_scope_.delegate, QStringLiteral("A _cat_."), [&](LXTextProcessingConfig *model) {
        model->value_for_key(Key::TASK_TEXT)->set_value(english_task);
    });
    auto *field = qobject_cast<LXWrappingTextField *>(window.control(TASK_SETUP, Key::TASK_TEXT));
    EXPECT_EQ(field->text(), english_task);
    EXPECT_EQ(field->textCursor().position(), 0) << "the field shows the beginning of the task";
}

// Each switch changes exactly its own setting, once; none enables, disables or changes another
// control, so "Number paragraphs" and "Scramble paragraphs" can both be on. The labels are not
// bound.
TEST_F(TaskInspectorTest, SwitchesChangeTheirOwnSettingOnceAndLeaveTheOtherControls)
{
    PreviewWindow window(&delegate_scope_.delegate);
    const QStringList names{Key::INCLUDE_TASK,      Key::TASK_TEXT,           Key::TASK_SHOW_CREDITS, Key::INCLUDE_KEY,
                            Key::NUMBER_PARAGRAPHS, Key::SCRAMBLE_PARAGRAPHS, Key::SCRAMBLE_TASK_TEXT};
    const QStringList switches{Key::INCLUDE_TASK, Key::NUMBER_PARAGRAPHS, Key::SCRAMBLE_PARAGRAPHS};
    for (const QString &name : switches) {
        QMap<QString, QVariant> others;
        for (const QString &other : names) {
            if (other != name)
                others.insert(other, shown_value(window.control(TASK_SETUP, other)));
        }
        ChangeRecorder changes(window.model());
        qobject_cast<QAbstractButton *>(window.control(TASK_SETUP, name))->click();
        window.settle();
        EXPECT_EQ(changes.keys(), QStringList{name});
        for (auto it = others.cbegin(); it != others.cend(); ++it) {
            QWidget *control = window.control(TASK_SETUP, it.key());
            EXPECT_EQ(shown_value(control), it.value()) << name.toStdString() << " changed " << it.key().toStdString();
            EXPECT_TRUE(control->isEnabled());
        }
    }
    EXPECT_TRUE(window.setting(Key::NUMBER_PARAGRAPHS).toBool());
    EXPECT_TRUE(window.setting(Key::SCRAMBLE_PARAGRAPHS).toBool());

    for (const QString &label :
         {LXTaskSetupViewController::TASK_TEXT_LABEL, LXTaskSetupViewController::SCRAMBLE_TASK_TEXT_LABEL}) {
        auto *control = platform::controlFor(window.control(TASK_SETUP, label));
        ASSERT_NE(control, nullptr);
        EXPECT_FALSE(control->isBound()) << label.toStdString();
    }
}

}  // namespace
