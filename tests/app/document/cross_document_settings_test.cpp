// Two open documents, each with its own window: a settings change posted by a control of one
// window reaches only that window's document and preview.

#include "document/lx_document_window_hooks.hpp"
#include "document/lx_kestro_document.hpp"
#include "platform/foundation/document_window_controller.hpp"
#include "platform/foundation/notification_center.hpp"
#include "text_processor/lx_text_processing_config.hpp"

#include "stand_in_window.hpp"

#include <QObject>
#include <gtest/gtest.h>

namespace {

class TwoDocuments : public ::testing::Test {
protected:
    void SetUp() override
    {
        first.makeWindowControllers();
        second.makeWindowControllers();
    }

    static StandInWindow &window_of(LXKestroDocument &document)
    {
        // A cast to a reference throws std::bad_cast if the controller came from anywhere but the
        // hooks above.
        return dynamic_cast<StandInWindow &>(*document.window_controller());
    }
    static QVariant distractors(LXKestroDocument &document)
    {
        return document.text_processing_config()->value_for_key("hint_distractors_list")->value();
    }

    // Member order matters: the hooks are installed before the documents exist and, as destruction
    // runs in reverse, stay installed until both are gone.
    LXDocumentWindowHooks hooks{
        [] { return std::make_unique<StandInWindow>(LXWindowControllerInterface::SOURCE_VIEW_TAG); },
        {}};
    LXDocumentWindowHooks::Installation installed{hooks};
    LXKestroDocument first;
    LXKestroDocument second;
};

}  // namespace

TEST_F(TwoDocuments, TypingInOneWindowsDistractorFieldChangesOnlyItsDocument)
{
    // The payload names no document, so the sender's parent is what ties the change to the first
    // window.
    QObject field(&window_of(first).views);
    platform::NotificationCenter::defaultCenter().post(LXTextProcessingConfig::NOTIFICATION, &field,
                                                       {{"key", "hint_distractors_list"}, {"value", "Baum, Haus"}});

    EXPECT_EQ(distractors(first), QVariant("Baum, Haus"));
    EXPECT_EQ(distractors(second), QVariant(""));
    EXPECT_TRUE(first.isDocumentEdited());
    EXPECT_FALSE(second.isDocumentEdited());
    EXPECT_EQ(window_of(first).previews, 1);
    EXPECT_EQ(window_of(second).previews, 0);

    first.undoManager()->undo();
    EXPECT_EQ(distractors(first), QVariant(""));
    EXPECT_FALSE(first.isDocumentEdited());
}
