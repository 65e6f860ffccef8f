/*
 * Ties a document's contents to a file on disk, to an undo history and to its windows. Reading and
 * writing pass through file wrappers that the subclass fills or consumes, and each success records
 * a stamp of the file, against which later changes on disk are noticed. The modified state is
 * computed on demand from the undo manager's position, or from the change count without a manager,
 * and is announced only when it flips. Operations that can throw do so before the document's own
 * records are touched.
 */
#include "document.hpp"

#include "bundle.hpp"
#include "document_controller.hpp"
#include "document_window_controller.hpp"
#include "file_path.hpp"
#include "undo_manager.hpp"

#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// Gives "device:inode:seconds.nanoseconds:size;". The nanoseconds are not padded, as stamps are
// only compared for equality and not read back.
void appendStat(QByteArray &stamp, const struct stat &info)
{
    stamp += QByteArray::number(qulonglong(info.st_dev)) + ':' + QByteArray::number(qulonglong(info.st_ino)) + ':' +
             QByteArray::number(qlonglong(info.st_mtim.tv_sec)) + '.' +
             QByteArray::number(qlonglong(info.st_mtim.tv_nsec)) + ':' + QByteArray::number(qlonglong(info.st_size)) +
             ';';
}

// What tells one version of a file on disk from another: the identity and modification time of
// the file, and for a package those of each member at its top, by name. A save that replaces the
// package (as every save does) gives it a new identity; a member rewritten in place changes its
// time. Empty when nothing is at `path`.
QByteArray diskStampOf(const QString &path)
{
    const QByteArray encoded = encodeFileName(path);
    struct stat info {};
    if (::stat(encoded.constData(), &info) != 0)
        return {};
    QByteArray stamp;
    appendStat(stamp, info);
    if (!S_ISDIR(info.st_mode))
        return stamp;
    const int folder = ::open(encoded.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // On success fdopendir takes over the descriptor and closedir closes it; only after a failure
    // must it be closed by hand. The stamp then covers the folder alone.
    DIR *dir = folder >= 0 ? ::fdopendir(folder) : nullptr;
    if (!dir) {
        if (folder >= 0)
            ::close(folder);
        return stamp;
    }
    std::vector<QByteArray> members;
    while (const dirent *entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;  // the folder around changes with every save beside the package
        struct stat member {};
        // A member that vanished since readdir is left out. A symbolic link is stamped as the link
        // itself, not as its target.
        if (::fstatat(::dirfd(dir), entry->d_name, &member, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        QByteArray line = QByteArray(entry->d_name) + '=';
        appendStat(line, member);
        members.push_back(std::move(line));
    }
    ::closedir(dir);
    // readdir promises no order; without sorting, an unchanged package could yield two different
    // stamps.
    std::sort(members.begin(), members.end());
    for (const QByteArray &member : members)
        stamp += member;
    return stamp;
}

}  // namespace

Document::Document(QObject *parent) : QObject(parent) {}

Document::~Document()
{
    // Members are destroyed before the QObject base drops its connections, so a signal from the
    // undo manager in between would run the lambda on a half-destroyed document.
    for (const QMetaObject::Connection &connection : undoConnections_)
        disconnect(connection);
}

void Document::setFileURL(const QString &path)
{
    if (path == fileURL_)
        return;
    fileURL_ = path;
    emit fileURLChanged(path);
}

QString Document::displayName() const
{
    if (!fileURL_.isEmpty())
        return displayFileName(QFileInfo(fileURL_).completeBaseName());
    if (!untitledName_.isEmpty())
        return untitledName_;
    return Bundle::main().localizedString(QStringLiteral("Untitled"));
}

void Document::readFromURL(const QString &path, const QString &type)
{
    // Taken before reading: a change made while the document reads counts as one made after.
    QByteArray stamp = diskStampOf(path);
    // If this throws, the old stamp stays. Neither the file path nor the clean state is set here;
    // that is left to the caller, as revertToSaved does with ChangeCleared.
    readFromFileWrapper(fileWrapperFromURL(path, type), type);
    diskStamp_ = std::move(stamp);
}

FileWrapper Document::fileWrapperFromURL(const QString &path, const QString &)
{
    return FileWrapper::readFromPath(path);
}

QString Document::openFailureMessage(const QString &path, const std::exception &error)
{
    QString name = path;
    // A package path may end in slashes: "/tmp/Plan.pkg/" must give "Plan.pkg", not an empty name.
    // The size test keeps a lone "/".
    while (name.size() > 1 && name.endsWith(u'/'))
        name.chop(1);
    name = displayFileName(name.mid(name.lastIndexOf(u'/') + 1));
    const auto *readError = dynamic_cast<const ReadError *>(&error);
    QString cause = readError ? readError->cause() : QString::fromStdString(error.what());
    // The format ends the sentence with its own full stop.
    while (cause.endsWith(u'.'))
        cause.chop(1);
    const QString format = Bundle::main().localizedString(QStringLiteral("“%1” cannot be opened: %2."));
    // Both values go in with one call, so a "%2" inside a file name is not taken for a
    // placeholder.
    return format.arg(name, cause);
}

void Document::writeToURL(const QString &path, const QString &type)
{
    fileWrapperOfType(type).writeToPath(path);
}

void Document::saveToURL(const QString &path)
{
    // Writing comes first because it can throw, and then nothing has changed. The stamp is renewed
    // before the signals, so a handler that asks fileChangedOnDisk compares with the file just
    // written.
    writeToURL(path, fileType_);
    diskStamp_ = diskStampOf(path);
    setFileURL(path);
    updateChangeCount(ChangeCleared);
    emit didSave();
}

void Document::save()
{
    if (fileURL_.isEmpty()) {
        const QString format = Bundle::main().localizedString(QStringLiteral("“%1” has not been saved to a file yet."));
        throw std::runtime_error(format.arg(displayName()).toStdString());
    }
    saveToURL(fileURL_);
}

void Document::revertToSaved()
{
    if (fileURL_.isEmpty()) {
        const QString format =
            Bundle::main().localizedString(QStringLiteral("“%1” has no saved version to revert to."));
        throw std::runtime_error(format.arg(displayName()).toStdString());
    }
    // A failed read throws here, leaving the undo history and the modified state alone.
    readFromURL(fileURL_, fileType_);
    // The steps on the stacks lead to and from states that no longer exist.
    if (undoManager_)
        undoManager_->removeAllActions();
    updateChangeCount(ChangeCleared);
}

bool Document::fileChangedOnDisk() const
{
    if (fileURL_.isEmpty() || diskStamp_.isEmpty())
        return false;
    const QByteArray now = diskStampOf(fileURL_);
    return !now.isEmpty() && now != diskStamp_;
}

bool Document::takeUntoldDiskChange()
{
    if (fileURL_.isEmpty() || diskStamp_.isEmpty())
        return false;
    QByteArray now = diskStampOf(fileURL_);
    if (now.isEmpty() || now == diskStamp_ || now == toldStamp_)
        return false;
    // diskStamp_ is not touched, so fileChangedOnDisk keeps answering true. With version A read
    // and B on disk, the first call returns true and the next false, until a version C appears.
    toldStamp_ = std::move(now);
    return true;
}

void Document::close()
{
    if (closed_)
        return;
    // Set before anything is closed, so a window or a didClose handler that calls close again
    // returns at once.
    closed_ = true;
    closeWindowControllers();
    emit didClose();
    if (controller_)
        controller_->removeDocument(this);
}

void Document::closeWindowControllers()
{
    // The list is moved out first, so code that runs while a window closes finds no controllers
    // here. They are destroyed when this function returns.
    std::vector<std::unique_ptr<DocumentWindowController>> controllers = std::move(windowControllers_);
    windowControllers_.clear();
    for (auto &controller : controllers) {
        controller->close();
        controller->setDocument(nullptr);
    }
}

void Document::updateChangeCount(ChangeType change)
{
    switch (change) {
    case ChangeDone:
        ++changeCount_;
        // A change that leaves the undo stack where it was when the document became clean is one
        // the history cannot take back; only saving makes the document clean again.
        if (undoManager_ && !undoManager_->isUndoing() && !undoManager_->isRedoing() &&
            undoManager_->stateId() == cleanStateId_)
            changedOutsideHistory_ = true;
        break;
    case ChangeUndone:
        // The count can go below zero: a change saved and then undone leaves -1, which still
        // counts as modified.
        --changeCount_;
        break;
    case ChangeRedone:
        ++changeCount_;
        break;
    case ChangeCleared:
        changeCount_ = 0;
        recordCleanPoint();
        break;
    }
    announceEditedState();
}

void Document::recordCleanPoint()
{
    changedOutsideHistory_ = false;
    if (!undoManager_) {
        cleanStateId_ = 0;
        return;
    }
    // Later changes must start a group of their own, or they would join the saved state's group.
    undoManager_->closeEventGroup();
    undoManager_->markBoundary();
    cleanStateId_ = undoManager_->stateId();
}

bool Document::isDocumentEdited() const
{
    // undoManager_ turns null by itself when the manager is destroyed, so the count is kept up
    // even while a manager decides.
    if (!undoManager_)
        return changeCount_ != 0;
    // With the clean point at 7, a stateId of 8 means modified and undoing back to 7 means clean,
    // unless a change outside the history was reported; that flag holds until the next
    // ChangeCleared.
    return changedOutsideHistory_ || undoManager_->stateId() != cleanStateId_;
}

void Document::announceEditedState()
{
    const bool edited = isDocumentEdited();
    if (edited == lastAnnouncedEdited_)
        return;
    // Stored before the signal, so a handler that triggers another announcement compares with the
    // new state.
    lastAnnouncedEdited_ = edited;
    emit documentEditedChanged(edited);
}

UndoManager *Document::undoManager()
{
    if (!undoManager_) {
        ownUndoManager_ = std::make_unique<UndoManager>();
        setUndoManager(ownUndoManager_.get());
    }
    return undoManager_;
}

void Document::setUndoManager(UndoManager *manager)
{
    // The former manager may live on and must no longer drive this document's state. The clean
    // point is not renewed here; it stays as the last ChangeCleared left it, 0 at first.
    for (const QMetaObject::Connection &connection : undoConnections_)
        disconnect(connection);
    undoConnections_.clear();
    undoManager_ = manager;
    if (!manager)
        return;
    const auto announce = [this] { announceEditedState(); };
    undoConnections_ = {
        connect(manager, &UndoManager::didRegister, this, announce),
        connect(manager, &UndoManager::didUndo, this, announce),
        connect(manager, &UndoManager::didRedo, this, announce),
        connect(manager, &UndoManager::didCloseGroup, this, announce),
    };
}

void Document::makeWindowControllers() {}

void Document::addWindowController(std::unique_ptr<DocumentWindowController> controller)
{
    controller->setDocument(this);
    windowControllers_.push_back(std::move(controller));
}

std::vector<DocumentWindowController *> Document::windowControllers() const
{
    std::vector<DocumentWindowController *> controllers;
    controllers.reserve(windowControllers_.size());
    for (const auto &controller : windowControllers_)
        controllers.push_back(controller.get());
    // The pointers are borrowed: the document owns the controllers and destroys them when it
    // closes.
    return controllers;
}

void Document::showWindows()
{
    for (const auto &controller : windowControllers_)
        controller->showWindow();
}

}  // namespace platform
