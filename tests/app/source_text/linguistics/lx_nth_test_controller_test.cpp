/*
 * Drives the every-nth-word gap preview through its whole life: a posted interval marks words in
 * the document, then the preview is cancelled, submitted or ended by an edit. Intervals travel as
 * notifications through the process-wide centre, with the pane as sender, while start, submit and
 * cancel are direct calls on the controller. The checks compare the document's text, undo stack
 * and edited flag, because a preview must leave no trace there until it is submitted. The order of
 * calls matters: each update is computed from the text saved when the preview began, and typing in
 * between makes that saved text unusable.
 */
#include "test_document.hpp"

#include "source_text/linguistics/lx_nth_test_controller.hpp"
#include "source_text/linguistics/lx_source_text_config.hpp"

#include "platform/foundation/notification_center.hpp"

#include <gtest/gtest.h>

namespace {

const QString kText = "eins zwei drei vier _fünf_ sechs sieben";

// The pane goes along as the sender, which is how a controller tells its own window's commands
// from those of another window.
void post(const QObject *pane, const QString &key, const QVariant &value)
{
    platform::NotificationCenter::defaultCenter().post(LXSourceTextConfig::NOTIFICATION, pane,
                                                       {{"key", key}, {"value", value}});
}

class Document : public TestDocument {
public:
    explicit Document(const QString &text = kText) : TestDocument(text) {}
};

// The controller is built from the document and the pane, so it is declared after both: it is
// constructed last and destroyed first.
class NthTestControllerTest : public ::testing::Test {
protected:
    Document doc;
    QObject pane;
    LXNthTestController controller{doc.as_interface(), &pane};
};

}  // namespace

TEST_F(NthTestControllerTest, PreviewShowsEveryNthWordAndCancelPutsTheTextBack)
{
    QList<bool> announced;
    QObject::connect(&controller, &LXNthTestController::preview_mode_changed, [&](bool on) { announced << on; });
    ASSERT_TRUE(controller.nth_word_start_preview());
    EXPECT_FALSE(controller.is_text_editable());
    post(&pane, "nth_word_update_preview", "2");
    // The interval counts words, not gaps: 2 marks words 2, 4 and 6, and the gap that stood around
    // the fifth word is gone.
    EXPECT_EQ(doc.text(), "eins _zwei_ drei _vier_ fünf _sechs_ sieben");
    post(&pane, "nth_word_update_preview", 1);
    EXPECT_EQ(doc.text(), "_eins_ _zwei_ _drei_ _vier_ _fünf_ _sechs_ _sieben_");

    // The posted cancel changes nothing; Cancel itself arrives as a call.
    EXPECT_TRUE(controller.source_config_changed({{"key", "nth_word_cancel_preview"}, {"value", true}}));
    // The return value of true says that the key is known, not that the preview has ended.
    EXPECT_TRUE(controller.preview_mode());
    controller.nth_cancel();
    EXPECT_EQ(doc.text(), kText);
    EXPECT_FALSE(controller.preview_mode());
    // One signal for the start and one for the end; the two updates in between announce nothing.
    EXPECT_EQ(announced, (QList<bool>{true, false}));
    EXPECT_TRUE(controller.is_text_editable());
    EXPECT_FALSE(doc.undo().canUndo());
    EXPECT_FALSE(doc.isDocumentEdited());
}

TEST_F(NthTestControllerTest, SubmitIsOneUndoableChange)
{
    // Without a running preview there is nothing to submit, so the call reports false and leaves
    // no undo step.
    EXPECT_FALSE(controller.nth_word_submit());
    EXPECT_FALSE(doc.undo().canUndo());

    post(&pane, "nth_word_update_preview", 3);  // starts the preview itself
    const QString preview = "eins zwei _drei_ vier fünf _sechs_ sieben";
    ASSERT_EQ(doc.text(), preview);
    EXPECT_FALSE(doc.isDocumentEdited()) << "a preview is no change yet";
    EXPECT_TRUE(controller.nth_word_submit());
    EXPECT_FALSE(controller.preview_mode());
    EXPECT_EQ(doc.text(), preview);
    EXPECT_EQ(doc.undo().undoCount(), 1);
    EXPECT_TRUE(doc.isDocumentEdited());

    // A single undo goes back past the preview to the text before it, and the edited flag follows
    // the undo stack in both directions.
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
    post(&pane, "nth_word_update_preview", "3");
    const QString third = doc.text();
    post(&pane, "nth_word_update_preview", "7");
    EXPECT_EQ(doc.text(), "eins zwei drei vier fünf sechs _sieben_");
    // Going 3, 7, 3 must give the first result again; were updates stacked, the marks of the
    // earlier intervals would pile up.
    post(&pane, "nth_word_update_preview", "3");
    EXPECT_EQ(doc.text(), third);
}

