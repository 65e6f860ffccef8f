// The document commands as the user meets them: New, Open, Save, Save As, Revert, Close and Quit
// with their prompts (scripted by fake panels), the window title, and the report of each failure
// in one dialog and one line, with what was kept really kept.

#include "platform/app/action_dispatch.hpp"
#include "platform/app/application.hpp"
#include "platform/app/document_interaction.hpp"
#include "platform/app/event_boundary.hpp"
#include "platform/app/responder_chain.hpp"
#include "platform/foundation/document.hpp"
#include "platform/foundation/document_controller.hpp"
#include "platform/foundation/document_window_controller.hpp"
#include "platform/foundation/file_path.hpp"
#include "platform/foundation/undo_manager.hpp"

#include "folder_lock_holder.hpp"
#include "message_capture.hpp"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <iostream>
#include <stdexcept>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::Document;
using platform::DocumentController;
using platform::DocumentInteraction;
using platform::FileWrapper;
using platform::Panels;
using Choice = platform::Panels::SaveChoice;

namespace {

// The member that holds a document's text. The fixture gives the same name to the controller, so
// that the path of this file can stand for the package around it.
const QString kIndex = QStringLiteral("index.plist");

// Scripted dialogs: each answer is taken from its queue; each question is recorded.
class FakePanels : public Panels {
public:
    QStringList toOpen;
    std::deque<QString> saveLocations;  // empty: the Save panel is cancelled
    std::deque<SaveChoice> choices;     // empty: Cancel
    // These answers stay as they are set, whereas the queues above are used up one entry per
    // question.
    bool revertAnswer = true;
    bool saveOverChangedAnswer = true;
    bool reloadAnswer = true;

    // "open", "save:<suggested>", "close:<name>", "revert:<name>", "changed:<name>",
    // "reload:<name>[ (edited)]", "about"
    QStringList asked;
    QStringList errors;  // "<what> | <details>"

    QStringList chooseDocumentsToOpen(QWidget *) override
    {
        asked << QStringLiteral("open");
        return toOpen;
    }
    QString chooseSaveLocation(QWidget *, const QString &suggestedName, const QString &extension) override
    {
        // Recorded before the queue is looked at, so a cancelled panel counts as a question too.
        // The extension follows in brackets, as in "save:Untitled.kestro (kestro)".
        asked << QStringLiteral("save:%1 (%2)").arg(suggestedName, extension);
        if (saveLocations.empty())
            return {};
        QString path = saveLocations.front();
        saveLocations.pop_front();
        return path;
    }
    SaveChoice askToSaveChanges(QWidget *, const QString &documentName) override
    {
        asked << QStringLiteral("close:") + documentName;
        if (choices.empty())
            return SaveChoice::Cancel;
        SaveChoice choice = choices.front();
        choices.pop_front();
        return choice;
    }
    bool confirmRevert(QWidget *, const QString &documentName) override
    {
        asked << QStringLiteral("revert:") + documentName;
        return revertAnswer;
    }
    bool confirmSaveOverChangedFile(QWidget *, const QString &documentName) override
    {
        asked << QStringLiteral("changed:") + documentName;
        return saveOverChangedAnswer;
    }
    bool askToReloadChangedFile(QWidget *, const QString &documentName, bool edited) override
    {
        asked << QStringLiteral("reload:") + documentName + (edited ? QStringLiteral(" (edited)") : QString());
        return reloadAnswer;
    }
    void showError(QWidget *, const QString &what, const QString &details) override
    {
        errors << what + QStringLiteral(" | ") + details;
    }
    void showAbout(QWidget *) override { asked << QStringLiteral("about"); }
};

// A window controller with a real top-level window linked into the responder chain
// (window → controller → document), as the application's window controllers are.
class WindowController : public QObject, public platform::DocumentWindowController {
public:
    WindowController() : window_(std::make_unique<QWidget>()) {}
    void setDocument(Document *document) override
    {
        // A null document undoes both links, from window to controller and from controller to
        // document, so no action travels on to a document that has left. The title is bound only
        // while there is a document to follow.
        platform::setNextResponder(window_.get(), document ? this : nullptr);
        platform::setNextResponder(this, document);
        if (document)
            DocumentInteraction::bindWindowTitle(window_.get(), document);
    }
    void showWindow() override { window_->show(); }
    void close() override { window_->close(); }
    QWidget *window() const { return window_.get(); }

private:
    // Owned here, so closing hides the window and only the end of the controller destroys it.
    std::unique_ptr<QWidget> window_;
};

// A document whose content is one text, kept in the package's index file.
class TextDocument : public Document {
public:
    QString text;
    bool failWriting = false;
    bool failWindow = false;
    // Held by the document, so that the unfinished window goes when the failed document is
    // destroyed. The test of failed opens counts visible windows to see that it did.
    std::unique_ptr<QWidget> halfMadeWindow;

    void readFromFileWrapper(const FileWrapper &wrapper, const QString &) override
    {
        // A plain file in place of the package and a package without the index both leave member
        // null, and so both end in the same error.
        const FileWrapper *member = wrapper.isDirectory() ? wrapper.member(kIndex) : nullptr;
        if (!member)
            throw std::runtime_error("the package holds no index");
        // Assigned last, so a package that was refused leaves the text as it was.
        text = QString::fromUtf8(member->regularFileContents());
    }
    FileWrapper fileWrapperOfType(const QString &) override
    {
        // Fails while the content is still being put together, before there is anything to write.
        if (failWriting)
            throw std::runtime_error("the disk is full");
        return FileWrapper::directory({{kIndex, FileWrapper::regularFile(text.toUtf8())}});
    }
    void makeWindowControllers() override
    {
        if (failWindow) {
            // A window begun and linked, then a failure before its controller is handed over.
            halfMadeWindow = std::make_unique<QWidget>();
            platform::setNextResponder(halfMadeWindow.get(), this);
            halfMadeWindow->show();
            throw std::runtime_error("the window could not be built");
        }
        // Ownership passes to the document, which is how its windows are found and closed later.
        addWindowController(std::make_unique<WindowController>());
    }

