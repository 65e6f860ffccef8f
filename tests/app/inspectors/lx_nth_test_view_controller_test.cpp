// The n-th word test inspector on a real document in a real window: its state table (idle,
// previewing; slider moves, 0, Apply, Cancel, an empty text) with the text, the stored interval and
// the undo history checked after every step, a save or switch during a test, one controller per
// window, and Revert to Saved while a preview runs.
// What saving, closing and the other ways out of the window do to a running preview is checked
// with the window (unapplied_nth_preview_test).

#include "source_inspectors_support.hpp"

#include "platform/foundation/bundle.hpp"
#include "text_processor/lx_exercise_setting_keys.hpp"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

using source_inspectors::pane_button;
using source_inspectors::SourceWindow;

const QString TEXT = QStringLiteral("one two three four five six seven eight nine ten");
const QString EVERY_5 = QStringLiteral("one two three four _five_ six seven eight nine _ten_");
const QString EVERY_3 = QStringLiteral("one two _three_ four five _six_ seven eight _nine_ ten");
const QString EVERY_7 = QStringLiteral("one two three four five six _seven_ eight nine ten");

QString label_for(int n)
{
    if (n == 0)
        return QStringLiteral("Move the slider to choose n");
    return QStringLiteral("Gap every %1-nth word").arg(n, 2, 10, QLatin1Char('0'));
}

class NthWordInspectorTest : public ::testing::Test {
protected:
    void SetUp() override { platform::Bundle::main().setLanguage(QStringLiteral("en")); }

    window_test::DelegateScope delegate_scope_;
};

// What the window shows after a step.
struct Seen {
    QString text;
    bool previewing;
    bool pane_enabled;
    QString label;
    int slider;
    qint64 setting;  // the exercise setting that stores the interval applied
    int undo_steps;
};

struct Step {
    const char *what;
    std::function<void(SourceWindow &)> act;
    Seen seen;
};

struct Scenario {
    const char *name;
    QString text;
    qint64 stored;  // the interval the document stores before the first step
    std::vector<Step> steps;
};

// A move of the slider as the user makes it.
void move(SourceWindow &w, int n)
{
    w.nth()->slider()->setSliderPosition(n);
}
void apply(SourceWindow &w)
{
    pane_button(w.nth()->confirm_pane(), QStringLiteral("submit"))->click();
}
void cancel(SourceWindow &w)
{
    pane_button(w.nth()->confirm_pane(), QStringLiteral("cancel"))->click();
}