TEST_F(NthTestControllerTest, ReadsTheIntervalFromNumbersTextsOrTheSlidersSetting)
{
    struct Case {
        QVariant value;
        qint64 setting;
        std::optional<int> interval;
    };
    // Fractions are cut, so 2.9 gives 2, and a text may have a leading blank, a plus sign and
    // trailing words. A null value or an empty list falls back on the setting, whereas 0, a
    // negative number or a text without a number gives no interval even when the setting is 5. Too
    // large a number is capped at the largest int.
    const Case cases[] = {
        {2, 0, 2},
        {2.9, 0, 2},
        {" +4 Wörter", 0, 4},
        {"3.7", 0, 3},
        {QVariant(), 5, 5},
        {QVariantList{}, 2, 2},
        {0, 5, std::nullopt},
        {-3, 5, std::nullopt},
        {"abc", 5, std::nullopt},
        {"-2", 5, std::nullopt},
        {"", 5, std::nullopt},
        {QVariant(), 0, std::nullopt},
        {"99999999999999", 0, 2147483647},
    };
    for (const Case &c : cases) {
        doc.set_setting("nth_word_gap_every", c.setting);
        EXPECT_EQ(controller.interval_for(c.value), c.interval) << c.value.toString().toStdString();
    }

    // An update without a valid interval changes nothing and starts no preview.
    doc.set_setting("nth_word_gap_every", qint64(0));
    // The text "0" is invalid by itself; the null value after it falls back on the setting, which
    // is 0 here.
    post(&pane, "nth_word_update_preview", "0");
    post(&pane, "nth_word_update_preview", QVariant());
    EXPECT_EQ(doc.text(), kText);
    EXPECT_FALSE(controller.preview_mode());
}

TEST_F(NthTestControllerTest, AcceptsOnlyItsKnownCommands)
{
    // Submit and start are refused as posted keys, as are near misses and the empty key; each is
    // tried both by direct call and by notification.
    for (const char *key : {"nth_word_submit", "nth_word_start_preview", "nth_cancel", "nthword", "gap_length", ""}) {
        EXPECT_FALSE(controller.source_config_changed({{"key", key}, {"value", 2}})) << key;
        post(&pane, key, 2);
    }
    EXPECT_EQ(doc.text(), kText);
    EXPECT_FALSE(controller.preview_mode());
    EXPECT_FALSE(doc.undo().canUndo());
}

TEST_F(NthTestControllerTest, StartsOnlyOnATextThatIsMoreThanOneLineBreak)
{
    doc.set_text("\n");
    EXPECT_FALSE(controller.nth_word_start_preview());
    post(&pane, "nth_word_update_preview", 1);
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
    post(&pane, "nth_word_update_preview", 2);
    doc.type(" getippt");
    const QString edited = doc.text();

    // This update finds text that is no longer the preview's own, so interval 3 is not applied and
    // the later cancel has nothing to put back.
    post(&pane, "nth_word_update_preview", 3);
    EXPECT_EQ(doc.text(), edited);
    EXPECT_FALSE(controller.preview_mode());
    controller.nth_cancel();
    EXPECT_EQ(doc.text(), edited);

    post(&pane, "nth_word_update_preview", 2);  // a new preview starts from the edited text
    doc.type(" noch einmal");
    const QString typed_again = doc.text();
    // Submit refuses as well once the preview text has been edited, and what was typed stays.
    EXPECT_FALSE(controller.nth_word_submit());
    EXPECT_EQ(doc.text(), typed_again);
}

TEST(LXNthTestController, TakesCommandsOnlyFromItsOwnWindowsPane)
{
    Document first;
    Document second;
    QObject first_pane;
    QObject second_pane;
    LXNthTestController first_controller(first.as_interface(), &first_pane);
    // Held by pointer so that it can be destroyed while its document and pane live on.
    auto second_controller = std::make_unique<LXNthTestController>(second.as_interface(), &second_pane);

    post(&first_pane, "nth_word_update_preview", 2);
    EXPECT_NE(first.text(), kText);
    EXPECT_EQ(second.text(), kText);
    EXPECT_FALSE(second_controller->preview_mode());

    // Nobody's post, and a post of a pane without a controller, reach no controller.
    post(nullptr, "nth_word_update_preview", 1);
    QObject stray_pane;
    post(&stray_pane, "nth_word_update_preview", 1);
    // Still the result of interval 2; had either stray post arrived, interval 1 would have marked
    // all seven words.
    EXPECT_EQ(first.text(), "eins _zwei_ drei _vier_ fünf _sechs_ sieben");
    EXPECT_EQ(second.text(), kText);

    // A controller that goes takes its subscription with it.
    auto &center = platform::NotificationCenter::defaultCenter();
    // Serves as a key to look up registrations after the controller is destroyed, and is never
    // dereferenced.
    const void *gone = second_controller.get();
    EXPECT_EQ(center.registrationCount(gone), 1);
    second_controller.reset();
    EXPECT_EQ(center.registrationCount(gone), 0);
    post(&second_pane, "nth_word_update_preview", 1);
    EXPECT_EQ(second.text(), kText);
}