    // Changes the text and registers its own reverse first. An undo runs edit(old), which
    // registers the newer text in turn, and that becomes the redo: after "" is edited to "typed",
    // undo brings back "" and redo "typed".
    void edit(const QString &newText)
    {
        const QString old = text;
        undoManager()->registerUndo(this, [this, old] { edit(old); });
        text = newText;
        // The same code runs for a fresh edit, an undo and a redo, so the undo manager is asked
        // which one it is. If an undo were counted as one more change, going back to the saved
        // text would leave the document marked as changed.
        updateChangeCount(undoManager()->isUndoing()   ? ChangeUndone
                          : undoManager()->isRedoing() ? ChangeRedone
                                                       : ChangeDone);
        // Ends the undo group at once, so that two edits made in one test, with no return to an
        // event loop between them, are two steps to undo.
        undoManager()->closeEventGroup();
    }
};

// The cast is unchecked. It holds because the factories in these tests make nothing but
// TextDocument; a null pointer stays null, so callers can still test the result.
TextDocument *textOf(Document *document)
{
    return static_cast<TextDocument *>(document);
}

// The first window of the document, or null when it has none.
QWidget *windowOf(Document *document)
{
    const QList<QWidget *> windows = DocumentInteraction::windowsOf(document);
    return windows.isEmpty() ? nullptr : windows.first();
}

// Counts the windows of the whole process, those of other documents and tests included, so it is
// only of use when compared with a count taken earlier.
int visibleWindowCount()
{
    int count = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        count += widget->isVisible() ? 1 : 0;
    return count;
}

// The lines the platform logged (the offscreen platform adds lines of its own).
QStringList platformLines(const MessageCapture &capture)
{
    QStringList lines;
    const QStringList messages = capture.messages();
    const QStringList categories = capture.categories();
    // The two lists run in parallel: the category at an index belongs to the message at the same
    // index.
    for (qsizetype i = 0; i < messages.size(); ++i) {
        if (categories.at(i) == QLatin1String("platform"))
            lines << messages.at(i);
    }
    return lines;
}

// Carries out the waiting deleteLater() requests at once. No event loop runs between the steps of
// a test, so without this closed objects would live on into the next case.
void flushDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class DocumentInteractionTest : public ::testing::Test {
protected:
    // Members are built in the order of their declaration, so the controller exists before the
    // interaction that refers to it and is destroyed after it. The factory captures this but is
    // called only when a document is made.
    DocumentInteractionTest()
        : controller_(QStringLiteral("Text"), [this] { return makeDocument(); }),
          interaction_(controller_, QStringLiteral("kestro"))
    {
        controller_.setPackageIndexName(kIndex);
        // The panels installed before are kept, to be put back when the fixture ends.
        formerPanels_ = Panels::install(&panels_);
    }
    ~DocumentInteractionTest() override
    {
        for (Document *document : controller_.documents())
            document->close();
        // The deletions run while the controller and the fake panels still exist. Only then are
        // the former panels put back, which must happen before panels_ is destroyed.
        flushDeferredDeletes();
        Panels::install(formerPanels_);
    }

    std::unique_ptr<Document> makeDocument()
    {
        auto document = std::make_unique<TextDocument>();
        // Read when the document is made, so a test has to set the flag before it opens anything.
        document->failWindow = nextFailsWindow_;
        return document;
    }

    // A package on disk holding `text`.
    QString package(const QString &name, const QString &text)
    {
        // Writing under a name used before replaces that package, so tests that loop can set their
        // files back to a known text.
        QString path = dir_.filePath(name);
        FileWrapper::directory({{kIndex, FileWrapper::regularFile(text.toUtf8())}}).writeToPath(path);
        return path;
    }
    static QString textOnDisk(const QString &package)
    {
        // Reads the index straight from the disk and not through a document, so it shows what was
        // really written. The marker tells a file that is not there from an empty one.
        QFile file(package + QStringLiteral("/") + kIndex);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing>");
    }
    TextDocument *open(const QString &path)
    {
        const QList<Document *> opened = interaction_.openDocuments({path});
        // Null after a failed open; the reason is then in panels_.errors.
        return opened.isEmpty() ? nullptr : textOf(opened.first());
    }
    size_t documentCount() const { return controller_.documents().size(); }

    QTemporaryDir dir_;
    FakePanels panels_;
    Panels *formerPanels_ = nullptr;
    bool nextFailsWindow_ = false;
    DocumentController controller_;
    DocumentInteraction interaction_;
};

}  // namespace

TEST_F(DocumentInteractionTest, NewDocumentIsUntitledInAShownWindowWhoseTitleCarriesTheChangedMark)
{
    interaction_.newDocument();
    interaction_.newDocument();
    ASSERT_EQ(documentCount(), 2u);
    Document *first = controller_.documents()[0];
    QWidget *window = windowOf(first);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // "[*]" is Qt's place for the changed mark. The title text stays the same, and
    // isWindowModified() decides whether the mark is shown.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Untitled[*]"));
    EXPECT_EQ(windowOf(controller_.documents()[1])->windowTitle(), QStringLiteral("Untitled 2[*]"));
    EXPECT_FALSE(window->isWindowModified());

    textOf(first)->edit(QStringLiteral("changed"));
    EXPECT_TRUE(window->isWindowModified());
    first->undoManager()->undo();
    EXPECT_FALSE(window->isWindowModified()) << "undone back to where it was clean";
}

TEST_F(DocumentInteractionTest, TitleBindingFollowsOnlyTheLastDocumentBound)
{
    auto *a = textOf(controller_.openUntitledDocument(false));
    auto *b = textOf(controller_.openUntitledDocument(false));
    QWidget window;
    DocumentInteraction::bindWindowTitle(&window, a);
    // Binding again has to cut the connection to the first document, or an edit there would mark a
    // window that shows another one.
    DocumentInteraction::bindWindowTitle(&window, b);
    EXPECT_EQ(window.windowTitle(), b->displayName() + QStringLiteral("[*]"));
    a->edit(QStringLiteral("x"));
    EXPECT_FALSE(window.isWindowModified()) << "the first binding was replaced";
    b->edit(QStringLiteral("y"));
    EXPECT_TRUE(window.isWindowModified());
}

