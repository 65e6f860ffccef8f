// The exercise document: what a new document holds, Revert to Saved into the objects already in
// use, the observer list and the order in which the window is made.

#include "document_test_support.hpp"

#include "document/lx_document_window_hooks.hpp"
#include "platform/rich_text/text_document_binding.hpp"

#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace document_test;

TEST(LXKestroDocument, NewDocumentHoldsDefaultModelsSharingOneUndoManager)
{
    LXKestroDocument document;
    platform::UndoManager *manager = document.undoManager();
    // Asking twice shows that the manager is kept and not made anew per call; the checks that
    // follow compare against this one pointer.
    EXPECT_EQ(document.undoManager(), manager);
    EXPECT_EQ(document.text_processing_config()->undo_manager(), manager);
    EXPECT_EQ(document.source_text_config()->undo_manager(), manager);
    for (auto *model :
         std::initializer_list<LXConfigModel *>{document.text_processing_config(), document.source_text_config()}) {
        for (const auto &[key, setting] : model->config_values())
            EXPECT_EQ(setting->undo_manager(), manager) << key.toStdString();
    }
    // A model built without a document supplies the expected values, so a changed default needs no
    // edit in this test.
    LXTextProcessingConfig defaults;
    for (const auto &[key, setting] : defaults.config_values())
        EXPECT_EQ(document.text_processing_config()->value_for_key(key)->value(), setting->value())
            << key.toStdString();
    // Qt compares a null and an empty QString as equal, so either form of empty text passes.
    EXPECT_EQ(document.source_string(), QString());
    EXPECT_FALSE(document.isDocumentEdited());
    EXPECT_FALSE(manager->canUndo());
    EXPECT_EQ(document.fileType(), QStringLiteral("Kestro text"));
}

TEST(LXKestroDocument, EmptyTextIsSavedAsAnEmptyContentFile)
{
    QTemporaryDir dir;
    LXKestroDocument document;
    document.saveToURL(dir.filePath(QStringLiteral("Leer.kestro")));
    EXPECT_EQ(read_member(dir.filePath(QStringLiteral("Leer.kestro")), "content.md"), QByteArray());
    // The display name drops the folder and the extension: Leer.kestro shows as Leer.
    EXPECT_EQ(document.displayName(), QStringLiteral("Leer"));
}

// Revert loads the saved values and text into the objects the window already holds: the editor
// keeps editing the document's text and the controls keep editing the document's settings.
TEST(LXKestroDocument, RevertLoadsIntoTheSameModelsAndTextStorage)
{
    QTemporaryDir dir;
    LXKestroDocument document;
    LXConfigObject *gap_length = document.text_processing_config()->value_for_key("gap_length");
    gap_length->set_value(qint64(5));
    // The CRLF is there on purpose: after the revert the editor's text must show it as one \n
    // while the storage still gives back \r\n.
    document.setString(QStringLiteral("gespeichert\r\n"));
    document.saveToURL(dir.filePath(QStringLiteral("Revert.kestro")));

    LXTextProcessingConfig *processing = document.text_processing_config();
    LXSourceTextConfig *source = document.source_text_config();
    platform::TextStorage *storage = document.text_storage();
    QTextDocument *shared_text = platform::textDocumentOf(*storage);
    int seen_by_binding = 0;
    // Connected after the value 5 was set, so counting starts with the change from 5 to 8; the
    // revert from 8 to 5 is the second signal.
    QObject::connect(gap_length, &LXConfigObject::valueChanged, [&] { ++seen_by_binding; });

    gap_length->set_value(qint64(8));
    // This setting was not touched before the save, so the package holds the value of a new
    // document, and the revert has to bring back 1 in place of 5.
    document.source_text_config()->value_for_key("lang_tag")->set_value(qint64(5));
    document.replace_source_string(QStringLiteral("geändert"));
    ASSERT_TRUE(document.isDocumentEdited());

    document.revertToSaved();
    EXPECT_EQ(document.text_processing_config(), processing);
    EXPECT_EQ(document.source_text_config(), source);
    EXPECT_EQ(document.text_storage(), storage);
    EXPECT_EQ(platform::textDocumentOf(*storage), shared_text);
    EXPECT_EQ(document.text_processing_config()->value_for_key("gap_length"), gap_length);
    EXPECT_EQ(gap_length->value(), QVariant(qint64(5)));
    EXPECT_EQ(source->value_for_key("lang_tag")->value(), QVariant(qint64(1)));
    EXPECT_EQ(shared_text->toPlainText(), QStringLiteral("gespeichert\n"));
    EXPECT_EQ(storage->string(), QStringLiteral("gespeichert\r\n"));
    EXPECT_EQ(seen_by_binding, 2) << "the change and the revert both reached the binding";
    EXPECT_FALSE(document.isDocumentEdited());
    EXPECT_FALSE(document.undoManager()->canUndo());
    // Loading must not detach the setting from the document's history, or the edit to 9 that
    // follows would go unnoticed.
    EXPECT_EQ(gap_length->undo_manager(), document.undoManager());

    // Later edits land in the document: it is marked changed and saves them.
    gap_length->set_value(qint64(9));
    EXPECT_TRUE(document.isDocumentEdited());
}

