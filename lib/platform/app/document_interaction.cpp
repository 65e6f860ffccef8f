/*
 * Carries out the user's document commands by calling the document controller and the documents,
 * asks first where work could be lost, and turns exceptions into one dialog and one log line.
 * Commands arrive as selectors at a responder on the application object or on a document, which
 * passes them to DocumentInteraction. Dialogs go through Panels::current(), so the same paths run
 * with real or installed panels. The set of documents being saved is shared state: saving,
 * reverting, reloading and closing consult it, because the event loop can run in the middle of a
 * save.
 */
#include "document_interaction.hpp"

#include "platform/app/action_dispatch.hpp"
#include "platform/app/event_boundary.hpp"
#include "platform/app/qt_panels.hpp"
#include "platform/app/responder_chain.hpp"
#include "platform/foundation/atomic_package_writer.hpp"
#include "platform/foundation/bundle.hpp"
#include "platform/foundation/document.hpp"
#include "platform/foundation/document_controller.hpp"
#include "platform/foundation/document_window_controller.hpp"
#include "platform/foundation/file_wrapper.hpp"
#include "platform/foundation/logging.hpp"
#include "platform/foundation/undo_manager.hpp"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <stdexcept>

namespace platform {

namespace {

// The keys are whole sentences, some with typographic quotes, hence the UTF-8 decoding. Callers
// fill in %1 after the lookup, so a translation may place it elsewhere in the sentence.
QString localized(const char *key)
{
    return Bundle::main().localizedString(QString::fromUtf8(key));
}

QString messageOf(const std::exception &error)
{
    return QString::fromLocal8Bit(error.what());
}

// A cause as the start of a sentence.
QString sentenceStart(QString text)
{
    // An empty string has no first character to write to.
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

// How a save waits its turn to write into a folder: the event loop runs, so the windows paint and
// answer the window system and the accessibility bus; input waits until the save is over (a key
// typed meanwhile is not lost: it arrives then).
void waitAnswering(int milliseconds)
{
    // Timers and window activations still run inside this loop and can call back into
    // DocumentInteraction while a save is on the stack; the isSaving() checks exist for those
    // calls.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// One line for the log: the dialog's texts without their line breaks.
QString oneLine(QString text)
{
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // simplified() also trims the ends and folds runs of spaces, so "a\n\n b" is logged as "a b".
    return text.simplified();
}

// The panels installed by a test, or null for the real dialogs.
Panels *&installedPanels()
{
    // Returned as a reference to the pointer, so that install() can assign through it.
    static Panels *panels = nullptr;
    return panels;
}

// The application's commands, answered on the application object.
class ApplicationResponder : public QObject, public ActionResponder {
public:
    ApplicationResponder(DocumentInteraction &interaction, QObject *parent) : QObject(parent), interaction_(interaction)
    {
    }

    // This list and the chain in performAction have to name the same selectors: one added here
    // alone would be claimed and then refused.
    bool answersAction(const QString &selector) const override
    {
        return selector == QLatin1String("newDocument:") || selector == QLatin1String("openDocument:") ||
               selector == QLatin1String("terminate:") || selector == QLatin1String("orderFrontStandardAboutPanel:");
    }

    bool performAction(const QString &selector, QObject *) override
    {
        if (selector == QLatin1String("newDocument:"))
            interaction_.newDocument();
        else if (selector == QLatin1String("openDocument:"))
            interaction_.openDocumentsFromPanel();
        else if (selector == QLatin1String("terminate:"))
            interaction_.terminate();
        else if (selector == QLatin1String("orderFrontStandardAboutPanel:"))
            Panels::current().showAbout(QApplication::activeWindow());
        else
            return false;
        // True means the selector was known, not that the command succeeded: a quit the user
        // cancelled also ends here.
        return true;
    }

private:
    DocumentInteraction &interaction_;
};

// The document's commands, answered on each document.
class DocumentResponder : public QObject, public ActionResponder, public ActionValidator {
public:
    // The document is the parent, so the responder is deleted with it and document_ needs no
    // guard.
    DocumentResponder(DocumentInteraction &interaction, Document *document)
        : QObject(document), interaction_(interaction), document_(document)
    {
    }

    bool answersAction(const QString &selector) const override
    {
        return selector == QLatin1String("saveDocument:") || selector == QLatin1String("saveDocumentAs:") ||
               selector == QLatin1String("revertDocumentToSaved:") || selector == QLatin1String("undo:") ||
               selector == QLatin1String("redo:");
    }

    bool performAction(const QString &selector, QObject *) override
    {
        if (selector == QLatin1String("saveDocument:"))
            interaction_.saveDocument(document_);
        else if (selector == QLatin1String("saveDocumentAs:"))
            interaction_.saveDocumentAs(document_);
        else if (selector == QLatin1String("revertDocumentToSaved:"))
            interaction_.revertDocument(document_);
        else if (selector == QLatin1String("undo:"))
            document_->undoManager()->undo();
        else if (selector == QLatin1String("redo:"))
            document_->undoManager()->redo();
        else
            return false;
        return true;
    }

    bool validateAction(const QString &selector) const override
    {
        // The same condition as hasOtherVersion(), which revertDocument() checks again; change
        // both together, or the menu item is enabled for a command that does nothing.
        if (selector == QLatin1String("revertDocumentToSaved:"))
            return !document_->fileURL().isEmpty() && (document_->isDocumentEdited() || document_->fileChangedOnDisk());
        if (selector == QLatin1String("undo:"))
            return document_->undoManager()->canUndo();
        if (selector == QLatin1String("redo:"))
            return document_->undoManager()->canRedo();
        // Save and Save As stay enabled for an unedited document too.
        return true;
    }

private:
    // The responder belongs to the document, not to the interaction, so the interaction has to
    // outlive any command sent to the document.
    DocumentInteraction &interaction_;
    Document *document_;  // the parent
};

// Keeps a window's title on its document; a child of the window, so it goes with it, and a
// second binding replaces the first.
constexpr const char *kTitleNoteProperty = "_platform_title_note";

class TitleBinding : public QObject {
public:
    TitleBinding(QWidget *window, Document *document) : QObject(window), window_(window), document_(document)
    {
        // bindWindowTitle() and setWindowTitleNote() find the binding by this name; it must be the
        // same in all three places.
        setObjectName(QStringLiteral("_platform_title_binding"));
        // With the binding as context object, both connections end when it is deleted, so a
        // replaced binding no longer touches the window.
        connect(document, &Document::documentEditedChanged, this,
                [this](bool edited) { window_->setWindowModified(edited); });
        connect(document, &Document::fileURLChanged, this, [this] { updateTitle(); });
        // The signals tell only of later changes, so the present state is set by hand. The title
        // goes first because Qt expects the "[*]" placeholder to be there when a window is marked
        // as modified.
        updateTitle();
        window_->setWindowModified(document->isDocumentEdited());
    }

    void updateTitle()
    {
        // The window can outlive its document; the title then stays as it last was.
        if (!document_)
            return;
        const QString note = window_->property(kTitleNoteProperty).toString();
        // Qt shows "[*]" as the changed mark or as nothing, depending on the window's modified
        // state. The name "Notes" with the note "draft" gives "Notes[*] — draft", without a note
        // "Notes[*]".
        window_->setWindowTitle(document_->displayName() + QStringLiteral("[*]") +
                                (note.isEmpty() ? QString() : QStringLiteral(" — ") + note));
    }

private:
    // A plain pointer is enough, since the window is the parent.
    QWidget *window_;
    QPointer<Document> document_;
};

}  // namespace

Panels &Panels::current()
{
    if (Panels *panels = installedPanels())
        return *panels;
    // Made on the first call that finds no installed panels, so a run with its own panels in place
    // from the start constructs no real ones.
    static QtPanels real;
    return real;
}

Panels *Panels::install(Panels *panels)
{
    // A caller can restore the earlier state by passing the result back, also when it is null,
    // which stands for the real dialogs.
    Panels *former = installedPanels();
    installedPanels() = panels;
    return former;
}

QString Panels::withExtension(const QString &path, const QString &extension)
{
    // The dot is part of the comparison: with the extension "kestro", "mykestro" does not count as
    // having it and becomes "mykestro.kestro".
    const QString suffix = QLatin1Char('.') + extension;
    return path.endsWith(suffix, Qt::CaseInsensitive) ? path : path + suffix;
}

struct DocumentInteraction::Private {
    DocumentController &controller;
    QString extension;
    // This and the turn wait are process-wide settings found at construction, kept to be put back
    // by the destructor.
    EventBoundary::Reporter formerReporter;
    AtomicPackageWriter::TurnWait formerTurnWait;
    // The pointers serve as identities only and are not dereferenced through the set. SavingMark
    // is what adds and removes them.
    QSet<const Document *> saving;

    // What failed, why, and what was kept: one dialog and one line.
    void report(QWidget *parent, const QString &what, const QString &cause, const QString &kept) const
    {
        // An empty `kept` leaves the cause alone, without a trailing line break.
        const QString details = kept.isEmpty() ? cause : cause + QLatin1Char('\n') + kept;
        // Logged before the dialog is asked for, so the line is there even while a dialog waits
        // for its answer.
        qCWarning(platformLog, "%s", qUtf8Printable(oneLine(what + QLatin1Char(' ') + details)));
        Panels::current().showError(parent, what, details);
    }

    // A save that failed: why, and what is on disk and in the document now, each said once.
    void reportSaveFailure(QWidget *parent, const Document *document, const std::exception &error) const
    {
        const QString what = localized("The document “%1” could not be saved.").arg(document->displayName());
        const QString kept = localized("The package on disk is unchanged, and the document keeps its changes.");
        // Only a WriteError tells how far the write got; anything else is reported with its
        // message as it stands.
        const auto *writeError = dynamic_cast<const WriteError *>(&error);
        if (!writeError) {
            report(parent, what, messageOf(error), kept);
            return;
        }
        const QString cause = sentenceStart(writeError->cause());
        // Cause and outcome become one sentence here: "the disk is full" gives "The disk is full,
        // so nothing was written; the document keeps its changes." That already says what was
        // kept, so the last argument is empty.
        if (writeError->outcome() == WriteError::Outcome::NothingWritten)
            report(parent, what, localized("%1, so nothing was written; the document keeps its changes.").arg(cause),
                   {});
        else
            report(parent, what, cause + QLatin1Char('.'), kept);
    }
};

namespace {

// Marks a document as being saved for as long as the save runs.
class SavingMark {
public:
    // The set does not count, so two marks for one document must not overlap: the inner one's end
    // would clear the outer one's. Callers therefore check isSaving() before making a mark.
    SavingMark(QSet<const Document *> &saving, const Document *document) : saving_(saving), document_(document)
    {
        saving_.insert(document_);
    }
    // Runs on every way out of the scope, a return from a catch block included, so a failed save
    // does not leave the document locked.
    ~SavingMark() { saving_.remove(document_); }
    // A copy would remove the document from the set when it dies, while the save still runs.
    SavingMark(const SavingMark &) = delete;
    SavingMark &operator=(const SavingMark &) = delete;

private:
    QSet<const Document *> &saving_;
    const Document *document_;
};

// The document a top-level window shows (window → controller → document), or null.
Document *documentShownIn(QWindow *window)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        // A widget without a native window has a null handle; callers pass a non-null window, so
        // such widgets never match.
        if (widget->windowHandle() != window)
            continue;
        QObject *next = nextResponder(widget);
        // The chain may lead from the window straight to the document or through one object
        // between them, usually its controller. Both forms are accepted, as in windowsOf().
        if (auto *document = qobject_cast<Document *>(next))
            return document;
        return next ? qobject_cast<Document *>(nextResponder(next)) : nullptr;
    }
    return nullptr;
}

}  // namespace

DocumentInteraction::DocumentInteraction(DocumentController &controller, const QString &extension, QObject *parent)
    : QObject(parent), d(new Private{controller, extension, {}, {}, {}})
{
    QtPanels::setPackageExtension(extension);
    // Without an application object there is nothing to attach the application's commands to; the
    // documents' commands work all the same. The responder is a child of the interaction and goes
    // with it.
    if (QCoreApplication *app = QCoreApplication::instance())
        installActionExtension(app, new ApplicationResponder(*this, this));
    const auto adopt = [this](Document *document) {
        installActionExtension(document, new DocumentResponder(*this, document));
    };
    // Documents already open get their responder here, later ones through the signal, so that each
    // answers the document commands.
    for (Document *document : controller.documents())
        adopt(document);
    connect(&controller, &DocumentController::documentAdded, this, adopt);

    // Failures of every other command (menu actions, controls) reach the user in the same dialog.
    d->formerReporter = EventBoundary::setReporter([](const QString &action, const QString &message) {
        // The reporter captures nothing, so it does not depend on this object's lifetime.
        const QString what = localized("The command “%1” could not be completed.").arg(action);
        qCWarning(platformLog, "%s", qUtf8Printable(oneLine(what + QLatin1Char(' ') + message)));
        Panels::current().showError(QApplication::activeWindow(), what, message);
    });

    // From here on, a package write that has to wait runs waitAnswering(), which makes it possible
    // for commands to arrive during a save.
    d->formerTurnWait = AtomicPackageWriter::setTurnWait(waitAnswering);
    // A window coming to the front tells of a change another program made to its package. The
    // offer comes after the activation is through, not inside it.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::focusWindowChanged, this, [this](QWindow *window) {
            // The window is null when focus leaves the application; windows that show no document
            // are passed over as well.
            if (Document *document = window ? documentShownIn(window) : nullptr)
                QTimer::singleShot(0, this, [this, shown = QPointer<Document>(document)] {
                    // The document can be deleted before the timer fires; the QPointer is null
                    // then.
                    if (shown)
                        offerToReload(shown);
                });
        });
}

