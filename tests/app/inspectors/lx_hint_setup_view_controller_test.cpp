// The Hints inspector's distractor field: its whole text is stored on every edit and once more at
// the end of editing, in the field's own document only; the random-distractor slider stores whole
// counts.

#include "preview_inspectors_support.hpp"

#include "platform/foundation/bundle.hpp"
#include "text_processor/lx_exercise_setting_keys.hpp"
#include "window/lx_editor_window.hpp"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace preview_inspectors;
using namespace window_test;
using Key = LXExerciseKey;

namespace {

class HintsInspectorTest : public EnglishWindowsTest {
protected:
    QTemporaryDir folder_;

    static LXTextField *list_field(const PreviewWindow &window)
    {
        return qobject_cast<LXTextField *>(window.control(HINT_SETUP, Key::HINT_DISTRACTORS_LIST));
    }
};

// Three characters typed into the empty field, then leaving it: three changes, each the field's
// text at that moment, shown in the field as it is stored. They are two steps of the history, one
// for each word (the first with its comma). Leaving the field repeats the stored text: it writes
// nothing (no undo step that would undo nothing).
TEST_F(HintsInspectorTest, EveryEditStoresTheWholeListAndLeavingAddsNothing)
{
    PreviewWindow window(&delegate_scope_.delegate);
    LXTextField *field = list_field(window);
    QStringList shown;
    ChangeRecorder changes(window.model(), [&](const LXSettingChange &) { shown << field->text(); });
    PreviewWatch preview(window.controller());
    QSignalSpy steps(window.undo(), &platform::UndoManager::didRegister);

    QTest::keyClicks(field, "d,o");
    field->setCursorPosition(1);
    emit field->editingFinished();  // leaving the field

    const QStringList expected{"d", "d,", "d,o"};
    ASSERT_EQ(changes.records.size(), std::size_t(expected.size()));
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(changes.records[std::size_t(i)].value("value"), QVariant(expected[i])) << i;
        EXPECT_EQ(shown[i], expected[i]) << i;
    }
    EXPECT_EQ(steps.count(), 2) << "one step per word: neither the end of editing nor the field's own binding "
                                   "writes the same text again";
    EXPECT_EQ(field->cursorPosition(), 1) << "the stored text coming back leaves the caret alone";
    EXPECT_TRUE(preview.refreshed());
}

// Undo takes back what was typed since the last comma, or since the field was entered, at once:
// not the last letter. The word bank follows every keystroke. A save in the middle of a word is a
// border the typing after it does not cross, so the document is marked changed again.
TEST_F(HintsInspectorTest, OneUndoTakesBackTheWordTyped)
{
    struct Case {
        const char *what;
        std::function<void(PreviewWindow &, LXTextField *)> type;
        QStringList after_each_undo;
    };
    // Each key an event of its own, as typed.
    const auto type = [](LXTextField *field, const char *keys) {
        for (const QChar key : QString::fromUtf8(keys)) {
            QTest::keyClicks(field, QString(key));
            QCoreApplication::processEvents();
        }
    };
    const std::vector<Case> cases{
        {"one word", [&](PreviewWindow &, LXTextField *field) { type(field, "Katze"); }, {""}},
        {"two words", [&](PreviewWindow &, LXTextField *field) { type(field, "Katze, Hund"); }, {"Katze,", ""}},
        {"a word, the field left and entered again, more of it",
         [&](PreviewWindow &window, LXTextField *field) {
             type(field, "Katze");
             window.controller()->preview_text_controller()->view()->setFocus(Qt::MouseFocusReason);
             field->setFocus(Qt::MouseFocusReason);
             type(field, "n");
         },
         {"Katze", ""}},
        {"saved in the middle of the word",
         [&](PreviewWindow &window, LXTextField *field) {
             type(field, "Kat");
             window.document->saveToURL(folder_.filePath(QStringLiteral("list.kestro")));
             type(field, "ze");
             EXPECT_TRUE(window.document->isDocumentEdited());
         },
         {"Kat", ""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PreviewWindow window(&delegate_scope_.delegate);
        window.controller()->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.controller()->window()));
        LXTextField *field = list_field(window);
        field->setFocus(Qt::MouseFocusReason);
        c.type(window, field);
        EXPECT_TRUE(PreviewWatch(window.controller())
                        .text()
                        .contains(field->text().section(u',', -1).trimmed(), Qt::CaseInsensitive))
            << "the word bank follows the typing";
        for (const QString &expected : c.after_each_undo) {
            QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
            QCoreApplication::processEvents();
            EXPECT_EQ(field->text(), expected);
            EXPECT_EQ(window.setting(Key::HINT_DISTRACTORS_LIST).toString(), expected);
        }
        EXPECT_FALSE(window.undo()->canUndo());
    }
}