TEST_F(DocumentInteractionTest, OpensPackagesOrTheirIndexFilesSeveralAtOnceEachOnlyOnce)
{
    const QString one = package(QStringLiteral("one.kestro"), QStringLiteral("first"));
    const QString two = package(QStringLiteral("two.kestro"), QStringLiteral("second"));
    // Three paths for two packages: the first is named twice, and the second by the index file
    // inside it.
    panels_.toOpen = {one, two + QStringLiteral("/index.plist"), one};

    interaction_.openDocumentsFromPanel();

    ASSERT_EQ(documentCount(), 2u);
    EXPECT_EQ(textOf(controller_.documents()[0])->text, QStringLiteral("first"));
    // The document's path is the package folder with its links resolved, not the index file it was
    // opened by.
    EXPECT_EQ(controller_.documents()[1]->fileURL(), QDir(two).canonicalPath());
    EXPECT_EQ(windowOf(controller_.documents()[1])->windowTitle(), QStringLiteral("two[*]"));
    EXPECT_TRUE(panels_.errors.isEmpty());

    // Open again: the open document comes to the front, nothing new is made.
    windowOf(controller_.documents()[0])->hide();
    EXPECT_EQ(open(one + QStringLiteral("/index.plist")), controller_.documents()[0]);
    EXPECT_EQ(documentCount(), 2u);
    EXPECT_TRUE(windowOf(controller_.documents()[0])->isVisible());
}

TEST_F(DocumentInteractionTest, AFailedOpenLeavesNoDocumentNoWindowAndReportsOnce)
{
    const QString good = package(QStringLiteral("good.kestro"), QStringLiteral("text"));
    QDir(dir_.path()).mkdir(QStringLiteral("empty.kestro"));
    struct Case {
        const char *name;
        QString path;
        bool windowFails;
        const char *cause;
    };
    // The cases fail at three stages: the package is not there, it is there but cannot be read as
    // a document, and it has been read but its window cannot be built. The cause is a part of the
    // text that both the dialog and the log line must hold.
    const Case cases[] = {
        {"missing package", dir_.filePath(QStringLiteral("missing.kestro")), false, "missing.kestro"},
        {"package without index", dir_.filePath(QStringLiteral("empty.kestro")), false, "holds no index"},
        {"window fails", good, true, "window could not be built"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        panels_.errors.clear();
        nextFailsWindow_ = c.windowFails;
        const int windowsBefore = visibleWindowCount();
        // A new capture for each case, so that one line means one line from this case.
        MessageCapture capture;

        EXPECT_TRUE(interaction_.openDocuments({c.path}).isEmpty());

        // Checked before the deferred deletions run: the failed document must already be off the
        // controller's list when openDocuments returns.
        EXPECT_EQ(documentCount(), 0u);
        EXPECT_EQ(visibleWindowCount(), windowsBefore) << "no half-made window stays";
        ASSERT_EQ(panels_.errors.size(), 1);
        EXPECT_THAT(panels_.errors.first().toStdString(), ::testing::HasSubstr("could not be opened"));
        EXPECT_THAT(panels_.errors.first().toStdString(), ::testing::HasSubstr(c.cause));
        ASSERT_EQ(platformLines(capture).size(), 1);
        EXPECT_FALSE(platformLines(capture).first().contains(QLatin1Char('\n')));
        EXPECT_TRUE(capture.contains(QString::fromUtf8(c.cause)));
        flushDeferredDeletes();
    }
    nextFailsWindow_ = false;
}

TEST_F(DocumentInteractionTest, AnUntitledCopyIsShownSavedElsewhereAndAFailedOneReported)
{
    const QString original = package(QStringLiteral("template.kestro"), QStringLiteral("from the template"));
    TextDocument *copy = textOf(interaction_.openUntitledCopy(original));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->text, QStringLiteral("from the template"));
    // The copy takes over the text but not the path, and so its first save has to ask where to go
    // and cannot write over the template.
    EXPECT_TRUE(copy->fileURL().isEmpty());
    ASSERT_NE(windowOf(copy), nullptr);
    EXPECT_TRUE(windowOf(copy)->isVisible());

    copy->edit(QStringLiteral("changed"));
    panels_.saveLocations.push_back(dir_.filePath(QStringLiteral("mine.kestro")));
    EXPECT_TRUE(interaction_.saveDocument(copy));
    // Exactly the one question from the Save panel; nothing is asked about a file changed on disk.
    EXPECT_EQ(panels_.asked.size(), 1);
    EXPECT_EQ(textOnDisk(dir_.filePath(QStringLiteral("mine.kestro"))), QStringLiteral("changed"));
    EXPECT_EQ(textOnDisk(original), QStringLiteral("from the template"));

    MessageCapture capture;
    EXPECT_EQ(interaction_.openUntitledCopy(dir_.filePath(QStringLiteral("missing.kestro"))), nullptr);
    // The one document left is the copy from above; the failed attempt has added none.
    EXPECT_EQ(documentCount(), 1u);
    ASSERT_EQ(panels_.errors.size(), 1);
    EXPECT_THAT(panels_.errors.first().toStdString(), ::testing::HasSubstr("missing.kestro"));
    EXPECT_EQ(platformLines(capture).size(), 1);
}

TEST_F(DocumentInteractionTest, LaunchOpensTheGoodPathsReportsTheBadOnesAndFallsBackToUntitled)
{
    const QString one = package(QStringLiteral("one.kestro"), QStringLiteral("1"));
    const QString two = package(QStringLiteral("two.kestro"), QStringLiteral("2"));
    const QString bad = dir_.filePath(QStringLiteral("bad.kestro"));

    MessageCapture capture;
    // Of the four paths two open, one fails and one repeats an open document. The repeat adds
    // neither a second entry to the result nor an error.
    const QList<Document *> opened = interaction_.openLaunchDocuments({one, bad, two, one});
    EXPECT_EQ(opened.size(), 2);
    EXPECT_EQ(documentCount(), 2u);
    EXPECT_EQ(panels_.errors.size(), 1);
    EXPECT_EQ(platformLines(capture).size(), 1);
    // The loop below counts from zero, so the documents opened so far have to go first.
    for (Document *document : controller_.documents())
        document->close();
    flushDeferredDeletes();

    // Nothing could be opened, or nothing was named: one untitled document.
    for (const QStringList &paths : {QStringList{bad}, QStringList{}}) {
        SCOPED_TRACE(paths.join(u' ').toStdString());
        const QList<Document *> launched = interaction_.openLaunchDocuments(paths);
        ASSERT_EQ(documentCount(), 1u);
        EXPECT_EQ(launched, (QList<Document *>{controller_.documents()[0]}));
        EXPECT_TRUE(controller_.documents()[0]->fileURL().isEmpty());
        EXPECT_TRUE(windowOf(controller_.documents()[0])->isVisible());
        controller_.documents()[0]->close();
        flushDeferredDeletes();
    }
}

