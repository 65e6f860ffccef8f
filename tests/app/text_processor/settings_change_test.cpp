// Changes posted by the controls of one window reach only that window's document and preview.

#include "../modules/kestro_fakes.hpp"

#include <gtest/gtest.h>

namespace {

class SettingsChange : public ::testing::Test {
protected:
    SettingsChange()
    {
        app.current = &window_b;  // the other window is the current one
    }

    void post(const QObject *sender, const QVariantMap &record)
    {
        platform::NotificationCenter::defaultCenter().post("text_processing_config_changed", sender, record);
        doc_a.undo.closeEventGroup();
        doc_b.undo.closeEventGroup();
    }

    FakeDocument doc_a, doc_b;
    FakeWindowController window_a{&doc_a}, window_b{&doc_b};
    FakeAppDelegate app;
    QObject field_a{&window_a.window_root};  // the distractor field of window A
    QObject field_b{&window_b.window_root};
};

}  // namespace

TEST_F(SettingsChange, DistractorTextIsStoredOnlyInThePostingWindowsDocument)
{
    post(&field_a, {{"key", "hint_distractors_list"}, {"value", "dog, cat"}});
    post(&field_a, {{"key", "hint_distractors_list"}, {"value", "dog, cats"}});

    EXPECT_EQ(doc_a.get("hint_distractors_list"), "dog, cats");
    EXPECT_EQ(doc_b.get("hint_distractors_list"), "");
    EXPECT_EQ(window_a.previews, 2);
    EXPECT_EQ(window_b.previews, 0);
    EXPECT_FALSE(doc_b.undo.canUndo());

    doc_a.undo.undo();  // one keystroke is one step
    EXPECT_EQ(doc_a.get("hint_distractors_list"), "dog, cat");
}

TEST_F(SettingsChange, OtherKeysOnlyRebuildTheOwnPreview)
{
    post(&field_b, {{"key", "gap_number_gaps"}, {"value", true}});
    EXPECT_EQ(window_b.previews, 1);
    EXPECT_EQ(window_a.previews, 0);
    EXPECT_EQ(doc_b.get("gap_number_gaps"), false);
    EXPECT_FALSE(doc_b.undo.canUndo());
}

TEST_F(SettingsChange, RecordsWithoutKeyOrFromNoKnownWindowChangeNothing)
{
    QObject stray;
    post(&field_a, {{"value", "dog"}});
    post(&stray, {{"key", "hint_distractors_list"}, {"value", "dog"}});
    EXPECT_EQ(window_a.previews + window_b.previews, 0);
    EXPECT_EQ(doc_a.get("hint_distractors_list"), "");
    EXPECT_EQ(doc_b.get("hint_distractors_list"), "");
}

TEST_F(SettingsChange, APostWithoutSenderIsTheCurrentWindows)
{
    post(nullptr, {{"key", "hint_distractors_list"}, {"value", "dog"}});
    EXPECT_EQ(doc_b.get("hint_distractors_list"), "dog");
    EXPECT_EQ(doc_a.get("hint_distractors_list"), "");
    EXPECT_EQ(window_b.previews, 1);
    EXPECT_EQ(window_a.previews, 0);
}