// Return ends the editing without a second write of the text typed.
TEST_F(HintsInspectorTest, ReturnStoresNothingTwice)
{
    PreviewWindow window(&delegate_scope_.delegate);
    LXTextField *field = list_field(window);
    QTest::keyClicks(field, "ox");
    ChangeRecorder changes(window.model());
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(changes.records.empty());
    EXPECT_EQ(window.setting(Key::HINT_DISTRACTORS_LIST), QVariant("ox"));
    // Typing on stores again as usual; leaving afterwards adds nothing.
    QTest::keyClicks(field, "!");
    emit field->editingFinished();
    ASSERT_EQ(changes.records.size(), 1u);
    EXPECT_EQ(changes.records[0].value("value"), QVariant("ox!"));
}

// Two documents in two windows: typing in one window's field stores the list in that document only
// and rebuilds that window's preview only, whichever window is the current one.
TEST_F(HintsInspectorTest, TypingInOneWindowStoresTheListInItsOwnDocumentOnly)
{
    const auto with_list = [](const QString &list) {
        return [list](LXTextProcessingConfig *model) {
            model->value_for_key(Key::HINT_DISTRACTORS_LIST)->set_value(list);
        };
    };
    PreviewWindow first(&delegate_scope_.delegate, QStringLiteral("A _cat_ ran."), with_list("owl"));
    PreviewWindow second(&delegate_scope_.delegate, QStringLiteral("A _dog_ sat."), with_list("ant"));
    for (PreviewWindow *typed : {&first, &second}) {
        PreviewWindow *other = typed == &first ? &second : &first;
        const QString other_list = other->setting(Key::HINT_DISTRACTORS_LIST).toString();
        const int other_steps = other->undo()->undoCount();
        PreviewWatch own_preview(typed->controller());
        PreviewWatch other_preview(other->controller());

        QTest::keyClicks(list_field(*typed), ",bee");
        emit list_field(*typed)->editingFinished();

        EXPECT_TRUE(typed->setting(Key::HINT_DISTRACTORS_LIST).toString().endsWith(",bee"));
        EXPECT_TRUE(own_preview.refreshed());
        EXPECT_EQ(other->setting(Key::HINT_DISTRACTORS_LIST).toString(), other_list);
        EXPECT_EQ(list_field(*other)->text(), other_list);
        EXPECT_FALSE(other_preview.refreshed());
        EXPECT_EQ(other->undo()->undoCount(), other_steps);
    }
}

// A second install finds the field its own delegate and adds nothing: a keystroke is one step.
TEST_F(HintsInspectorTest, TheFieldsHandlersAreInstalledOnce)
{
    PreviewWindow window(&delegate_scope_.delegate);
    auto *inspector = window.controller()->sidebar_view()->findChild<LXHintSetupViewController *>();
    ASSERT_NE(inspector, nullptr);
    LXTextField *field = list_field(window);
    EXPECT_EQ(field->delegate(), field);
    inspector->add_distractors_changed_handler();
    QSignalSpy steps(window.undo(), &platform::UndoManager::didRegister);
    QTest::keyClicks(field, "a");
    EXPECT_EQ(steps.count(), 1);
}