DocumentInteraction::~DocumentInteraction()
{
    // Both settings go back to what the constructor found, so where several interactions exist
    // they have to be destroyed in the reverse order of their making.
    AtomicPackageWriter::setTurnWait(d->formerTurnWait);
    EventBoundary::setReporter(d->formerReporter);
}

DocumentController &DocumentInteraction::controller() const
{
    return d->controller;
}

namespace {

QWidget *windowFor(const Document *document)
{
    const QList<QWidget *> windows = document ? DocumentInteraction::windowsOf(document) : QList<QWidget *>{};
    // A document without windows borrows the active window as the dialog's parent, which may
    // itself be null.
    return windows.isEmpty() ? QApplication::activeWindow() : windows.first();
}

// Makes and shows the windows of a document that has just joined the controller; when that
// fails, the document leaves again with whatever window it had begun to make.
void display(Document *document)
{
    try {
        document->makeWindowControllers();
        document->showWindows();
    } catch (...) {
        // Listed before close(), because windows are found through their responder chain to the
        // document, and that link may not survive the closing.
        const QList<QWidget *> windows = DocumentInteraction::windowsOf(document);
        document->close();
        for (QWidget *window : windows)
            window->hide();
        // Passed on so that the calling command reports it; nothing is shown to the user here.
        throw;
    }
}

void bringToFront(Document *document)
{
    document->showWindows();
    // Showing alone would leave an already visible window behind others: raise() changes the
    // stacking and activateWindow() asks for the keyboard focus.
    for (QWidget *window : DocumentInteraction::windowsOf(document)) {
        window->show();
        window->raise();
        window->activateWindow();
    }
}

}  // namespace

