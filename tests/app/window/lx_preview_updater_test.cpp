// A window's preview follows its own document: every change of an exercise setting's value (code,
// undo, redo, a write of the same value) regenerates it once while the window shows it, contents
// replaced at once (Revert to Saved) regenerate it once, and another document's window is never
// touched.

#include "document/lx_kestro_document.hpp"
#include "text_processor/lx_text_processing_config.hpp"
#include "window/lx_preview_updater.hpp"

#include "stand_in_window.hpp"

#include <functional>
#include <gtest/gtest.h>

namespace {

class PreviewUpdater : public ::testing::Test {
protected:
    // The tests never return to the event loop. With grouping by event, all their changes would
    // fall into one group and a single undo would take back more than the step before it.
    void SetUp() override { mine.undoManager()->setGroupsByEvent(false); }
    LXConfigObject *setting(const char *key) { return mine.text_processing_config()->value_for_key(key); }
    // Writes the document out and reads the result straight back. The contents stay equal, yet
    // they are replaced as a whole, and that alone has to count as a change.
    void replace_contents()
    {
        mine.readFromFileWrapper(mine.fileWrapperOfType(LXKestroDocument::DOCUMENT_TYPE),
                                 LXKestroDocument::DOCUMENT_TYPE);
    }

    // Documents and windows come before the updaters, which are constructed from references to
    // them. In this order the updaters are also destroyed first, while both still exist.
    LXKestroDocument mine;
    LXKestroDocument other;
    StandInWindow my_window;
    StandInWindow other_window;
    LXPreviewUpdater my_updater{mine, my_window};
    LXPreviewUpdater other_updater{other, other_window};
};

}  // namespace

TEST_F(PreviewUpdater, EachChangeRegeneratesTheOwnShownPreviewOnce)
{
    struct Step {
        const char *what;
        std::function<void()> act;
    };
    const QList<Step> steps{
        {"a change by code", [&] { setting("gap_length")->set_value(qint64(4)); }},
        {"undo", [&] { mine.undoManager()->undo(); }},
        {"redo", [&] { mine.undoManager()->redo(); }},
        {"a write of the value held", [&] { setting("gap_number_gaps")->set_value(false); }},
        {"contents replaced at once", [&] { replace_contents(); }},
    };
    // The steps build on each other and cannot be reordered: undo and redo act on the gap_length
    // of 4 from the first step, and the value checked at the end is that 4, carried through the
    // replacement of the contents.
    for (const Step &step : steps) {
        const int before = my_window.previews;
        const quint64 revision = my_updater.settings_revision();
        step.act();
        EXPECT_EQ(my_window.previews - before, 1) << step.what;
        EXPECT_EQ(my_updater.settings_revision(), revision + 1) << step.what;
        EXPECT_EQ(other_window.previews, 0) << step.what << ": the other window is never regenerated";
    }
    EXPECT_EQ(setting("gap_length")->value(), QVariant(qint64(4)));
}

// The text follows as the settings do; an undo or redo is one change, however many steps of the
// text and the settings it takes back.
TEST_F(PreviewUpdater, EachEditOfTheTextAndEachMoveThroughTheHistoryRegeneratesOnce)
{
    const auto edit_text_and_two_settings = [&] {
        // The explicit group makes one undo step of three changes. Made live, they regenerate the
        // preview three times, once each; undone or redone together, they do so once, hence 3, 1
        // and 1 in the table.
        mine.undoManager()->beginUndoGrouping();
        mine.replace_source_string(QStringLiteral("An _other_ text."));
        setting("gap_length")->set_value(qint64(6));
        setting("include_key")->set_value(false);
        mine.undoManager()->endUndoGrouping();
    };
    struct Step {
        const char *what;
        std::function<void()> act;
        int previews;
    };
    const QList<Step> steps{
        {"an edit of the text", [&] { mine.replace_source_string(QStringLiteral("A _new_ text.")); }, 1},
        {"undo of the edit", [&] { mine.undoManager()->undo(); }, 1},
        {"redo of the edit", [&] { mine.undoManager()->redo(); }, 1},
        {"one step of the text and two settings", edit_text_and_two_settings, 3},
        {"its undo", [&] { mine.undoManager()->undo(); }, 1},
        {"its redo", [&] { mine.undoManager()->redo(); }, 1},
    };
    for (const Step &step : steps) {
        const int before = my_window.previews;
        step.act();
        EXPECT_EQ(my_window.previews - before, step.previews) << step.what;
        EXPECT_EQ(other_window.previews, 0) << step.what;
    }
    EXPECT_EQ(mine.source_string(), QStringLiteral("An _other_ text."));
}

TEST_F(PreviewUpdater, AHiddenPreviewWaitsForTheSwitch)
{
    my_window.mode = LXViewMode::Source;
    setting("nth_word_gap_every")->set_value(qint64(3));
    mine.undoManager()->undo();
    replace_contents();
    mine.replace_source_string(QStringLiteral("Typed in the source."));
    mine.undoManager()->undo();
    EXPECT_EQ(my_window.previews, 0) << "the source mode shows no preview; switching regenerates it";
    // The three are the setting's change, its undo and the replaced contents. The edit of the text
    // and its undo leave the number alone, because this revision counts settings only; the switch
    // has to notice a changed text by other means.
    EXPECT_EQ(my_updater.settings_revision(), 3u) << "every change counts, so the switch knows to regenerate";
    EXPECT_EQ(other_updater.settings_revision(), 0u);
}
