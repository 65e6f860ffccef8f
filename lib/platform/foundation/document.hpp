#pragma once
// A document of a document-based application, headless: its file, reading and writing through
// file wrappers, the change count and the modified state, revert, close, its undo manager and the
// hooks for its windows.
//
// Modified state. The document records the undo manager's stateId() whenever it becomes clean
// (saved, opened, reverted: ChangeCleared). It is modified when the undo stack is not at that
// point, or when a change was reported that the undo history does not know (ChangeDone while the
// stack stays at the clean point). So undoing back to the saved state makes it clean again, and
// redoing away from it makes it modified again. Without an undo manager the change count decides.
//
// Failures of reading, writing and reverting throw std::runtime_error; the document is then as it
// was before the call. Where an open fails, openFailureMessage turns such an error into what the
// user reads: the file's name and, in plain words, what is wrong with it.
//
// Paths are QStrings made by decodeFileName (file_path.hpp), so a name that is not UTF-8 survives.

#include "file_wrapper.hpp"
#include "undo_manager.hpp"

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

namespace platform {

class DocumentController;
class DocumentWindowController;

class Document : public QObject {
    Q_OBJECT
public:
    enum ChangeType { ChangeDone, ChangeUndone, ChangeRedone, ChangeCleared };

    explicit Document(QObject *parent = nullptr);
    ~Document() override;

    // The package the document was read from or saved to; empty while it is untitled.
    QString fileURL() const { return fileURL_; }
    void setFileURL(const QString &path);
    QString fileType() const { return fileType_; }
    void setFileType(const QString &type) { fileType_ = type; }
    // The file's name without its extension, or the untitled name the controller gave.
    QString displayName() const;
    void setUntitledName(const QString &name) { untitledName_ = name; }

    // The document's contents as a file wrapper and back; the subclass's format.
    virtual void readFromFileWrapper(const FileWrapper &wrapper, const QString &type) = 0;
    virtual FileWrapper fileWrapperOfType(const QString &type) = 0;

    // Reads the file or package at `path` into the document.
    void readFromURL(const QString &path, const QString &type);
    // What readFromURL hands to readFromFileWrapper; by default the whole tree at `path`. A
    // document whose package has known members reads only those (FileWrapper::readPackage).
    virtual FileWrapper fileWrapperFromURL(const QString &path, const QString &type);
    // "“NAME” cannot be opened: CAUSE." for an error that reading `path` raised.
    static QString openFailureMessage(const QString &path, const std::exception &error);
    // Writes the document to `path` atomically; the document itself does not change.
    void writeToURL(const QString &path, const QString &type);
    // Writes the document to `path`, which becomes its file, and marks it clean.
    void saveToURL(const QString &path);
    // Saves to the document's own file; throws for an untitled document.
    void save();
    // Reads the saved file again into the document, drops the undo history and marks it clean.
    void revertToSaved();
    // Whether the document's file was changed on disk (replaced, or a member of its package
    // rewritten, added or removed) since the document last read or wrote it; false for a file
    // that is gone or that the document has not seen on disk.
    bool fileChangedOnDisk() const;
    // Whether the file changed on disk (as fileChangedOnDisk says) into a version the document has
    // not told of yet: true once for each such version, so the user is told of it once.
    bool takeUntoldDiskChange();

    // Closes the windows, leaves the document controller and announces the end (didClose).
    virtual void close();
    bool isClosed() const { return closed_; }

    int changeCount() const { return changeCount_; }
    virtual void updateChangeCount(ChangeType change);
    bool isDocumentEdited() const;

    // The document's undo manager; the base class makes a plain one on first use. A subclass that
    // makes its own hands it over with setUndoManager, so the modified state can follow it.
    virtual UndoManager *undoManager();
    void setUndoManager(UndoManager *manager);

    // The application shell makes the document's windows here; headless, there are none.
    virtual void makeWindowControllers();
    void addWindowController(std::unique_ptr<DocumentWindowController> controller);
    std::vector<DocumentWindowController *> windowControllers() const;
    void showWindows();

    DocumentController *documentController() const { return controller_; }

signals:
    void documentEditedChanged(bool edited);
    void fileURLChanged(const QString &path);
    // saveToURL (Save, Save As) wrote the document and it is clean now.
    void didSave();
    void didClose();

protected:
    // The undo manager handed over or made, without creating one.
    UndoManager *existingUndoManager() const { return undoManager_; }

private:
    friend class DocumentController;
    void setDocumentController(DocumentController *controller) { controller_ = controller; }
    void recordCleanPoint();
    void announceEditedState();
    void closeWindowControllers();

    QString fileURL_;
    QByteArray diskStamp_;  // of the file as last read or written; empty before either
    QByteArray toldStamp_;  // of the last version on disk takeUntoldDiskChange told of
    QString fileType_;
    QString untitledName_;
    int changeCount_ = 0;
    quint64 cleanStateId_ = 0;
    bool changedOutsideHistory_ = false;
    bool lastAnnouncedEdited_ = false;
    bool closed_ = false;
    QPointer<UndoManager> undoManager_;
    std::unique_ptr<UndoManager> ownUndoManager_;
    std::vector<QMetaObject::Connection> undoConnections_;
    std::vector<std::unique_ptr<DocumentWindowController>> windowControllers_;
    DocumentController *controller_ = nullptr;  // the controller clears it when it goes
};

}  // namespace platform