TEST(LXKestroDocument, CloseUnregistersEveryObserverUnderItsOwnKeyPath)
{
    LXKestroDocument document;
    int generator = 0;
    int other = 0;
    document.addObserver(&generator, QStringLiteral("text_processing_config"));
    // The same pair registered twice counts twice: two entries for generator and one for other
    // make 3, and close has to remove both of the equal ones.
    document.addObserver(&generator, QStringLiteral("text_processing_config"));
    document.addObserver(&other, QStringLiteral("source_text_config"));
    ASSERT_EQ(document.observers().size(), 3u);
    // A removal needs both the observer and its key path to match; here only the observer does, so
    // the count stays at 3.
    document.removeObserver(&other, QStringLiteral("text_processing_config"));  // not registered so
    EXPECT_EQ(document.observers().size(), 3u);

    bool closed = false;
    QObject::connect(&document, &platform::Document::didClose, [&] { closed = true; });
    document.close();
    EXPECT_TRUE(document.observers().empty());
    EXPECT_TRUE(closed);
}

namespace {

// Writes its calls into the test's own log, so that calls to the hooks and to the controller can
// be read as one sequence. The log is held by reference and must outlive the controller.
class RecordingWindowController : public platform::DocumentWindowController {
public:
    explicit RecordingWindowController(QStringList &log) : log_(log) {}
    // A null document tells the controller that it is being let go, so this one override yields
    // two different entries.
    void setDocument(platform::Document *document) override { log_ << (document ? "added to document" : "released"); }
    void showWindow() override { log_ << "shown"; }
    void close() override { log_ << "closed"; }

private:
    QStringList &log_;
};

}  // namespace

// The window controller must be current before its window first shows: it finds its document
// through the current window controller then.
TEST(LXDocumentWindowHooks, TheWindowIsMadeCurrentBeforeItShows)
{
    // Declared first and so destroyed last: the hooks, and the controller they create, write into
    // it by reference.
    QStringList log;
    LXDocumentWindowHooks hooks{
        [&log] {
            log << "created";
            return std::make_unique<RecordingWindowController>(log);
        },
        [&log](platform::DocumentWindowController *) { log << "made current"; },
    };
    const LXDocumentWindowHooks::Installation installed(hooks);
    LXKestroDocument document;
    platform::DocumentWindowController *controller = document.window_controller();
    ASSERT_NE(controller, nullptr);
    // The second request must return the same controller and run no hook again, which is why the
    // log below holds its four entries once.
    EXPECT_EQ(document.window_controller(), controller) << "one window controller";
    EXPECT_EQ(log, (QStringList{"created", "added to document", "made current", "shown"}));
    document.close();
    // Skips the four entries from opening: the window closes first and loses its document after
    // that.
    EXPECT_EQ(log.mid(4), (QStringList{"closed", "released"}));
}

TEST(LXDocumentWindowHooks, HeadlessDocumentsHaveNoWindow)
{
    // Stops the test if another one left hooks installed, since the checks below would then say
    // nothing about a headless document.
    ASSERT_EQ(LXDocumentWindowHooks::installed(), nullptr);
    LXKestroDocument document;
    EXPECT_EQ(document.window_controller(), nullptr);
    EXPECT_TRUE(document.windowControllers().empty());
}

TEST(LXDocumentWindowHooks, AnInstallationEndsWithItsScope)
{
    LXDocumentWindowHooks outer;
    LXDocumentWindowHooks inner;
    {
        const LXDocumentWindowHooks::Installation first(outer);
        {
            const LXDocumentWindowHooks::Installation second(inner);
            // The comparison is by address: the hooks are used in place, so they have to outlive
            // their installation.
            EXPECT_EQ(LXDocumentWindowHooks::installed(), &inner);
        }
        // Leaving the inner scope puts back the hooks that were there before, not null; null
        // returns when the outer installation ends.
        EXPECT_EQ(LXDocumentWindowHooks::installed(), &outer);
    }
    EXPECT_EQ(LXDocumentWindowHooks::installed(), nullptr);
}