TEST_F(DocumentInteractionTest, SavingAnUntitledDocumentAsksWhereAndAddsTheExtension)
{
    interaction_.newDocument();
    auto *document = textOf(controller_.documents()[0]);
    document->edit(QStringLiteral("lesson text"));

    // Cancelled: nothing written, still untitled and changed.
    EXPECT_FALSE(interaction_.saveDocument(document));
    EXPECT_TRUE(document->fileURL().isEmpty());
    EXPECT_TRUE(document->isDocumentEdited());

    // Given without an extension: "lesson" is written as lesson.kestro, and the title drops the
    // extension again.
    panels_.saveLocations = {dir_.filePath(QStringLiteral("lesson"))};
    EXPECT_TRUE(interaction_.saveDocument(document));
    EXPECT_EQ(panels_.asked, (QStringList{QStringLiteral("save:Untitled.kestro (kestro)"),
                                          QStringLiteral("save:Untitled.kestro (kestro)")}));
    const QString saved = dir_.filePath(QStringLiteral("lesson.kestro"));
    EXPECT_EQ(document->fileURL(), saved);
    EXPECT_EQ(textOnDisk(saved), QStringLiteral("lesson text"));
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_EQ(windowOf(document)->windowTitle(), QStringLiteral("lesson[*]"));
    EXPECT_FALSE(windowOf(document)->isWindowModified());

    // A saved document saves in place without asking.
    document->edit(QStringLiteral("more"));
    panels_.asked.clear();
    EXPECT_TRUE(interaction_.saveDocument(document));
    EXPECT_TRUE(panels_.asked.isEmpty());
    EXPECT_EQ(textOnDisk(saved), QStringLiteral("more"));
}

TEST_F(DocumentInteractionTest, SaveAsAlwaysAsksAndMovesTheDocumentToTheNewPackage)
{
    const QString old = package(QStringLiteral("old.kestro"), QStringLiteral("old text"));
    TextDocument *document = open(old);
    ASSERT_NE(document, nullptr);
    document->edit(QStringLiteral("new text"));
    panels_.saveLocations = {dir_.filePath(QStringLiteral("copy.kestro"))};

    // Sent by its selector, as a menu would do, so this also shows that the document answers the
    // command.
    EXPECT_TRUE(platform::sendAction(QStringLiteral("saveDocumentAs:"), document, nullptr));

    // A saved document suggests its whole path, where an untitled one suggests only a name.
    EXPECT_EQ(panels_.asked, QStringList{QStringLiteral("save:%1 (kestro)").arg(QDir(old).canonicalPath())})
        << "the dialog starts at the document's own package";
    EXPECT_EQ(textOnDisk(old), QStringLiteral("old text"));
    EXPECT_EQ(textOnDisk(dir_.filePath(QStringLiteral("copy.kestro"))), QStringLiteral("new text"));
    EXPECT_EQ(windowOf(document)->windowTitle(), QStringLiteral("copy[*]"));
    EXPECT_FALSE(document->isDocumentEdited());
}

TEST_F(DocumentInteractionTest, AFailedSaveKeepsTheOldPackageAndTheChangedMark)
{
    // One way for a save to fail. The first case is a plain save and asks for no place, so its
    // location stays empty.
    struct Case {
        const char *name;
        bool saveAs;
        bool failWriting;
        QString location;  // for Save As
        std::string cause;
        const char *kept;  // what the message says is on disk
    };
    const Case cases[] = {
        {"save: writing fails", false, true, {}, "disk is full", "The package on disk is unchanged"},
        {"save as: folder missing", true, false, dir_.filePath(QStringLiteral("nowhere/copy.kestro")),
         "The folder “" + dir_.filePath(QStringLiteral("nowhere")).toStdString() + "” does not exist",
         "so nothing was written; the document keeps its changes."},
        {"save as: another open document's package", true, false, dir_.filePath(QStringLiteral("other.kestro")),
         "open in another window", "The package on disk is unchanged"},
    };
    package(QStringLiteral("other.kestro"), QStringLiteral("other"));
    // This package has to be open in the same controller for the third case, which tries to save
    // over it.
    ASSERT_NE(open(dir_.filePath(QStringLiteral("other.kestro"))), nullptr);
    const QString path = package(QStringLiteral("kept.kestro"), QStringLiteral("saved text"));
    TextDocument *document = open(path);
    ASSERT_NE(document, nullptr);
    document->edit(QStringLiteral("unsaved text"));
    const QString fileURL = document->fileURL();

    // All the cases use the same document, one after the other, so each failure must also leave it
    // fit for the next attempt.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        panels_.errors.clear();
        // Set anew each time; left on from the first case, it would make the two Save As cases
        // fail for the wrong reason.
        document->failWriting = c.failWriting;
        if (c.saveAs)
            panels_.saveLocations = {c.location};
        MessageCapture capture;

        EXPECT_FALSE(c.saveAs ? interaction_.saveDocumentAs(document) : interaction_.saveDocument(document));

        // Wherever the save broke off, the same things must hold: both packages keep their text,
        // the document keeps its path and its changes, and the window keeps its mark.
        EXPECT_EQ(textOnDisk(path), QStringLiteral("saved text"));
        EXPECT_EQ(textOnDisk(dir_.filePath(QStringLiteral("other.kestro"))), QStringLiteral("other"));
        EXPECT_EQ(document->fileURL(), fileURL);
        EXPECT_TRUE(document->isDocumentEdited());
        EXPECT_TRUE(windowOf(document)->isWindowModified());
        ASSERT_EQ(panels_.errors.size(), 1);
        EXPECT_THAT(panels_.errors.first().toStdString(), ::testing::HasSubstr("could not be saved"));
        EXPECT_THAT(panels_.errors.first().toStdString(), ::testing::HasSubstr(c.kept));
        EXPECT_THAT(panels_.errors.first().toStdString(), ::testing::HasSubstr(c.cause));
        EXPECT_EQ(platformLines(capture).size(), 1);
    }
}

