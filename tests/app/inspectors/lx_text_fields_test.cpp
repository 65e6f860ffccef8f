// The text fields of the preview pane as a teacher meets them: passing through a field leaves no
// undo step behind, the fill character cannot be emptied (the blanks would vanish), and the task
// texts wrap within their fields and scroll when they are longer.

#include "preview_inspectors_support.hpp"

#include "text_processor/lx_exercise_setting_keys.hpp"
#include "window/lx_editor_window.hpp"

#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <gtest/gtest.h>

using namespace preview_inspectors;

namespace {

using Key = LXExerciseKey;

class TextFieldsTest : public EnglishWindowsTest {};

void activate(LXKestroWindowController *controller)
{
    controller->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(controller->window()));
}

// The keys typed at the end of a field that took the focus.
void type_at_the_end(QWidget *field, const QString &keys)
{
    field->setFocus(Qt::MouseFocusReason);
    if (auto *line = qobject_cast<QLineEdit *>(field))
        line->end(false);
    else if (auto *wrapping = qobject_cast<QPlainTextEdit *>(field))
        wrapping->moveCursor(QTextCursor::End);
    QTest::keyClicks(field, keys);
}

// Clicking into a field and going on to the next control without typing: nothing is written, so
// Undo has nothing to undo and the exercise stays as it was.
TEST_F(TextFieldsTest, LeavingAFieldUnchangedAddsNoUndoStep)
{
    PreviewWindow window(&delegate_scope_.delegate);
    activate(window.controller());
    const std::vector<std::pair<QString, QString>> fields{{GAP_SETUP, Key::GAP_FILL_CHARACTER},
                                                          {HINT_SETUP, Key::HINT_DISTRACTORS_LIST},
                                                          {TASK_SETUP, Key::TASK_TEXT},
                                                          {TASK_SETUP, Key::SCRAMBLE_TASK_TEXT}};
    for (const auto &[entry, key] : fields) {
        SCOPED_TRACE(key.toStdString());
        QWidget *field = window.control(entry, key);
        const QVariant stored = window.setting(key);
        PreviewWatch preview(window.controller());
        field->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(field->hasFocus());
        window.controller()->preview_text_controller()->view()->setFocus(Qt::MouseFocusReason);
        ASSERT_FALSE(field->hasFocus());
        QCoreApplication::processEvents();
        EXPECT_FALSE(window.undo()->canUndo());
        EXPECT_EQ(window.setting(key), stored);
        EXPECT_FALSE(preview.refreshed()) << "no new random draw for a field passed through";
    }
}

// Emptying the fill character and ending the editing, by Return or by leaving the field, brings
// the character it had back: the setting keeps it, no undo step is made, and the blanks of the
// exercise still show.
TEST_F(TextFieldsTest, AnEmptiedFillCharacterGetsItsCharacterBack)
{
    for (const bool by_return : {true, false}) {
        SCOPED_TRACE(by_return ? "Return" : "leaving the field");
        PreviewWindow window(&delegate_scope_.delegate);
        activate(window.controller());
        auto *field = qobject_cast<LXTextField *>(window.control(GAP_SETUP, Key::GAP_FILL_CHARACTER));
        ASSERT_NE(field, nullptr);
        field->setFocus(Qt::MouseFocusReason);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        ASSERT_EQ(field->text(), QString());
        if (by_return)
            QTest::keyClick(field, Qt::Key_Return);
        else
            window.controller()->preview_text_controller()->view()->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        EXPECT_EQ(field->text(), "_");
        EXPECT_EQ(window.setting(Key::GAP_FILL_CHARACTER), QVariant("_"));
        EXPECT_FALSE(window.undo()->canUndo());
        EXPECT_TRUE(PreviewWatch(window.controller()).text().contains("___")) << "the blanks are still drawn";

        // Any other character is taken as before.
        field->setFocus(Qt::MouseFocusReason);
        field->selectAll();
        QTest::keyClicks(field, ".");
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(window.setting(Key::GAP_FILL_CHARACTER), QVariant("."));
    }
}

