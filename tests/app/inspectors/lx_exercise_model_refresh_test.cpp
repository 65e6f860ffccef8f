// The exercise settings model keeps its own window's preview current: every change of a setting's
// value rebuilds it while the window shows the preview (undo and redo included, which no control
// announces), a control's write followed by its post rebuilds it once, a bulk restore rebuilds it
// once afterwards, and another document's window is never touched.

#include "document/lx_document_window_hooks.hpp"
#include "document/lx_kestro_document.hpp"
#include "platform/foundation/document_window_controller.hpp"
#include "platform/foundation/notification_center.hpp"
#include "text_processor/lx_text_processing_config.hpp"

#include "stand_in_window.hpp"

#include <QCoreApplication>
#include <QObject>
#include <functional>
#include <gtest/gtest.h>

namespace {

class ExerciseModelRefresh : public ::testing::Test {
protected:
    void SetUp() override
    {
        mine.makeWindowControllers();
        other.makeWindowControllers();
        mine.undoManager()->setGroupsByEvent(false);
    }
    static StandInWindow &window_of(LXKestroDocument &document)
    {
        return dynamic_cast<StandInWindow &>(*document.window_controller());
    }
    LXConfigObject *setting(const char *key) { return mine.text_processing_config()->value_for_key(key); }
    // A control of the window writes its setting, then posts its change, as a bound control does.
    void control_changes(const char *key, const QVariant &value)
    {
        QObject control(&window_of(mine).views);
        setting(key)->set_value(value);
        platform::NotificationCenter::defaultCenter().post(LXTextProcessingConfig::NOTIFICATION, &control,
                                                           {{"key", key}, {"value", value}});
    }

    LXDocumentWindowHooks hooks{[] { return std::make_unique<StandInWindow>(); }, {}};
    LXDocumentWindowHooks::Installation installed{hooks};
    LXKestroDocument mine;
    LXKestroDocument other;
};

}  // namespace

TEST_F(ExerciseModelRefresh, EachValueChangeRebuildsTheOwnShownPreviewOnce)
{
    struct Step {
        const char *what;
        std::function<void()> act;
        int previews;  // rebuilds of the own window's preview by this step
    };
    const QList<Step> steps{
        {"a programmatic change", [&] { setting("gap_length")->set_value(qint64(4)); }, 1},
        {"undo", [&] { mine.undoManager()->undo(); }, 1},
        {"redo", [&] { mine.undoManager()->redo(); }, 1},
        {"a control's write and post", [&] { control_changes("gap_number_gaps", true); }, 1},
        {"undo of the control's change", [&] { mine.undoManager()->undo(); }, 1},
        {"a typed distractor list",
         [&] {
             QObject field(&window_of(mine).views);
             platform::NotificationCenter::defaultCenter().post(LXTextProcessingConfig::NOTIFICATION, &field,
                                                                {{"key", "hint_distractors_list"}, {"value", "Haus"}});
         },
         1},
        {"a post of an unchanged value",
         [&] {
             QCoreApplication::processEvents();
             QObject control(&window_of(mine).views);
             platform::NotificationCenter::defaultCenter().post(LXTextProcessingConfig::NOTIFICATION, &control,
                                                                {{"key", "gap_number_gaps"}, {"value", false}});
         },
         1},
    };
    for (const Step &step : steps) {
        const int before = window_of(mine).previews;
        step.act();
        EXPECT_EQ(window_of(mine).previews - before, step.previews) << step.what;
        EXPECT_EQ(window_of(other).previews, 0) << step.what << ": the other window is never rebuilt";
    }
    EXPECT_EQ(setting("gap_length")->value(), QVariant(qint64(4)));
    EXPECT_EQ(setting("gap_number_gaps")->value(), QVariant(false));
}

TEST_F(ExerciseModelRefresh, AHiddenPreviewWaitsForTheSwitchAndABulkRestoreRebuildsOnce)
{
    window_of(mine).mode = LXWindowControllerInterface::SOURCE_VIEW_TAG;
    setting("nth_word_gap_every")->set_value(qint64(3));
    mine.undoManager()->undo();
    EXPECT_EQ(window_of(mine).previews, 0) << "the source mode shows no preview; switching rebuilds it";

    window_of(mine).mode = LXWindowControllerInterface::PREVIEW_VIEW_TAG;
    mine.undoManager()->disableUndoRegistration();
    for (const auto &[key, value] : mine.text_processing_config()->config_values())
        value->set_value(value->value());
    mine.undoManager()->enableUndoRegistration();
    EXPECT_EQ(window_of(mine).previews, 0) << "nothing while the restore runs";
    QCoreApplication::processEvents();
    EXPECT_EQ(window_of(mine).previews, 1) << "one rebuild for the whole restore";
    EXPECT_EQ(window_of(other).previews, 0);
}