// Another process saves the open package (a second instance of the program, say): the next Save
// asks before it replaces that version. No keeps the other's package whole and the document
// changed; yes saves. Only a change on disk asks: a package saved by this document, or one whose
// saved version nobody touched, is saved without the question.
TEST_F(DocumentInteractionTest, SavingOverAPackageAnotherProcessChangedAsksFirst)
{
    const QString path = package(QStringLiteral("shared.kestro"), QStringLiteral("opened"));
    TextDocument *document = open(path);
    ASSERT_NE(document, nullptr);
    const QString changed = QStringLiteral("changed:") + document->displayName();
    // The asserts in here return from the lambda and not from the test, and gtest allows them only
    // in a function without a result.
    const auto saveFromAnotherProcess = [&](const char *text) {
        const pid_t other = ::fork();
        ASSERT_GE(other, 0);
        // The child is a copy of the whole test program, so it must never return into the test.
        // _exit() ends it without running exit handlers or flushing output copied from the parent,
        // and an exception becomes exit status 1 for the parent to see.
        if (other == 0) {
            try {
                FileWrapper::directory({{kIndex, FileWrapper::regularFile(text)}}).writeToPath(path);
            } catch (...) {
                ::_exit(1);
            }
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(other, &status, 0), other);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    };

    document->edit(QStringLiteral("mine, first"));
    EXPECT_TRUE(interaction_.saveDocument(document));
    // The second save shows that the first one noted what it had written; otherwise the document
    // would take its own package for somebody else's change.
    document->edit(QStringLiteral("mine, second"));
    EXPECT_TRUE(interaction_.saveDocument(document));
    EXPECT_EQ(panels_.asked, QStringList()) << "no question while nobody else wrote";

    saveFromAnotherProcess("the other's");
    document->edit(QStringLiteral("mine, third"));
    panels_.saveOverChangedAnswer = false;
    // Answering no is a choice and not a failure: the save returns false, but no error is shown.
    EXPECT_FALSE(interaction_.saveDocument(document));
    EXPECT_EQ(panels_.asked, QStringList{changed});
    EXPECT_EQ(textOnDisk(path), QStringLiteral("the other's"));
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_EQ(panels_.errors, QStringList());

    panels_.saveOverChangedAnswer = true;
    // The other's text is still on disk and was never accepted, so the question comes a second
    // time before this save replaces it.
    EXPECT_TRUE(interaction_.saveDocument(document));
    EXPECT_EQ(panels_.asked, (QStringList{changed, changed}));
    EXPECT_EQ(textOnDisk(path), QStringLiteral("mine, third"));
    EXPECT_FALSE(document->isDocumentEdited());

    // A member rewritten in place, the package folder kept, is a change too.
    QFile index(path + QStringLiteral("/") + kIndex);
    // Only the content of the file inside changes here. Looking at the package folder alone would
    // not show it.
    ASSERT_TRUE(index.open(QIODevice::WriteOnly | QIODevice::Truncate));
    index.write("edited in place");
    index.close();
    document->edit(QStringLiteral("mine, fourth"));
    panels_.saveOverChangedAnswer = false;
    EXPECT_FALSE(interaction_.saveDocument(document));
    EXPECT_EQ(panels_.asked.size(), 3);
    EXPECT_EQ(textOnDisk(path), QStringLiteral("edited in place"));
}

// Another process holds the lock on the package's folder (it is saving there) while the document
// is saved: the window keeps handling events while the save waits, a close or a second save that
// comes meanwhile waits for it, and after a few seconds (before the other lets go) the save gives
// up and says once, in one sentence, that another program is saving into the folder and nothing
// was written. The test prints what the window did while it waited.
TEST_F(DocumentInteractionTest, ASaveWaitingForAnotherProgramKeepsTheWindowAnsweringAndSaysOnceNothingWasWritten)
{
    const QString path = package(QStringLiteral("shared.kestro"), QStringLiteral("saved"));
    TextDocument *document = open(path);
    ASSERT_NE(document, nullptr);
    document->edit(QStringLiteral("unsaved"));

    // The other program saving into the folder; it holds on longer than a save waits.
    FolderLockHolder other(dir_.path(), 10);
    // Without the lock the save would simply succeed and the rest of the test would show nothing.
    ASSERT_TRUE(other.holding());

    // What the window does meanwhile: a timer of 10 ms, and a close and a save from it.
    QElapsedTimer clock;
    qint64 last = 0, longestGap = 0;
    int ticks = 0;
    // Both start as true, so the checks below fail if the fifth tick never comes and the two calls
    // are never made.
    bool closedMeanwhile = true, savedMeanwhile = true;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longestGap = std::max(longestGap, now - last);
        last = now;
        // About 50 ms in, while the first save is still on the stack below this call. The close
        // and the second save must both return false and leave the report to the first.
        if (++ticks == 5) {
            closedMeanwhile = interaction_.closeDocument(document);
            savedMeanwhile = interaction_.saveDocument(document);
        }
    });
    clock.start();
    // The test runs no event loop of its own, so ticks can arrive only while the save handles
    // events.
    ticker.start();
    const bool saved = interaction_.saveDocument(document);
    const qint64 waited = clock.elapsed();
    ticker.stop();
    // Let go before the checks, so that a failing assert does not leave the test waiting for the
    // lock.
    other.release();
    std::cout << "While another process held the lock, the save waited " << waited << " ms; the window handled "
              << ticks << " timer events of 10 ms meanwhile, the longest gap between two " << longestGap << " ms.\n";

    EXPECT_FALSE(saved);
    EXPECT_GE(ticks, 5) << "the window handled no events while the save waited";
    EXPECT_FALSE(closedMeanwhile);
    EXPECT_FALSE(savedMeanwhile);
    EXPECT_FALSE(document->isClosed());
    // One report for three attempts: the close and the save made meanwhile show no dialog of their
    // own.
    ASSERT_EQ(panels_.errors.size(), 1) << panels_.errors.join(u'\n').toStdString();
    EXPECT_EQ(panels_.errors.first(),
              QStringLiteral("The document “shared” could not be saved. | Another program is saving into the folder "
                             "“%1”, so nothing was written; the document keeps its changes.")
                  .arg(dir_.path()));
    EXPECT_EQ(textOnDisk(path), QStringLiteral("saved"));
    EXPECT_TRUE(document->isDocumentEdited());
    // Hidden entries are listed too, so a temporary file left behind by the save that gave up
    // would be found.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("shared.kestro")});
}