// The slider's ticks (20 over 0 to 20) fall between whole numbers: it stops on every whole count,
// so each count from 0 to 20 can be set, 19 included, and no fraction is stored.
TEST_F(HintsInspectorTest, TheRandomDistractorSliderSetsEveryWholeCount)
{
    PreviewWindow window(&delegate_scope_.delegate);
    auto *slider = qobject_cast<LXSliderView *>(window.control(HINT_SETUP, Key::HINT_TEXT_DISTRACTORS_NUMBER));
    EXPECT_EQ(slider->minimum(), 0);
    EXPECT_EQ(slider->maximum(), 20);
    EXPECT_EQ(slider->number_of_ticks(), 20);
    for (int count = 1; count <= 20; ++count) {
        slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        const QVariant stored = window.setting(Key::HINT_TEXT_DISTRACTORS_NUMBER);
        ASSERT_NE(stored.typeId(), QMetaType::Double);
        ASSERT_EQ(stored.toLongLong(), count);
    }
}

// The label above the slider shows the count, as the other sliders' labels do, in the user's
// language, whoever set it. A count stored between whole numbers (17.89…, a stop of 20 ticks over
// 0 to 20) stands on its whole part, the number of words the exercise draws.
TEST_F(HintsInspectorTest, TheRandomDistractorLabelShowsTheCountTheKnobStandsOn)
{
    PreviewWindow window(&delegate_scope_.delegate, QStringLiteral("A _cat_."), [](LXTextProcessingConfig *model) {
        model->value_for_key(Key::HINT_TEXT_DISTRACTORS_NUMBER)->set_value(17 * 20.0 / 19);
    });
    auto *slider = qobject_cast<LXSliderView *>(window.control(HINT_SETUP, Key::HINT_TEXT_DISTRACTORS_NUMBER));
    auto *label = qobject_cast<QLabel *>(
        window.control(HINT_SETUP, LXHintSetupViewController::HINT_TEXT_DISTRACTORS_NUMBER_LABEL));
    ASSERT_NE(slider, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Random distractors from text: 17");
    EXPECT_EQ(slider->value(), 17);

    const std::vector<std::pair<const char *, std::function<void()>>> changes{
        {"a move", [&] { slider->triggerAction(QAbstractSlider::SliderSingleStepAdd); }},
        {"undo", [&] { window.undo()->undo(); }},
        {"redo", [&] { window.undo()->redo(); }},
    };
    const QList<int> counts{18, 17, 18};
    for (std::size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(changes[i].first);
        changes[i].second();
        window.settle();
        EXPECT_EQ(slider->value(), counts[qsizetype(i)]);
        EXPECT_EQ(label->text(), QStringLiteral("Random distractors from text: %1").arg(counts[qsizetype(i)]));
        EXPECT_EQ(slider->accessibleName(), label->text());
    }

    platform::Bundle::main().setLanguage(QStringLiteral("de"));
    PreviewWindow german(&delegate_scope_.delegate);
    platform::Bundle::main().setLanguage(QStringLiteral("en"));
    auto *german_label = qobject_cast<QLabel *>(
        german.control(HINT_SETUP, LXHintSetupViewController::HINT_TEXT_DISTRACTORS_NUMBER_LABEL));
    ASSERT_NE(german_label, nullptr);
    EXPECT_EQ(german_label->text(), QString::fromUtf8("Zufallsablenker aus dem Text: 0"));
}

// Undoing a choice selects the option before, and the preview follows.
TEST_F(HintsInspectorTest, UndoOfAChoiceSelectsTheOptionBeforeAndThePreviewFollows)
{
    PreviewWindow window(&delegate_scope_.delegate);
    auto *popup = qobject_cast<LXPopUpButton *>(window.control(HINT_SETUP, Key::HINT_OBFUSCATE_MODE));
    popup->setCurrentIndex(1);
    emit popup->activated(1);
    window.settle();
    EXPECT_EQ(popup->currentText(), "anagrams");
    PreviewWatch preview(window.controller());
    window.undo()->undo();
    EXPECT_EQ(popup->currentText(), "don't obfuscate");
    EXPECT_EQ(settled(window.setting(Key::HINT_OBFUSCATE_MODE)), 0);
    EXPECT_TRUE(preview.refreshed());
}

}  // namespace