QList<QWidget *> DocumentInteraction::windowsOf(const Document *document)
{
    QList<QWidget *> windows;
    if (!document)
        return windows;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        QObject *next = nextResponder(window);
        // The document is only compared, not dereferenced. The second step covers a window whose
        // next responder is a controller.
        if (next == document || (next && nextResponder(next) == document))
            windows.append(window);
    }
    return windows;
}

void DocumentInteraction::newDocument()
{
    try {
        // The windows are made by display(), so a failure there also takes the new document out of
        // the controller before it is reported.
        display(d->controller.openUntitledDocument(false));
    } catch (const std::exception &error) {
        d->report(QApplication::activeWindow(), localized("A new document could not be made."), messageOf(error),
                  localized("No window was opened for it."));
    }
}

QList<Document *> DocumentInteraction::openDocuments(const QStringList &paths)
{
    QList<Document *> opened;
    for (const QString &path : paths) {
        // The try block sits inside the loop, so one path that fails is reported and the rest are
        // still opened.
        try {
            Document *document = d->controller.documentForURL(path);
            if (document) {
                bringToFront(document);
            } else {
                document = d->controller.openDocument(path, false);
                display(document);
            }
            // A path given twice finds its document open the second time: for a, b, a the result
            // is a, b, with a brought to the front last.
            if (!opened.contains(document))
                opened.append(document);
        } catch (const std::exception &error) {
            const QString name = QFileInfo(d->controller.packagePath(path)).fileName();
            d->report(QApplication::activeWindow(), localized("The document “%1” could not be opened.").arg(name),
                      messageOf(error), localized("No window was opened for it."));
        }
    }
    return opened;
}