// Another program changes the package of an open document. When one of its windows becomes active
// the user is told, once for each version on disk, and offered to reload it; Revert to Saved is
// enabled, and reverts an unchanged document without asking, as there is nothing to lose.
TEST_F(DocumentInteractionTest, AChangeOnDiskIsToldWhenTheWindowBecomesActiveWithTheOfferToReload)
{
    const QString path = package(QStringLiteral("shared.kestro"), QStringLiteral("opened"));
    TextDocument *document = open(path);
    ASSERT_NE(document, nullptr);
    // The extension installed on the document answers its commands and also says whether each one
    // is enabled at the moment.
    auto *validator = dynamic_cast<platform::ActionValidator *>(platform::actionExtension(document));
    ASSERT_NE(validator, nullptr);
    const QString revert = QStringLiteral("revertDocumentToSaved:");
    QWidget other;
    other.show();
    // Writes straight to the disk without telling the document, which has to find the change for
    // itself.
    const auto changeOnDisk = [&](const char *text) {
        FileWrapper::directory({{kIndex, FileWrapper::regularFile(text)}}).writeToPath(path);
    };
    // The document's window becomes active (after another one was).
    const auto activate = [&] {
        // The other window goes first, because activating a window that is already active changes
        // nothing. The repeated rounds afterwards also handle events that are posted while earlier
        // ones are being handled.
        other.activateWindow();
        QCoreApplication::processEvents();
        windowOf(document)->activateWindow();
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
    };

    // Unchanged in memory and on disk, so there is nothing to revert to. Once the package differs,
    // the command is enabled without any edit.
    EXPECT_FALSE(validator->validateAction(revert));
    changeOnDisk("theirs");
    EXPECT_TRUE(validator->validateAction(revert));
    activate();
    EXPECT_EQ(panels_.asked, QStringList{QStringLiteral("reload:shared")});
    EXPECT_EQ(document->text, QStringLiteral("theirs"));
    EXPECT_FALSE(document->isDocumentEdited());
    // After the reload the document knows the version on disk, so the command is off again and the
    // next activation asks nothing.
    EXPECT_FALSE(validator->validateAction(revert));
    activate();
    EXPECT_EQ(panels_.asked.size(), 1) << "nothing more to tell";

    panels_.asked.clear();
    panels_.reloadAnswer = false;
    changeOnDisk("theirs again");
    // Activated twice with the offer declined: the declined version is remembered, so the second
    // time stays quiet. Revert remains enabled, as the text still differs from the disk.
    activate();
    activate();
    EXPECT_EQ(panels_.asked, QStringList{QStringLiteral("reload:shared")}) << "told once of one version";
    EXPECT_EQ(document->text, QStringLiteral("theirs"));
    EXPECT_TRUE(validator->validateAction(revert));
    EXPECT_TRUE(interaction_.revertDocument(document));
    EXPECT_EQ(document->text, QStringLiteral("theirs again"));
    EXPECT_EQ(panels_.asked.size(), 1) << "an unchanged document reverts without asking";

    panels_.asked.clear();
    document->edit(QStringLiteral("mine"));
    changeOnDisk("theirs, third");
    // A third version brings a new question, this time with the note that the document has
    // changes. The answer is still no, so the user's own text stays.
    activate();
    EXPECT_EQ(panels_.asked, QStringList{QStringLiteral("reload:shared (edited)")});
    EXPECT_EQ(document->text, QStringLiteral("mine"));
}

TEST_F(DocumentInteractionTest, RevertAsksFirstAndOnlyForASavedChangedDocument)
{
    const QString path = package(QStringLiteral("r.kestro"), QStringLiteral("saved"));
    TextDocument *document = open(path);
    ASSERT_NE(document, nullptr);
    auto *validator = dynamic_cast<platform::ActionValidator *>(platform::actionExtension(document));
    ASSERT_NE(validator, nullptr);
    const QString revert = QStringLiteral("revertDocumentToSaved:");

    EXPECT_FALSE(validator->validateAction(revert)) << "unchanged";
    // With nothing to go back to, the command returns false without a question and without an
    // error.
    EXPECT_FALSE(interaction_.revertDocument(document));
    EXPECT_TRUE(panels_.asked.isEmpty());

    document->edit(QStringLiteral("changed"));
    EXPECT_TRUE(validator->validateAction(revert));
    // The user declines: a question is recorded, but the text stays.
    panels_.revertAnswer = false;
    EXPECT_FALSE(interaction_.revertDocument(document));
    EXPECT_EQ(document->text, QStringLiteral("changed"));

    panels_.revertAnswer = true;
    EXPECT_TRUE(interaction_.revertDocument(document));
    EXPECT_EQ(panels_.asked, (QStringList{QStringLiteral("revert:r"), QStringLiteral("revert:r")}));
    EXPECT_EQ(document->text, QStringLiteral("saved"));
    EXPECT_FALSE(document->isDocumentEdited());

    // The package went away: the document stays as it was, and the failure is reported once.
    document->edit(QStringLiteral("changed again"));
    // The folder is gone while the document still has its path and its changes, so the command
    // goes ahead and fails only when it reads.
    QDir(path).removeRecursively();
    MessageCapture capture;
    EXPECT_FALSE(interaction_.revertDocument(document));
    // Reading has to succeed before the text in memory is given up, or a lost package would take
    // the unsaved text with it.
    EXPECT_EQ(document->text, QStringLiteral("changed again"));
    EXPECT_TRUE(document->isDocumentEdited());
    ASSERT_EQ(panels_.errors.size(), 1);
    EXPECT_THAT(panels_.errors.first().toStdString(), ::testing::HasSubstr("could not be reverted"));
    EXPECT_EQ(platformLines(capture).size(), 1);

    interaction_.newDocument();
    // A new document has no package, so there is no saved state to return to.
    EXPECT_FALSE(dynamic_cast<platform::ActionValidator *>(platform::actionExtension(controller_.documents().back()))
                     ->validateAction(revert))
        << "untitled";
}