// A test tried is no change of the document: moves store nothing and make no step, and Cancel
// leaves the slider on the interval stored. Apply stores the interval with the text, as one step.
TEST_F(NthWordInspectorTest, StateTableOnARealDocument)
{
    const std::vector<Scenario> scenarios = {
        {"move, move again, 0, apply, undo, redo",
         TEXT,
         0,
         {{"5", [](SourceWindow &w) { move(w, 5); }, {EVERY_5, true, true, label_for(5), 5, 0, 0}},
          // Every test starts from the text before the preview, not from the last test.
          {"3", [](SourceWindow &w) { move(w, 3); }, {EVERY_3, true, true, label_for(3), 3, 0, 0}},
          // Typing is refused while the preview runs: the editor is read-only.
          {"type",
           [](SourceWindow &w) { QTest::keyClicks(w.editor(), QStringLiteral("xyz")); },
           {EVERY_3, true, true, label_for(3), 3, 0, 0}},
          // 0 ends nothing: the last test stays.
          {"0", [](SourceWindow &w) { move(w, 0); }, {EVERY_3, true, true, label_for(0), 0, 0, 0}},
          {"apply", apply, {EVERY_3, false, false, label_for(3), 3, 3, 1}},
          {"undo apply", [](SourceWindow &w) { w.undo()->undo(); }, {TEXT, false, false, label_for(0), 0, 0, 0}},
          {"redo apply", [](SourceWindow &w) { w.undo()->redo(); }, {EVERY_3, false, false, label_for(3), 3, 3, 1}}}},
        {"move, cancel",
         TEXT,
         0,
         {{"7", [](SourceWindow &w) { move(w, 7); }, {EVERY_7, true, true, label_for(7), 7, 0, 0}},
          {"cancel", cancel, {TEXT, false, false, label_for(0), 0, 0, 0}},
          // Nothing to undo of the test: the history is as it was.
          {"undo", [](SourceWindow &w) { w.undo()->undo(); }, {TEXT, false, false, label_for(0), 0, 0, 0}},
          // Idle again: the typed text is taken.
          {"type",
           [](SourceWindow &w) { QTest::keyClicks(w.editor(), QStringLiteral("x")); },
           {QStringLiteral("x") + TEXT, false, false, label_for(0), 0, 0, 1}}}},
        {"an interval stored, move, cancel",
         TEXT,
         4,
         {{"7", [](SourceWindow &w) { move(w, 7); }, {EVERY_7, true, true, label_for(7), 7, 4, 0}},
          {"cancel", cancel, {TEXT, false, false, label_for(4), 4, 4, 0}}}},
        // A blank text has no word to gap: the test is refused, and Apply and Cancel stay off.
        {"empty text",
         QStringLiteral("\n"),
         0,
         {{"4: refused",
           [](SourceWindow &w) { move(w, 4); },
           {QStringLiteral("\n"), false, false, label_for(0), 0, 0, 0}},
          {"apply: nothing", apply, {QStringLiteral("\n"), false, false, label_for(0), 0, 0, 0}},
          {"cancel: nothing", cancel, {QStringLiteral("\n"), false, false, label_for(0), 0, 0, 0}}}},
    };
    for (const Scenario &scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        SourceWindow w(&delegate_scope_.delegate, scenario.text);
        // A window that has been in the preview mode once: a preview refresh would now switch it.
        w.controller->change_view_mode(LXViewMode::Preview);
        w.controller->change_view_mode(LXViewMode::Source);
        w.document->text_processing_config()
            ->value_for_key(LXExerciseKey::NTH_WORD_GAP_EVERY)
            ->set_value(scenario.stored);
        w.undo()->removeAllActions();
        w.document->updateChangeCount(platform::Document::ChangeCleared);
        LXNthTestViewController *nth = w.nth();
        ASSERT_NE(nth->slider(), nullptr);
        EXPECT_EQ(nth->slider()->value(), scenario.stored);
        EXPECT_EQ(nth->label()->text(), label_for(int(scenario.stored)));
        EXPECT_FALSE(pane_button(nth->confirm_pane(), QStringLiteral("submit"))->isEnabled());
        EXPECT_FALSE(pane_button(nth->confirm_pane(), QStringLiteral("cancel"))->isEnabled());
        for (const Step &step : scenario.steps) {
            SCOPED_TRACE(step.what);
            step.act(w);
            QCoreApplication::processEvents();
            w.settle();
            const Seen &seen = step.seen;
            EXPECT_EQ(w.text(), seen.text);
            EXPECT_EQ(w.editor()->toPlainText(), seen.text);
            EXPECT_EQ(nth->preview_mode(), seen.previewing);
            EXPECT_EQ(w.editor()->isReadOnly(), seen.previewing);
            EXPECT_EQ(pane_button(nth->confirm_pane(), QStringLiteral("submit"))->isEnabled(), seen.pane_enabled);
            EXPECT_EQ(pane_button(nth->confirm_pane(), QStringLiteral("cancel"))->isEnabled(), seen.pane_enabled);
            EXPECT_EQ(nth->label()->text(), seen.label);
            EXPECT_EQ(nth->slider()->value(), seen.slider);
            EXPECT_EQ(w.setting(LXExerciseKey::NTH_WORD_GAP_EVERY), seen.setting);
            EXPECT_EQ(w.undo()->undoCount(), seen.undo_steps);
            EXPECT_EQ(w.document->isDocumentEdited(), seen.undo_steps > 0) << "marked changed";
            EXPECT_EQ(w.controller->current_view_mode(), LXViewMode::Source);
        }
    }
}

// A test that is cancelled by the window (a save, the switch to the preview) leaves the document,
// the slider and the stored interval as they were before the slider moved: the saved file holds
// the interval from before, and opened again it shows the idle state with nothing pending.
TEST_F(NthWordInspectorTest, ASaveOrSwitchDuringATestKeepsTheIntervalFromBefore)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("nth.kestro"));
    for (const bool by_save : {true, false}) {
        SCOPED_TRACE(by_save ? "save" : "switch to the preview");
        SourceWindow w(&delegate_scope_.delegate, TEXT);
        move(w, 6);
        w.settle();
        ASSERT_TRUE(w.nth()->preview_mode());
        if (by_save)
            w.document->saveToURL(path);
        else
            w.controller->change_view_mode(LXViewMode::Preview);
        EXPECT_FALSE(w.nth()->preview_mode());
        EXPECT_EQ(w.text(), TEXT);
        EXPECT_EQ(w.nth()->slider()->value(), 0);
        EXPECT_EQ(w.nth()->label()->text(), label_for(0));
        EXPECT_EQ(w.setting(LXExerciseKey::NTH_WORD_GAP_EVERY), 0);
        EXPECT_FALSE(w.document->isDocumentEdited());
        EXPECT_FALSE(w.undo()->canUndo());
    }
    LXKestroDocument reopened;
    reopened.readFromURL(path, LXKestroDocument::DOCUMENT_TYPE);
    EXPECT_EQ(LXKestroConnectorsModule::integer_of(
                  reopened.text_processing_config()->value_for_key(LXExerciseKey::NTH_WORD_GAP_EVERY)->value()),
              0);
    EXPECT_EQ(reopened.source_string(), TEXT);
}

