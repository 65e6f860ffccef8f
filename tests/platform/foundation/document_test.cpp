// The headless document and document controller: saving, reverting, the modified state that
// follows the undo stack, the list of open documents and the hooks for windows.

#include "platform/foundation/document.hpp"
#include "platform/foundation/document_controller.hpp"
#include "platform/foundation/document_window_controller.hpp"
#include "platform/foundation/undo_manager.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using platform::Document;
using platform::DocumentController;
using platform::FileWrapper;

namespace {

// A document whose content is one text, stored as "text.txt" in its package.
class TextDocument : public Document {
public:
    // Public so that a test can set the content without an undo step or a change count.
    QString text;

    // Throws before text is assigned, so a failed read leaves the content alone. A regular file in
    // place of a folder is refused in the same way as a folder without the member.
    void readFromFileWrapper(const FileWrapper &wrapper, const QString &) override
    {
        const FileWrapper *member = wrapper.isDirectory() ? wrapper.member(QStringLiteral("text.txt")) : nullptr;
        if (!member)
            throw std::runtime_error("not a text package");
        text = QString::fromUtf8(member->regularFileContents());
    }
    FileWrapper fileWrapperOfType(const QString &) override
    {
        return FileWrapper::directory({{QStringLiteral("text.txt"), FileWrapper::regularFile(text.toUtf8())}});
    }

    // An undoable edit, as an editor makes it: the step, then the change count.
    void edit(const QString &newText)
    {
        const QString old = text;
        // The inverse of an edit is another edit. After "one" becomes "two", undo runs
        // edit("one"), which in turn registers edit("two") as the step for redo.
        undoManager()->registerUndo(this, [this, old] { edit(old); });
        text = newText;
        // The same function runs for a fresh edit, an undo and a redo, so the undo manager is
        // asked which one it is; counting an undo as ChangeDone would move away from the saved
        // state instead of towards it.
        updateChangeCount(undoManager()->isUndoing()   ? ChangeUndone
                          : undoManager()->isRedoing() ? ChangeRedone
                                                       : ChangeDone);
        // Ends the group here so that one undo() takes back exactly one edit, which the tests
        // below count on.
        undoManager()->closeEventGroup();
    }
};

// Collects the calls of window controllers in order. It is held by reference, so it must be
// declared before the documents or controller that use it and so outlive them.
struct WindowLog {
    QStringList calls;
};

class FakeWindowController : public platform::DocumentWindowController {
public:
    explicit FakeWindowController(WindowLog &log) : log_(log) {}
    // Null is logged apart, because a closing document detaches itself from its window controller
    // that way.
    void setDocument(Document *document) override { log_.calls << (document ? "setDocument" : "setDocument(null)"); }
    void showWindow() override { log_.calls << "showWindow"; }
    void close() override { log_.calls << "close"; }

private:
    WindowLog &log_;
};

class WindowedDocument : public TextDocument {
public:
    explicit WindowedDocument(WindowLog &log) : log_(log) {}
    // The document takes over ownership of the controller; the test sees it only through the log.
    void makeWindowControllers() override { addWindowController(std::make_unique<FakeWindowController>(log_)); }

private:
    WindowLog &log_;
};

void flushDeferredDeletes()
{
    // No event loop runs in these tests, so objects handed to deleteLater() would otherwise stay
    // alive. The null receiver means the pending deletions of all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class DocumentOnDisk : public ::testing::Test {
protected:
    QString path(const char *name) const { return dir_.filePath(QString::fromLatin1(name)); }
    // Removes the folder and the packages in it when the fixture is destroyed.
    QTemporaryDir dir_;
};

}  // namespace

TEST(DocumentModifiedState, FollowsTheUndoStackToTheCleanPointAndBack)
{
    TextDocument document;
    QList<bool> announced;
    QObject::connect(&document, &Document::documentEditedChanged, [&](bool edited) { announced << edited; });

    document.edit(QStringLiteral("one"));
    EXPECT_TRUE(document.isDocumentEdited());
    document.updateChangeCount(Document::ChangeCleared);  // saved here
    EXPECT_FALSE(document.isDocumentEdited());

    document.edit(QStringLiteral("two"));
    EXPECT_TRUE(document.isDocumentEdited());
    document.undoManager()->undo();
    EXPECT_FALSE(document.isDocumentEdited()) << "undone back to the saved state";
    // Now the text is empty again while the saved state is "one", so going further back counts as
    // a change as well.
    document.undoManager()->undo();
    EXPECT_TRUE(document.isDocumentEdited()) << "undone past the saved state";
    document.undoManager()->redo();
    EXPECT_FALSE(document.isDocumentEdited());
    document.undoManager()->redo();
    EXPECT_TRUE(document.isDocumentEdited());
    // One entry for each switch: edit, save, edit, two undos, two redos. A repeated value would
    // mean a signal without a change.
    EXPECT_EQ(announced, (QList<bool>{true, false, true, false, true, false, true}));

    // A new edit after undoing to the saved state leaves it for good.
    document.undoManager()->undo();
    // "three" takes the place of "two" as the step after the saved "one", so the undo below lands
    // on "one" and the redo on "three".
    document.edit(QStringLiteral("three"));
    document.undoManager()->undo();
    EXPECT_FALSE(document.isDocumentEdited());
    document.undoManager()->redo();
    EXPECT_TRUE(document.isDocumentEdited());
}