TEST_F(DocumentInteractionTest, ClosePromptTable)
{
    struct Case {
        const char *name;
        bool edited;
        bool untitled;
        // The value to put in the queue. Without one the queue stays empty, and the test checks
        // that no prompt came.
        std::optional<Choice> choice;  // none: no prompt expected
        bool saveFails;                // writing fails, or (untitled) the Save panel is cancelled
        bool closes;
        const char *onDisk;
    };
    // The document closes when it has no changes, when they are given up, or when they have really
    // been saved. A save that fails or whose panel is cancelled counts like Cancel, so no text is
    // lost through the prompt.
    const Case cases[] = {
        {"unchanged closes without asking", false, false, std::nullopt, false, true, "saved"},
        {"Save saves, then closes", true, false, Choice::Save, false, true, "changed"},
        {"Save failing keeps it open", true, false, Choice::Save, true, false, "saved"},
        {"Don't Save closes without saving", true, false, Choice::DontSave, false, true, "saved"},
        {"Cancel keeps it open", true, false, Choice::Cancel, false, false, "saved"},
        {"Save of an untitled one, panel cancelled", true, true, Choice::Save, true, false, "<missing>"},
        {"Save of an untitled one asks where", true, true, Choice::Save, false, true, "changed"},
    };
    int number = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        panels_.asked.clear();
        panels_.errors.clear();
        // The number gives each case a package of its own, so a file from an earlier case cannot
        // pass for the result of this one.
        const QString path = dir_.filePath(QStringLiteral("c%1.kestro").arg(++number));
        TextDocument *document;
        if (c.untitled) {
            interaction_.newDocument();
            document = textOf(controller_.documents().back());
            // Without a queued location the Save panel is cancelled, which is how saving fails for
            // an untitled document.
            if (!c.saveFails)
                panels_.saveLocations = {path};
        } else {
            document = open(package(QFileInfo(path).fileName(), QStringLiteral("saved")));
            document->failWriting = c.saveFails;
        }
        ASSERT_NE(document, nullptr);
        if (c.edited)
            document->edit(QStringLiteral("changed"));
        if (c.choice)
            panels_.choices = {*c.choice};
        MessageCapture capture;

        EXPECT_EQ(interaction_.closeDocument(document), c.closes);

        const qsizetype prompts = panels_.asked.filter(QStringLiteral("close:")).size();
        EXPECT_EQ(prompts, c.choice ? 1 : 0);
        EXPECT_EQ(document->isClosed(), c.closes);
        EXPECT_EQ(textOnDisk(path), QString::fromUtf8(c.onDisk));
        // Cancelling the panel is the user's decision and shows no error; one is expected only
        // where writing itself failed.
        EXPECT_EQ(panels_.errors.size(), c.saveFails && !c.untitled ? 1 : 0);
        if (!c.closes) {
            EXPECT_TRUE(document->isDocumentEdited());
            EXPECT_TRUE(windowOf(document)->isVisible());
            // Closed directly, past the prompt, so that the next case starts without documents.
            document->close();
        }
        flushDeferredDeletes();
        EXPECT_EQ(documentCount(), 0u);
    }
}