TEST_F(NthWordInspectorTest, NewDocumentStartsIdleAndAStoredIntervalShowsInALaterInspector)
{
    SourceWindow w(&delegate_scope_.delegate, TEXT);
    LXNthTestViewController *nth = w.nth();
    EXPECT_EQ(nth->slider()->value(), 0);
    EXPECT_EQ(nth->slider()->minimum(), 0);
    EXPECT_EQ(nth->slider()->maximum(), 20);
    EXPECT_EQ(nth->slider()->toolTip(), QStringLiteral("Slider"));
    EXPECT_EQ(nth->slider()->accessibleName(), QStringLiteral("Slider"));
    EXPECT_EQ(nth->view()->ui_title(), QStringLiteral("Nth-Word-Test"));
    // Whole numbers only: every interval from 0 to 20 can be reached.
    for (int n : {1, 19, 20, 7}) {
        move(w, n);
        EXPECT_EQ(w.setting(LXExerciseKey::NTH_WORD_GAP_EVERY), 0) << "a test tried stores nothing";
        EXPECT_EQ(nth->slider()->accessibleName(), label_for(n));
    }
    apply(w);
    EXPECT_EQ(w.setting(LXExerciseKey::NTH_WORD_GAP_EVERY), 7);  // the interval applied is stored
    EXPECT_EQ(nth->slider()->value(), 7);

    auto later = std::unique_ptr<LXNthTestViewController>(
        LXKestroInspectorViewController::make<LXNthTestViewController>(w.controller));
    EXPECT_EQ(later->slider()->value(), 7);
    EXPECT_EQ(later->label()->text(), label_for(7));
    EXPECT_FALSE(later->preview_mode());
}

// Each window's inspector drives its own window's text only, whichever window is current.
TEST_F(NthWordInspectorTest, OneControllerPerWindowTakesOnlyItsOwnInspectorsCommands)
{
    const QString other_text = QStringLiteral("alpha beta gamma delta epsilon zeta");
    SourceWindow a(&delegate_scope_.delegate, TEXT);
    SourceWindow b(&delegate_scope_.delegate, other_text);
    ASSERT_EQ(delegate_scope_.delegate.current, b.controller);
    // Both controllers exist and listen.
    move(b, 2);
    cancel(b);
    ASSERT_EQ(b.text(), other_text);

    move(a, 5);
    EXPECT_EQ(a.text(), EVERY_5);
    EXPECT_TRUE(a.nth()->preview_mode());
    EXPECT_EQ(b.text(), other_text);
    EXPECT_FALSE(b.nth()->preview_mode());
    EXPECT_FALSE(b.editor()->isReadOnly());
    EXPECT_EQ(b.setting(LXExerciseKey::NTH_WORD_GAP_EVERY), 0);

    move(b, 3);
    EXPECT_EQ(b.text(), QStringLiteral("alpha beta _gamma_ delta epsilon _zeta_"));
    EXPECT_EQ(a.text(), EVERY_5);
    cancel(a);
    EXPECT_EQ(a.text(), TEXT);
    EXPECT_TRUE(b.nth()->preview_mode());
    EXPECT_EQ(b.text(), QStringLiteral("alpha beta _gamma_ delta epsilon _zeta_"));
}

TEST_F(NthWordInspectorTest, RevertToSavedDuringAPreviewEndsItAndShowsTheSavedText)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("nth.kestro"));
    SourceWindow w(&delegate_scope_.delegate, TEXT);
    w.document->saveToURL(path);
    // An unsaved change, so that the saved text, the text from before the preview and the preview
    // are three different texts.
    const QString changed = QStringLiteral("alpha beta gamma delta epsilon zeta");
    w.document->replace_source_string(changed);
    move(w, 3);
    w.settle();
    ASSERT_TRUE(w.nth()->preview_mode());

    w.document->revertToSaved();
    w.settle();
    EXPECT_EQ(w.text(), TEXT);
    EXPECT_FALSE(w.nth()->preview_mode());
    EXPECT_FALSE(w.editor()->isReadOnly());
    EXPECT_EQ(w.nth()->slider()->value(), 0);
    EXPECT_EQ(w.nth()->label()->text(), label_for(0));
    EXPECT_FALSE(pane_button(w.nth()->confirm_pane(), QStringLiteral("cancel"))->isEnabled());
    EXPECT_FALSE(w.document->isDocumentEdited());

    // A new preview starts from the reverted text.
    move(w, 5);
    w.settle();
    EXPECT_EQ(w.text(), EVERY_5);
}

// Revert to Saved brings the stored interval back to the slider, and the label and the slider's
// accessible name name it.
TEST_F(NthWordInspectorTest, AfterRevertToSavedTheLabelNamesTheSlidersInterval)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("nth.kestro"));
    SourceWindow w(&delegate_scope_.delegate, TEXT);
    move(w, 4);
    apply(w);
    w.settle();
    w.document->saveToURL(path);
    w.undo()->undo();
    ASSERT_EQ(w.nth()->slider()->value(), 0);
    ASSERT_EQ(w.nth()->label()->text(), label_for(0));
    ASSERT_EQ(w.setting(LXExerciseKey::NTH_WORD_GAP_EVERY), 0);

    w.document->revertToSaved();
    w.settle();
    EXPECT_EQ(w.nth()->slider()->value(), 4);
    EXPECT_EQ(w.nth()->label()->text(), label_for(4));
    EXPECT_EQ(w.nth()->slider()->accessibleName(), label_for(4));
    EXPECT_FALSE(w.document->isDocumentEdited());
}

}  // namespace
