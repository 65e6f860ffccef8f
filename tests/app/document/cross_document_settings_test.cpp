// Two open documents, each with its own window: a settings change posted by a control of one
// window reaches only that window's document and preview.

#include "document/lx_document_window_hooks.hpp"
#include "document/lx_kestro_document.hpp"
#include "platform/foundation/document_window_controller.hpp"
#include "platform/foundation/notification_center.hpp"
#include "text_processor/lx_text_processing_config.hpp"

#include <QObject>
#include <gtest/gtest.h>

namespace {

// A window whose views are the QObject children of `views`.
class TestWindow : public platform::DocumentWindowController, public LXWindowControllerInterface {
public:
    void setDocument(platform::Document *document) override { document_ = dynamic_cast<LXKestroDocument *>(document); }
    void showWindow() override {}
    void close() override {}

    LXDocumentInterface *document() const override { return document_; }
    int current_view_mode() override { return SOURCE_VIEW_TAG; }
    void show_preview() override { ++previews; }
    bool contains_view(const QObject *view) const override
    {
        for (const QObject *object = view; object; object = object->parent()) {
            if (object == &views)
                return true;
        }
        return false;
    }

    QObject views;
    int previews = 0;

private:
    LXKestroDocument *document_ = nullptr;
};

class TwoDocuments : public ::testing::Test {
protected:
    void SetUp() override
    {
        first.makeWindowControllers();
        second.makeWindowControllers();
    }

    static TestWindow &window_of(LXKestroDocument &document)
    {
        return dynamic_cast<TestWindow &>(*document.window_controller());
    }
    static QVariant distractors(LXKestroDocument &document)
    {
        return document.text_processing_config()->value_for_key("hint_distractors_list")->value();
    }

    LXDocumentWindowHooks hooks{[] { return std::make_unique<TestWindow>(); }, {}};
    LXDocumentWindowHooks::Installation installed{hooks};
    LXKestroDocument first;
    LXKestroDocument second;
};

}  // namespace

TEST_F(TwoDocuments, TypingInOneWindowsDistractorFieldChangesOnlyItsDocument)
{
    QObject field(&window_of(first).views);
    platform::NotificationCenter::defaultCenter().post(
        LXTextProcessingConfig::NOTIFICATION, &field,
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