QList<Document *> DocumentInteraction::openLaunchDocuments(const QStringList &paths)
{
    QList<Document *> opened = openDocuments(paths);
    // Tests what was opened, not what was given, so a launch whose paths all failed also ends with
    // an untitled document.
    if (opened.isEmpty()) {
        newDocument();
        // newDocument() returns nothing, so its document is taken from the end of the controller's
        // list; this relies on new documents being appended there. With no document at all, the
        // result stays empty.
        const std::vector<Document *> documents = d->controller.documents();
        if (!documents.empty())
            opened.append(documents.back());
    }
    return opened;
}

Document *DocumentInteraction::openUntitledCopy(const QString &path)
{
    try {
        Document *document = d->controller.openUntitledCopy(path, false);
        display(document);
        return document;
    } catch (const std::exception &error) {
        const QString name = QFileInfo(d->controller.packagePath(path)).fileName();
        d->report(QApplication::activeWindow(), localized("No new document could be made from “%1”.").arg(name),
                  messageOf(error), localized("No window was opened for it."));
        return nullptr;
    }
}

void DocumentInteraction::openDocumentsFromPanel()
{
    const QStringList paths = Panels::current().chooseDocumentsToOpen(QApplication::activeWindow());
    if (!paths.isEmpty())
        openDocuments(paths);
}