TEST(DocumentModifiedState, AChangeTheHistoryDoesNotKnowLastsUntilSaved)
{
    TextDocument document;
    document.edit(QStringLiteral("one"));
    document.updateChangeCount(Document::ChangeCleared);
    document.updateChangeCount(Document::ChangeDone);  // no undo step behind it
    EXPECT_TRUE(document.isDocumentEdited());
    document.edit(QStringLiteral("two"));
    // The text is back at "one", but the change without a step is still counted, and no undo can
    // take it away; only ChangeCleared does.
    document.undoManager()->undo();
    EXPECT_TRUE(document.isDocumentEdited());
    document.updateChangeCount(Document::ChangeCleared);
    EXPECT_FALSE(document.isDocumentEdited());
}

TEST_F(DocumentOnDisk, SavesRevertsAndReportsFailuresWithoutChangingTheDocument)
{
    TextDocument document;
    // Without a file URL there is nowhere to save to and nothing to read back.
    EXPECT_THROW(document.save(), std::runtime_error);
    EXPECT_THROW(document.revertToSaved(), std::runtime_error);

    document.edit(QStringLiteral("saved"));
    // Besides writing, this takes over the URL, from which the display name "Notes" is drawn
    // without its suffix, and marks the document as unedited.
    document.saveToURL(path("Notes.kestro"));
    EXPECT_EQ(document.fileURL(), path("Notes.kestro"));
    EXPECT_EQ(document.displayName(), QStringLiteral("Notes"));
    EXPECT_FALSE(document.isDocumentEdited());

    document.edit(QStringLiteral("changed"));
    document.revertToSaved();
    EXPECT_EQ(document.text, QStringLiteral("saved"));
    EXPECT_FALSE(document.isDocumentEdited());
    EXPECT_FALSE(document.undoManager()->canUndo()) << "the steps led to states that are gone";

    // A package that cannot be read leaves the document as it was.
    document.edit(QStringLiteral("changed again"));
    QDir(path("Notes.kestro")).removeRecursively();
    EXPECT_THROW(document.revertToSaved(), std::runtime_error);
    EXPECT_EQ(document.text, QStringLiteral("changed again"));
    EXPECT_TRUE(document.isDocumentEdited());
    // The undo steps survive as well, so they may be dropped only once the package has been read.
    EXPECT_TRUE(document.undoManager()->canUndo());
}

TEST_F(DocumentOnDisk, ControllerOpensEachPackageOnceAndForgetsClosedDocuments)
{
    WindowLog log;
    DocumentController controller(QStringLiteral("Text"), [&log] { return std::make_unique<WindowedDocument>(log); });
    // A path to a file of this name inside a package stands for the package; any other file name
    // there, such as other.txt below, is returned as given.
    controller.setPackageIndexName(QStringLiteral("text.txt"));

    // Stands outside the controller and only puts a package on disk, so it never shows up in
    // documents().
    TextDocument source;
    source.text = QStringLiteral("from disk");
    source.saveToURL(path("A.kestro"));

    Document *opened = controller.openDocument(path("A.kestro"), true);
    // The cast holds because the factory above makes only WindowedDocument objects, which derive
    // from TextDocument.
    EXPECT_EQ(static_cast<TextDocument *>(opened)->text, QStringLiteral("from disk"));
    EXPECT_FALSE(opened->isDocumentEdited());
    EXPECT_EQ(opened->fileType(), QStringLiteral("Text"));
    EXPECT_EQ(log.calls, (QStringList{"setDocument", "showWindow"}));
    // Chosen again, or through the index file inside it: the same document.
    EXPECT_EQ(controller.openDocument(path("A.kestro/text.txt"), false), opened);
    EXPECT_EQ(controller.packagePath(path("A.kestro/other.txt")), path("A.kestro/other.txt"));

    Document *first = controller.openUntitledDocument(false);
    Document *second = controller.openUntitledDocument(false);
    EXPECT_EQ(first->displayName(), QStringLiteral("Untitled"));
    EXPECT_EQ(second->displayName(), QStringLiteral("Untitled 2"));
    // Takes the content of the package but not its URL, so it is numbered with the untitled
    // documents and saving it cannot silently overwrite A.kestro.
    Document *copy = controller.openUntitledCopy(path("A.kestro"), false);
    EXPECT_TRUE(copy->fileURL().isEmpty());
    EXPECT_EQ(copy->displayName(), QStringLiteral("Untitled 3"));
    EXPECT_EQ(controller.documents(), (std::vector<Document *>{opened, first, second, copy}));

    EXPECT_THROW(controller.openDocument(path("missing.kestro"), true), std::runtime_error);
    // A failed open leaves no half-made document in the list.
    EXPECT_EQ(controller.documents().size(), 4u);

    log.calls.clear();
    opened->close();
    // The window is closed first and loses its document after that.
    EXPECT_EQ(log.calls, (QStringList{"close", "setDocument(null)"}));
    first->close();
    // From here on, opened and first must not be dereferenced.
    flushDeferredDeletes();
    EXPECT_EQ(controller.documents(), (std::vector<Document *>{second, copy}));
    // The lowest free name is used again: "Untitled" went with first, although "Untitled 2" and
    // "Untitled 3" are still open.
    EXPECT_EQ(controller.openUntitledDocument(false)->displayName(), QStringLiteral("Untitled"));
}

TEST_F(DocumentOnDisk, ControllerTellsWhetherAnyDocumentIsEdited)
{
    DocumentController controller(QStringLiteral("Text"), [] { return std::make_unique<TextDocument>(); });
    auto *document = static_cast<TextDocument *>(controller.openUntitledDocument(false));
    // Stays untouched, so the last check shows that one edited document among several is enough.
    controller.openUntitledDocument(false);
    EXPECT_FALSE(controller.hasEditedDocuments());
    document->edit(QStringLiteral("x"));
    EXPECT_TRUE(controller.hasEditedDocuments());
}