// Typing at the end of a field, then Ctrl+Z: the typing goes, and the step of the history before it
// (a gap made in the text, which the preview mode does not show) stays; Ctrl+Shift+Z brings the
// typing back. Edit ▸ Undo is on while a field holds typing, though the history has nothing else.
TEST_F(TextFieldsTest, UndoInAFieldTakesBackItsOwnTypingNotTheStepBefore)
{
    const QString text = QStringLiteral("The _cat_ sat on the mat.");
    const QString gapped = QStringLiteral("The _cat_ sat on the _mat_.");
    const std::vector<std::pair<QString, QString>> fields{{GAP_SETUP, Key::GAP_FILL_CHARACTER},
                                                          {HINT_SETUP, Key::HINT_DISTRACTORS_LIST},
                                                          {TASK_SETUP, Key::TASK_TEXT},
                                                          {TASK_SETUP, Key::SCRAMBLE_TASK_TEXT}};
    for (const auto &[entry, key] : fields) {
        SCOPED_TRACE(key.toStdString());
        for (const bool history_before : {true, false}) {
            SCOPED_TRACE(history_before ? "after a gap made" : "in a new document");
            PreviewWindow window(&delegate_scope_.delegate, text);
            activate(window.controller());
            if (history_before) {
                window.document->replace_source_string(gapped);
                window.settle();
            }
            const QString source = window.document->source_string();
            QWidget *field = window.control(entry, key);
            const QString stored = window.setting(key).toString();
            const QString shown = shown_value(field).toString();
            type_at_the_end(field, QStringLiteral(" XYZ"));
            ASSERT_EQ(shown_value(field).toString(), shown + QStringLiteral(" XYZ"));
            EXPECT_TRUE(window_test::edit_item(*window.controller(), "Undo")->isEnabled());
            window.settle();

            QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
            QCoreApplication::processEvents();
            EXPECT_EQ(shown_value(field).toString(), shown);
            EXPECT_EQ(window.setting(key).toString(), stored);
            EXPECT_EQ(window.document->source_string(), source) << "the step before the typing stays";
            EXPECT_EQ(window.undo()->canUndo(), history_before);

            QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            QCoreApplication::processEvents();
            EXPECT_EQ(shown_value(field).toString(), shown + QStringLiteral(" XYZ"));
            EXPECT_EQ(window.setting(key).toString(), stored + QStringLiteral(" XYZ"));
        }
    }
}

// Ctrl+Shift+Z in a field that holds typing has nothing to bring back: Edit ▸ Redo is off, the
// document keeps its setting and history, and the typing goes on as one burst, which one Ctrl+Z
// takes back whole, the typing before the Ctrl+Shift+Z included.
TEST_F(TextFieldsTest, RedoAmidTypingChangesNothingAndUndoTakesBackTheWholeBurst)
{
    const std::vector<std::pair<QString, QString>> fields{
        {GAP_SETUP, Key::GAP_FILL_CHARACTER}, {TASK_SETUP, Key::TASK_TEXT}, {TASK_SETUP, Key::SCRAMBLE_TASK_TEXT}};
    for (const auto &[entry, key] : fields) {
        SCOPED_TRACE(key.toStdString());
        PreviewWindow window(&delegate_scope_.delegate);
        activate(window.controller());
        QWidget *field = window.control(entry, key);
        const QString stored = window.setting(key).toString();
        const QString shown = shown_value(field).toString();
        type_at_the_end(field, QStringLiteral("Katze"));
        window.settle();
        EXPECT_FALSE(window_test::edit_item(*window.controller(), "Redo")->isEnabled());
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        window.settle();
        EXPECT_EQ(window.setting(key).toString(), stored);
        EXPECT_FALSE(window.undo()->canUndo());
        QTest::keyClicks(field, QStringLiteral("XY"));
        ASSERT_EQ(shown_value(field).toString(), shown + QStringLiteral("KatzeXY"));
        window.settle();

        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        window.settle();
        EXPECT_EQ(shown_value(field).toString(), shown);
        EXPECT_EQ(window.setting(key).toString(), stored);
    }
}

// A task sentence longer than a field's width wraps onto the field's further lines, all of it
// shown and none of it scrolled sideways; a text longer than the field's height scrolls up and down.
TEST_F(TextFieldsTest, TaskTextsWrapWithinTheirFieldsAndScrollWhenLonger)
{
    const QString sentence = QStringLiteral("Read the text and bring the paragraphs into the correct order. ");
    const std::vector<std::pair<QString, QString>> cases{{sentence, "wraps"}, {sentence.repeated(8), "scrolls"}};
    for (const auto &[text, what] : cases) {
        SCOPED_TRACE(what.toStdString());
        PreviewWindow window(&delegate_scope_.delegate, QStringLiteral("A _cat_."), [&](LXTextProcessingConfig *model) {
            model->value_for_key(Key::TASK_TEXT)->set_value(text);
            model->value_for_key(Key::SCRAMBLE_TASK_TEXT)->set_value(text);
        });
        window.controller()->window()->content_view()->layout()->activate();
        for (const QString &key : {Key::TASK_TEXT, Key::SCRAMBLE_TASK_TEXT}) {
            SCOPED_TRACE(key.toStdString());
            auto *field = qobject_cast<LXWrappingTextField *>(window.control(TASK_SETUP, key));
            ASSERT_NE(field, nullptr) << "a field whose text wraps";
            QCoreApplication::processEvents();
            EXPECT_EQ(field->text(), text);
            EXPECT_GT(field->document()->firstBlock().layout()->lineCount(), 1);
            EXPECT_EQ(field->horizontalScrollBar()->maximum(), 0) << "nothing is hidden at the right";
            if (what == "scrolls")
                EXPECT_GT(field->verticalScrollBar()->maximum(), 0);
            else
                EXPECT_EQ(field->verticalScrollBar()->maximum(), 0) << "one sentence fits the field's height";
        }
    }
}

}  // namespace
