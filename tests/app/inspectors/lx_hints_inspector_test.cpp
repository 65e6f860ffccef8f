// The Hints inspector's distractor field: its whole text is posted on every edit and once more at
// the end of editing, and only the field's own document stores it; the random-distractor slider
// stores whole counts.

#include "preview_inspectors_support.hpp"

#include "platform/foundation/bundle.hpp"
#include "text_processor/lx_exercise_setting_keys.hpp"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace preview_inspectors;
using namespace window_test;
using Key = LXExerciseKey;

namespace {

class HintsInspectorTest : public EnglishWindowsTest {
protected:
    static LXTextField *list_field(const PreviewWindow &window)
    {
        return qobject_cast<LXTextField *>(window.control(HINT_SETUP, Key::HINT_DISTRACTORS_LIST));
    }
};

// Three characters typed into the empty field, then leaving it: four posts, each carrying the
// field's text at that moment, and after each the setting holds exactly that text. The last post
// repeats the stored text: it writes nothing (no undo step that would undo nothing).
TEST_F(HintsInspectorTest, EveryEditPostsTheWholeListAndTheEndOfEditingOnceMore)
{
    PreviewWindow window(&delegate_scope_.delegate);
    LXTextField *field = list_field(window);
    struct Seen {
        QString posted;
        QString stored;
        QString shown;
    };
    std::vector<Seen> seen;
    const int observer = 0;
    platform::NotificationCenter::defaultCenter().addObserver(
        &observer, LXTextProcessingConfig::NOTIFICATION, [&](const platform::Notification &note) {
            seen.push_back({note.record.value("value").toString(),
                            window.setting(Key::HINT_DISTRACTORS_LIST).toString(), field->text()});
        });
    PreviewWatch preview(window.controller());
    QSignalSpy steps(window.undo(), &platform::UndoManager::didRegister);

    QTest::keyClicks(field, "d,o");
    field->setCursorPosition(1);
    emit field->editingFinished();  // leaving the field
    platform::NotificationCenter::defaultCenter().removeObserver(&observer);

    const std::vector<QString> expected{"d", "d,", "d,o", "d,o"};
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].posted, expected[i]) << i;
        EXPECT_EQ(seen[i].stored, expected[i]) << i;
        EXPECT_EQ(seen[i].shown, expected[i]) << i;
    }
    EXPECT_EQ(steps.count(), 3) << "one write per keystroke: neither the end of editing nor the field's own "
                                   "binding writes the same text again";
    EXPECT_EQ(field->cursorPosition(), 1) << "the stored text coming back leaves the caret alone";
    EXPECT_TRUE(preview.refreshed());
}

// Return ends the editing with one post of the final text, not two.
TEST_F(HintsInspectorTest, ReturnPostsTheListOnce)
{
    PreviewWindow window(&delegate_scope_.delegate);
    LXTextField *field = list_field(window);
    QTest::keyClicks(field, "ox");
    PostRecorder posts;
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_EQ(posts.records.size(), 1u);
    EXPECT_EQ(posts.records[0].value("value"), QVariant("ox"));
    // Typing on and leaving afterwards posts again as usual.
    QTest::keyClicks(field, "!");
    emit field->editingFinished();
    EXPECT_EQ(posts.records.size(), 3u);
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

// A second install finds the field its own delegate and adds no second post per edit.
TEST_F(HintsInspectorTest, TheFieldsHandlersAreInstalledOnce)
{
    std::unique_ptr<LXHintSetupViewController> inspector(
        LXKestroInspectorViewController::make<LXHintSetupViewController>(nullptr));
    auto *field = qobject_cast<LXTextField *>(inspector->control(Key::HINT_DISTRACTORS_LIST));
    EXPECT_EQ(field->delegate(), field);
    inspector->add_distractors_changed_handler();
    PostRecorder posts;
    QTest::keyClicks(field, "a");
    EXPECT_EQ(posts.keys(), QStringList{Key::HINT_DISTRACTORS_LIST});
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

// Undoing a choice selects the option before, and the pop-up posts again so the preview follows.
TEST_F(HintsInspectorTest, UndoOfAChoiceSelectsTheOptionBeforeAndPostsAgain)
{
    PreviewWindow window(&delegate_scope_.delegate);
    auto *popup = qobject_cast<LXPopUpButton *>(window.control(HINT_SETUP, Key::HINT_OBFUSCATE_MODE));
    popup->setCurrentIndex(1);
    emit popup->activated(1);
    window.settle();
    EXPECT_EQ(popup->currentText(), "anagrams");
    PostRecorder posts;
    window.undo()->undo();
    EXPECT_EQ(popup->currentText(), "don't obfuscate");
    EXPECT_EQ(settled(window.setting(Key::HINT_OBFUSCATE_MODE)), 0);
    EXPECT_TRUE(posts.keys().contains(Key::HINT_OBFUSCATE_MODE));
}

}  // namespace