TEST_F(DocumentInteractionTest, QuitAsksForEachChangedDocumentAndStopsAtCancelOrAFailedSave)
{
    struct Case {
        const char *name;
        std::deque<Choice> choices;
        bool secondFailsToSave;
        bool quits;
        int prompts;
    };
    // The answers are used in the order of the documents, first for "a" and then for "b"; "u" has
    // no changes and takes none. In the first case "a" is answered with Don't Save and "b" with
    // Cancel: two prompts, and the program goes on.
    const Case cases[] = {
        {"Cancel on the second stops the quit", {Choice::DontSave, Choice::Cancel}, false, false, 2},
        {"Cancel on the first asks no more", {Choice::Cancel}, false, false, 1},
        {"a failed save stops the quit", {Choice::DontSave, Choice::Save}, true, false, 2},
        {"Save and Don't Save quit", {Choice::Save, Choice::DontSave}, false, true, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        panels_.asked.clear();
        panels_.errors.clear();
        // Written again for every case, so that each one starts from the same three texts.
        TextDocument *a = open(package(QStringLiteral("a.kestro"), QStringLiteral("a")));
        TextDocument *unchanged = open(package(QStringLiteral("u.kestro"), QStringLiteral("u")));
        TextDocument *b = open(package(QStringLiteral("b.kestro"), QStringLiteral("b")));
        ASSERT_TRUE(a && unchanged && b);
        a->edit(QStringLiteral("a2"));
        b->edit(QStringLiteral("b2"));
        b->failWriting = c.secondFailsToSave;
        panels_.choices = c.choices;
        MessageCapture capture;

        // True means that the command was answered, not that the program quits: it is expected for
        // the stopped quits as well.
        EXPECT_EQ(platform::sendAction(QStringLiteral("terminate:"), qApp, nullptr), true);

        EXPECT_EQ(panels_.asked.size(), c.prompts);
        EXPECT_EQ(panels_.errors.size(), c.secondFailsToSave ? 1 : 0);
        EXPECT_EQ(documentCount(), c.quits ? 0u : 3u);
        if (c.quits) {
            // The order of the prompts is checked too, and that "u" was not asked about.
            EXPECT_EQ(panels_.asked, (QStringList{QStringLiteral("close:a"), QStringLiteral("close:b")}));
            EXPECT_EQ(textOnDisk(dir_.filePath(QStringLiteral("a.kestro"))), QStringLiteral("a2"));
            EXPECT_EQ(textOnDisk(dir_.filePath(QStringLiteral("b.kestro"))), QStringLiteral("b"));
        } else {
            // Also "a", whose changes were to be given up, is still open: no document may close
            // before the last question has been answered.
            EXPECT_FALSE(a->isClosed() || b->isClosed() || unchanged->isClosed());
        }
        for (Document *document : controller_.documents())
            document->close();
        flushDeferredDeletes();
    }
}

TEST_F(DocumentInteractionTest, TheCommandsAnswerOnTheApplicationAndTheDocument)
{
    EXPECT_TRUE(platform::sendAction(QStringLiteral("newDocument:"), qApp, nullptr));
    ASSERT_EQ(documentCount(), 1u);
    EXPECT_TRUE(platform::sendAction(QStringLiteral("orderFrontStandardAboutPanel:"), qApp, nullptr));
    EXPECT_EQ(panels_.asked, QStringList{QStringLiteral("about")});
    // respondsToAction() only asks whether there is an answer, so terminate: and openDocument: can
    // be tested without being carried out.
    for (const char *selector : {"newDocument:", "openDocument:", "terminate:", "orderFrontStandardAboutPanel:"})
        EXPECT_TRUE(platform::respondsToAction(qApp, QString::fromLatin1(selector))) << selector;

    // Undo and Redo reach the document's history along its window's chain, validated by it.
    auto *document = textOf(controller_.documents()[0]);
    QWidget *window = windowOf(document);
    for (const char *selector : {"saveDocument:", "saveDocumentAs:", "revertDocumentToSaved:", "undo:", "redo:"})
        EXPECT_TRUE(platform::respondsToAction(document, QString::fromLatin1(selector))) << selector;
    // Asked from the window, which does not undo anything itself: the question goes on through its
    // controller to the document. With no edit yet there is nothing to undo.
    EXPECT_FALSE(platform::canPerformAction(QStringLiteral("undo:"), window));
    document->edit(QStringLiteral("typed"));
    EXPECT_TRUE(platform::canPerformAction(QStringLiteral("undo:"), window));
    EXPECT_FALSE(platform::canPerformAction(QStringLiteral("redo:"), window));
    // One undo empties the text again and makes redo available; the redo after it brings "typed"
    // back.
    EXPECT_TRUE(platform::sendActionAlongChain(QStringLiteral("undo:"), nullptr, window));
    EXPECT_EQ(document->text, QString());
    EXPECT_TRUE(platform::canPerformAction(QStringLiteral("redo:"), window));
    EXPECT_TRUE(platform::sendActionAlongChain(QStringLiteral("redo:"), nullptr, window));
    EXPECT_EQ(document->text, QStringLiteral("typed"));
}

TEST_F(DocumentInteractionTest, OtherCommandsFailuresAreShownInOneDialogAndOneLine)
{
    MessageCapture capture;
    // The exception stops at run(), which returns false and reports it under the name of the
    // command. The message has two lines, to show that the log still gets a single one.
    EXPECT_FALSE(platform::EventBoundary::run(QStringLiteral("Remove all gaps"),
                                              [] { throw std::runtime_error("no text\nat all"); }));
    ASSERT_EQ(panels_.errors.size(), 1);
    EXPECT_THAT(panels_.errors.first().toStdString(), ::testing::HasSubstr("Remove all gaps"));
    EXPECT_THAT(panels_.errors.first().toStdString(), ::testing::HasSubstr("no text"));
    ASSERT_EQ(platformLines(capture).size(), 1);
    EXPECT_FALSE(platformLines(capture).first().contains(QLatin1Char('\n')));
}

// Works without the fixture, because here the interaction has to end while the panels and the
// controller live on.
TEST(DocumentInteractionLifetime, HandsTheFormerFailureReporterBack)
{
    FakePanels panels;
    Panels *former = Panels::install(&panels);
    DocumentController controller(QStringLiteral("Text"), [] { return std::make_unique<TextDocument>(); });
    {
        // Destroyed at the end of this block. By then it must have taken its failure reporter
        // away, or the next failure would go to an object that no longer exists.
        DocumentInteraction interaction(controller, QStringLiteral("kestro"));
    }
    MessageCapture capture;
    platform::EventBoundary::run(QStringLiteral("Bold"), [] { throw std::runtime_error("boom"); });
    EXPECT_TRUE(panels.errors.isEmpty()) << "no dialog once the interaction is gone";
    // The failure is still logged, so nothing is lost without the dialog.
    EXPECT_EQ(platformLines(capture).size(), 1);
    // The fake panels are a local object and must not stay installed after the test.
    Panels::install(former);
}

TEST(ApplicationArguments, DocumentPathsAreTheArgumentsThatAreNotOptions)
{
    // Relative names are expected as full paths below this folder.
    const QString cwd = QDir::currentPath();
    struct Case {
        QStringList arguments;
        QStringList paths;
    };
    // The first argument is the program's name and gives no path. "--verbose" is dropped as an
    // option, but after "--" even a name with a dash in front is a document. File URLs are
    // decoded, so "%20" becomes a blank and "%C3%BC" one letter, and "/a/./b/../c.kestro" is
    // shortened to "/a/c.kestro".
    const Case cases[] = {
        {{"kestro"}, {}},
        {{"kestro", "/a/one.kestro", "two.kestro"}, {"/a/one.kestro", cwd + "/two.kestro"}},
        {{"kestro", "--verbose", "/a/x.kestro"}, {"/a/x.kestro"}},
        {{"kestro", "--", "-dash.kestro"}, {cwd + "/-dash.kestro"}},
        {{"kestro", "file:///a/b%20c.kestro"}, {"/a/b c.kestro"}},
        {{"kestro", "file:///a/%C3%BC.kestro", "/a/./b/../c.kestro"}, {"/a/\u00FC.kestro", "/a/c.kestro"}},
        // Names whose bytes are not UTF-8 keep them, given as they are or escaped in a URL.
        {{"kestro", platform::decodeFileName("/a/ok\xFF.kestro"), "file:///a/ok%FF.kestro"},
         {platform::decodeFileName("/a/ok\xFF.kestro"), platform::decodeFileName("/a/ok\xFF.kestro")}},
        {{"kestro", platform::decodeFileName("ok\xFF.kestro")},
         {platform::decodeFileName(QFile::encodeName(cwd) + "/ok\xFF.kestro")}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(platform::Application::documentPathsFrom(c.arguments), c.paths)
            << c.arguments.join(u' ').toStdString();

    // Built as main() receives them, as writable arrays of bytes. The byte FF never occurs in
    // UTF-8, so an ordinary conversion to text would lose it.
    char program[] = "kestro", name[] = "/a/ok\xFF.kestro";
    char *argv[] = {program, name};
    // Decoded and encoded again, the name must have the same bytes, or the file could not be found
    // on disk. value(1) gives an empty string if the argument is missing, so the check then fails
    // without a crash.
    EXPECT_EQ(platform::encodeFileName(platform::Application::decodedArguments(2, argv).value(1)), QByteArray(name));
}
