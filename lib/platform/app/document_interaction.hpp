#pragma once
// The user's side of the document controller: the commands New, Open…, Save…, Save As…, Revert to
// Saved, Close and Quit with their dialogs, the window title with its changed mark, and the report
// of every failure in one dialog and one diagnostic line.
//
// It answers, along the responder chain (responder_chain.hpp):
//   on the application: "newDocument:", "openDocument:", "terminate:", "orderFrontStandardAboutPanel:"
//   on each document:   "saveDocument:", "saveDocumentAs:", "revertDocumentToSaved:", "undo:", "redo:"
//                       (Undo and Redo are validated by the document's undo manager)
// A window closing asks shouldCloseDocument first.
//
// Failures: an exception raised while a command runs is caught here, shown in one dialog that says
// what failed, why, and what was kept ("The package on disk is unchanged, and the document keeps
// its changes."), each fact once, and printed as one line. A failed open makes no window; a failed
// save keeps the old package and the document's changed mark; a failed revert keeps the document
// as it was.
//
// A save that waits its turn to write into a folder (another program is saving there,
// AtomicPackageWriter) keeps the windows answering: they paint and answer the window system and
// the accessibility bus, while what the user types waits for the save's end. Meanwhile that
// document is neither saved again, reverted nor closed.
//
// A document whose package another program changed on disk is told of when one of its windows
// becomes active, once for each version on disk, with the offer to reload it; Revert to Saved is
// enabled for it then, changed here or not.

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QWidget;

namespace platform {

class Document;
class DocumentController;

// The dialogs, replaceable by tests.
class Panels {
public:
    enum class SaveChoice { Save, DontSave, Cancel };

    virtual ~Panels() = default;
    // Open: package folders (or the index file inside one); several may be chosen. Empty: cancelled.
    virtual QStringList chooseDocumentsToOpen(QWidget *parent) = 0;
    // Save: the path of the new file or package, its name ending in ".<extension>" (see
    // withExtension); a file or package there was replaced only after asking. Empty: cancelled.
    // The suggested name may be a path: its folder is where the dialog starts.
    virtual QString chooseSaveLocation(QWidget *parent, const QString &suggestedName, const QString &extension) = 0;
    // The name a save writes for the name the user gave: as given when it ends in ".<extension>"
    // in any case ("Notes.RTF" is an RTF file), otherwise with ".<extension>" appended
    // ("notes.txt" becomes "notes.txt.rtf").
    static QString withExtension(const QString &path, const QString &extension);
    // Close or Quit of a changed document: Save, Don't Save or Cancel.
    virtual SaveChoice askToSaveChanges(QWidget *parent, const QString &documentName) = 0;
    // The same question for a document whose windows hold changes that are lost whichever the
    // answer (`alsoLost`, what they say of them); panels that do not say it ask as above.
    virtual SaveChoice askToSaveChangesAlsoLosing(QWidget *parent, const QString &documentName, const QString &alsoLost)
    {
        Q_UNUSED(alsoLost);
        return askToSaveChanges(parent, documentName);
    }
    // Revert to Saved: true to go on.
    virtual bool confirmRevert(QWidget *parent, const QString &documentName) = 0;
    // Save over a file another program changed since the document read or saved it: true to save
    // anyway. Panels that do not ask save, as saving did before it asked.
    virtual bool confirmSaveOverChangedFile(QWidget *, const QString &) { return true; }
    // The document's file was changed on disk by another program: true to reload it, which drops
    // the changes made in the document when it is `edited`. Panels that do not ask keep it as it is.
    virtual bool askToReloadChangedFile(QWidget *, const QString &, bool) { return false; }
    // One failure: what failed (one sentence) and the details (the cause, what was kept).
    virtual void showError(QWidget *parent, const QString &what, const QString &details) = 0;
    // Something the user should know that is no failure (what was left out of a file written).
    // Shown as an error where the panels offer nothing else.
    virtual void showNotice(QWidget *parent, const QString &what, const QString &details)
    {
        showError(parent, what, details);
    }
    virtual void showAbout(QWidget *parent) = 0;

    // The panels in force: the real dialogs unless a test installed others.
    static Panels &current();
    // Installs panels (not owned), or the real dialogs again for null; returns the former ones.
    static Panels *install(Panels *panels);
};

class DocumentInteraction : public QObject {
    Q_OBJECT
public:
    // `extension` is the package extension without the dot ("kestro").
    DocumentInteraction(DocumentController &controller, const QString &extension, QObject *parent = nullptr);
    ~DocumentInteraction() override;

    DocumentController &controller() const;

    void newDocument();
    // Opens each path (a package already open comes to the front); reports each failure.
    // Returns the documents opened or brought forward.
    QList<Document *> openDocuments(const QStringList &paths);
    // The documents of a launch: the paths as openDocuments does; when none of them opened (or
    // none was given), one new untitled document.
    QList<Document *> openLaunchDocuments(const QStringList &paths);
    void openDocumentsFromPanel();
    // A new untitled document read from the package at `path` (a template), with its window
    // shown; the package stays untouched and the first save asks for a place. Null when that
    // failed, which was reported.
    Document *openUntitledCopy(const QString &path);
    // Each returns whether the document was saved, reverted, closed.
    bool saveDocument(Document *document);
    bool saveDocumentAs(Document *document);
    bool revertDocument(Document *document);
    // Asks each of the document's windows whether it may close (shouldCloseWindow), then to save
    // a changed document (Save, Don't Save, Cancel); false when a window was kept, the user
    // cancelled or the save failed. Does not close anything. For a changed document, what its
    // windows hold that is lost either way (changesLostWithWindow) is named in the save question,
    // and those windows are not asked apart.
    bool shouldCloseDocument(Document *document);
    // Closes the document (and its windows) after shouldCloseDocument agreed.
    bool closeDocument(Document *document);
    // When the document's file changed on disk into a version not told of yet, says so and
    // reloads it if the user wants; returns whether it was reloaded. Its windows becoming active
    // call it.
    bool offerToReload(Document *document);
    // Whether a save of the document is running (waiting its turn, say).
    bool isSaving(const Document *document) const;
    // Asks for every changed document in turn; Cancel stops the quit. Closes all and quits.
    bool terminate();

    // Keeps the window's title on the document's display name with the changed mark "[*]" and the
    // window's modified state on the document's.
    static void bindWindowTitle(QWidget *window, Document *document);
    // A note the window's title shows after the name and the mark (what the window holds unsaved
    // beyond the document, say); empty: none.
    static void setWindowTitleNote(QWidget *window, const QString &note);
    // The top-level windows that show the document: those whose responder chain leads to it
    // (window → controller → document, responder_chain.hpp).
    static QList<QWidget *> windowsOf(const Document *document);

private:
    // Reads the document's file again; reports a failure.
    bool reload(Document *document);

    struct Private;
    std::unique_ptr<Private> d;
};

}  // namespace platform
