/*
 * Runs the n-th word test's controller against a document and checks the text, the edited flag and
 * the undo stack after each step. A preview writes gapped text straight into the document;
 * cancelling puts the earlier text back, and submitting turns the preview into one undo step.
 * Updating starts a preview when none is running. Typing during a preview ends it at the
 * controller's next call, and the typed text wins over both backup and result.
 */
#include "test_document.hpp"

#include "linguistics/lx_nth_test_controller.hpp"

#include <gtest/gtest.h>

namespace {

// Seven words, the fifth already in a gap, so a preview that drops old markers differs from a
// cancel that must restore them.
const QString kText = "eins zwei drei vier _fünf_ sechs sieben";

class Document : public TestDocument {
public:
    explicit Document(const QString &text = kText) : TestDocument(text) {}
};

class NthTestControllerTest : public ::testing::Test {
protected:
    // Declared before the controller, which is built on its interface, and so destroyed after it.
    Document doc;
    LXNthTestController controller{doc.as_interface()};
};

}  // namespace

TEST_F(NthTestControllerTest, PreviewShowsEveryNthWordAndCancelPutsTheTextBack)
{
    QList<bool> announced;
    QObject::connect(&controller, &LXNthTestController::preview_mode_changed, [&](bool on) { announced << on; });
    ASSERT_TRUE(controller.nth_word_start_preview());
    EXPECT_FALSE(controller.is_text_editable());
    // Interval 2 gaps words 2, 4 and 6, and the old gap around the fifth goes; interval 1 gaps
    // every word.
    controller.nth_word_update_preview(2);
    EXPECT_EQ(doc.text(), "eins _zwei_ drei _vier_ fünf _sechs_ sieben");
    controller.nth_word_update_preview(1);
    EXPECT_EQ(doc.text(), "_eins_ _zwei_ _drei_ _vier_ _fünf_ _sechs_ _sieben_");

    controller.nth_cancel();
    EXPECT_EQ(doc.text(), kText);
    EXPECT_FALSE(controller.preview_mode());
    // Two updates ran, yet the signal came once for the start and once for the end.
    EXPECT_EQ(announced, (QList<bool>{true, false}));
    EXPECT_TRUE(controller.is_text_editable());
    EXPECT_FALSE(doc.undo().canUndo());
    EXPECT_FALSE(doc.isDocumentEdited());
}

TEST_F(NthTestControllerTest, SubmitIsOneUndoableChange)
{
    // With no preview running there is nothing to submit, and no undo step appears.
    EXPECT_FALSE(controller.nth_word_submit());
    EXPECT_FALSE(doc.undo().canUndo());

    controller.nth_word_update_preview(3);  // starts the preview itself
    const QString preview = "eins zwei _drei_ vier fünf _sechs_ sieben";
    ASSERT_EQ(doc.text(), preview);
    EXPECT_FALSE(doc.isDocumentEdited()) << "a preview is no change yet";
    EXPECT_TRUE(controller.nth_word_submit());
    EXPECT_FALSE(controller.preview_mode());
    EXPECT_EQ(doc.text(), preview);
    EXPECT_EQ(doc.undo().undoCount(), 1);
    EXPECT_TRUE(doc.isDocumentEdited());

    doc.undo().undo();
    EXPECT_EQ(doc.text(), kText);
    EXPECT_FALSE(doc.isDocumentEdited());
    ASSERT_TRUE(doc.undo().canRedo());
    doc.undo().redo();
    EXPECT_EQ(doc.text(), preview);
    EXPECT_TRUE(doc.isDocumentEdited());
}

TEST_F(NthTestControllerTest, EveryUpdateStartsFromTheTextBeforeThePreview)
{
    controller.nth_word_update_preview(3);
    const QString third = doc.text();
    controller.nth_word_update_preview(7);
    EXPECT_EQ(doc.text(), "eins zwei drei vier fünf sechs _sieben_");
    controller.nth_word_update_preview(3);
    EXPECT_EQ(doc.text(), third);
}

TEST_F(NthTestControllerTest, AnIntervalBelowOneChangesNothing)
{
    // The unchanged text includes its old gap: a refused interval must not strip markers either.
    for (int interval : {0, -3}) {
        controller.nth_word_update_preview(interval);
        EXPECT_EQ(doc.text(), kText) << interval;
        EXPECT_FALSE(controller.preview_mode()) << interval;
    }
}

TEST_F(NthTestControllerTest, StartsOnlyOnATextThatIsMoreThanOneLineBreak)
{
    doc.set_text("\n");
    EXPECT_FALSE(controller.nth_word_start_preview());
    controller.nth_word_update_preview(1);
    EXPECT_EQ(doc.text(), "\n");
    EXPECT_FALSE(controller.preview_mode());

    doc.set_text("\n\n");
    EXPECT_TRUE(controller.nth_word_start_preview());
    doc.type("later");  // a second start keeps the first backup
    controller.nth_word_start_preview();
    controller.nth_cancel();
    EXPECT_EQ(doc.text(), "\n\nlater");  // an edit during the preview is never overwritten
}

TEST_F(NthTestControllerTest, AnEditDuringThePreviewEndsItAndIsKept)
{
    controller.nth_word_update_preview(2);
    doc.type(" getippt");
    const QString edited = doc.text();

    // This call finds the typed text, so it ends the preview without writing, and the cancel below
    // has nothing to restore.
    controller.nth_word_update_preview(3);
    EXPECT_EQ(doc.text(), edited);
    EXPECT_FALSE(controller.preview_mode());
    controller.nth_cancel();
    EXPECT_EQ(doc.text(), edited);

    controller.nth_word_update_preview(2);  // a new preview starts from the edited text
    doc.type(" noch einmal");
    const QString typed_again = doc.text();
    // Submitting after an edit fails too, leaving the text as typed.
    EXPECT_FALSE(controller.nth_word_submit());
    EXPECT_EQ(doc.text(), typed_again);
}