bool DocumentInteraction::isSaving(const Document *document) const
{
    return d->saving.contains(document);
}

bool DocumentInteraction::saveDocument(Document *document)
{
    // A second Save can arrive while the first one waits its turn in the event loop.
    if (isSaving(document))
        return false;
    // Has to come before the mark is set, since saveDocumentAs() refuses a document that is
    // already marked.
    if (document->fileURL().isEmpty())
        return saveDocumentAs(document);
    // Another program (or another instance of this one) wrote the file since: its work would be
    // replaced without a word.
    if (document->fileChangedOnDisk() &&
        !Panels::current().confirmSaveOverChangedFile(windowFor(document), document->displayName()))
        return false;
    // Set after the question, so an open question does not count as a save. It lasts to the end of
    // the function, so the document is still marked while a failure is being reported.
    const SavingMark mark(d->saving, document);
    try {
        document->save();
        return true;
    } catch (const std::exception &error) {
        d->reportSaveFailure(windowFor(document), document, error);
        return false;
    }
}

bool DocumentInteraction::saveDocumentAs(Document *document)
{
    if (isSaving(document))
        return false;
    const QString suffix = QLatin1Char('.') + d->extension;
    // A saved document suggests its own package, so the dialog starts in its folder.
    const QString folder = document->fileURL().isEmpty() ? QString() : QFileInfo(document->fileURL()).absolutePath();
    // For a document in /home/u named "Notes" and the extension "kestro" this gives
    // "/home/u/Notes.kestro"; an untitled one gives the bare name with the suffix.
    const QString suggested =
        (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + document->displayName() + suffix;
    QString path = Panels::current().chooseSaveLocation(windowFor(document), suggested, d->extension);
    if (path.isEmpty())
        return false;
    // Leaves a name alone that already ends in the extension, so panels that added it themselves
    // do not get it twice.
    path = Panels::withExtension(path, d->extension);
    const SavingMark mark(d->saving, document);
    try {
        // Writing over a package that another document has open would leave two documents on one
        // file. Choosing the document's own path is allowed. Throwing inside the try block sends
        // the refusal through the same report as a failed write.
        Document *other = d->controller.documentForURL(path);
        if (other && other != document)
            throw std::runtime_error(
                localized("“%1” is open in another window.").arg(QFileInfo(path).fileName()).toStdString());
        document->saveToURL(path);
        return true;
    } catch (const std::exception &error) {
        d->reportSaveFailure(windowFor(document), document, error);
        return false;
    }
}

namespace {

bool hasOtherVersion(const Document *document)
{
    // An untitled document has nothing on disk to go back to. A saved one has another version when
    // either side changed: edited here, or rewritten there.
    return !document->fileURL().isEmpty() && (document->isDocumentEdited() || document->fileChangedOnDisk());
}

}  // namespace

bool DocumentInteraction::revertDocument(Document *document)
{
    // Checked here as well as in validateAction(), because this method can be called without going
    // through the menu.
    if (isSaving(document) || !hasOtherVersion(document))
        return false;
    // Unchanged here, the document loses nothing by taking the version on disk.
    if (document->isDocumentEdited() && !Panels::current().confirmRevert(windowFor(document), document->displayName()))
        return false;
    return reload(document);
}

bool DocumentInteraction::offerToReload(Document *document)
{
    // takeUntoldDiskChange() stands last on purpose: it uses up the news of the change, so it must
    // not run while the document is being saved, or a later activation would have nothing to tell.
    if (!document || document->isClosed() || isSaving(document) || !document->takeUntoldDiskChange())
        return false;
    if (!Panels::current().askToReloadChangedFile(windowFor(document), document->displayName(),
                                                  document->isDocumentEdited()))
        return false;
    return reload(document);
}

bool DocumentInteraction::reload(Document *document)
{
    try {
        // Asks nothing: both callers have settled with the user beforehand that changes may be
        // dropped.
        document->revertToSaved();
        return true;
    } catch (const std::exception &error) {
        d->report(windowFor(document),
                  localized("The document “%1” could not be reverted.").arg(document->displayName()), messageOf(error),
                  localized("The document is as it was before."));
        return false;
    }
}

bool DocumentInteraction::shouldCloseDocument(Document *document)
{
    // A save waiting its turn runs the event loop: a close that comes meanwhile waits for it.
    if (document && isSaving(document))
        return false;
    // With no document, or one already closed, there is nothing left to ask about.
    if (!document || document->isClosed())
        return true;
    const bool edited = document->isDocumentEdited();
    QStringList lostWithWindows;
    for (DocumentWindowController *controller : document->windowControllers()) {
        // Only an edited document collects these texts. A window that gives one is not asked on
        // its own; a window with nothing to lose, and each window of an unedited document, still
        // has its say through shouldCloseWindow().
        const QString lost = edited ? controller->changesLostWithWindow() : QString();
        if (!lost.isEmpty())
            lostWithWindows << lost;
        else if (!controller->shouldCloseWindow())
            return false;
    }
    // The windows have agreed by now, and the document itself has nothing unsaved.
    if (!edited)
        return true;
    Panels &panels = Panels::current();
    // With two windows reporting a loss, both texts are joined by a space and shown in a single
    // question.
    const Panels::SaveChoice choice =
        lostWithWindows.isEmpty() ? panels.askToSaveChanges(windowFor(document), document->displayName())
                                  : panels.askToSaveChangesAlsoLosing(windowFor(document), document->displayName(),
                                                                      lostWithWindows.join(QLatin1Char(' ')));
    switch (choice) {
    case Panels::SaveChoice::Save:
        // The save decides: a write that fails, or a Save As the user cancels, keeps the document
        // open.
        return saveDocument(document);
    case Panels::SaveChoice::DontSave:
        return true;
    case Panels::SaveChoice::Cancel:
        return false;
    }
    return false;
}

bool DocumentInteraction::closeDocument(Document *document)
{
    if (!shouldCloseDocument(document))
        return false;
    document->close();
    return true;
}

bool DocumentInteraction::terminate()
{
    // A copy of the list, so closing documents in the second loop cannot disturb the iteration.
    const std::vector<Document *> documents = d->controller.documents();
    // Every changed document is asked about first: a Cancel (or a failed save) anywhere keeps
    // all of them open.
    for (Document *document : documents) {
        // Documents saved on the way stay saved when a later one stops the quit. A document in the
        // middle of a save stops it too.
        if (!shouldCloseDocument(document))
            return false;
    }
    // A separate pass, begun only when each document has agreed; no questions are asked here.
    for (Document *document : documents)
        document->close();
    QCoreApplication::quit();
    return true;
}

void DocumentInteraction::bindWindowTitle(QWidget *window, Document *document)
{
    // The old binding goes before the new one is made, so the name finds one binding at most.
    // Deleting null is harmless, and the search stays with direct children so that nothing nested
    // deeper is taken. A null document just removes the binding and leaves the title text.
    delete window->findChild<QObject *>(QStringLiteral("_platform_title_binding"), Qt::FindDirectChildrenOnly);
    if (document)
        new TitleBinding(window, document);
}

void DocumentInteraction::setWindowTitleNote(QWidget *window, const QString &note)
{
    // A note never set reads as an empty string, so clearing it again does nothing.
    if (!window || window->property(kTitleNoteProperty).toString() == note)
        return;
    // Kept on the window rather than in the binding, so it can be set before a document is bound
    // and survives a change of binding.
    window->setProperty(kTitleNoteProperty, note);
    // TitleBinding has no Q_OBJECT macro, so qobject_cast cannot be used for it. Without a binding
    // the note just waits in the property.
    if (auto *binding = dynamic_cast<TitleBinding *>(
            window->findChild<QObject *>(QStringLiteral("_platform_title_binding"), Qt::FindDirectChildrenOnly)))
        binding->updateTitle();
}

}  // namespace platform
