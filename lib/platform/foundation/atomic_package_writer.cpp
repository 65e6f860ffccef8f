#include "atomic_package_writer.hpp"

#include "bundle.hpp"
#include "file_path.hpp"
#include "file_wrapper.hpp"
#include "logging.hpp"

#include <QRandomGenerator>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <set>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// A package whose folders nest deeper than this is not saved over: what lies below could not be
// carried over. Each level holds two descriptors open while it is carried.
constexpr int kMaxDepth = FileWrapper::kMaxDepth;

// How often a write waiting its turn looks at the lock.
constexpr int kLockPollMilliseconds = 5;

QString tr(const char *text)
{
    return Bundle::main().localizedString(QString::fromUtf8(text));
}

QString shownFolder(const QByteArray &folder)
{
    return displayFileName(decodeFileName(folder));
}

// A failure inside the write; write() turns it into the message the user sees.
[[noreturn]] void fail(int error)
{
    throw std::runtime_error(qt_error_string(error).toStdString());
}

// A write that stops before it has made anything in the target's folder.
class NothingWritten : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void stopBeforeWriting(const QString &cause)
{
    throw NothingWritten(cause.toStdString());
}

[[noreturn]] void failToCarry(const QByteArray &name, int error)
{
    const QString format = Bundle::main().localizedString(QStringLiteral("%1 could not be carried over: %2"));
    throw std::runtime_error(format.arg(displayFileName(decodeFileName(name)), qt_error_string(error)).toStdString());
}

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    void reset(int fd = -1)
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }
    int get() const { return fd_; }
    void release() { fd_ = -1; }

private:
    int fd_;
};

mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Some file systems cannot flush a folder; the files in it were flushed already.
void syncDirectory(int fd)
{
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        fail(errno);
}

void writeAll(int fd, const char *data, qsizetype left)
{
    while (left > 0) {
        const ssize_t n = ::write(fd, data, std::size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fail(errno);
        data += n;
        left -= n;
    }
}

// The entries of an open folder (without "." and ".."); the folder stays open.
std::vector<QByteArray> entriesOf(int dirfd)
{
    std::vector<QByteArray> names;
    const int copy = ::dup(dirfd);
    DIR *dir = copy >= 0 ? ::fdopendir(copy) : nullptr;
    if (!dir) {
        const int error = errno;
        if (copy >= 0)
            ::close(copy);
        fail(error);
    }
    ::rewinddir(dir);
    for (;;) {
        errno = 0;
        const dirent *entry = ::readdir(dir);
        if (!entry)
            break;
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    }
    const int error = errno;
    ::closedir(dir);
    if (error != 0)
        fail(error);
    return names;
}

// Removes `name` in the folder `dirfd` and, for a folder, everything in it; links are removed,
// never followed. Best effort: what cannot be removed stays.
void removeTreeAt(int dirfd, const QByteArray &name, int depth = 0)
{
    // A copy refused for its depth holds a level or two more than the limit.
    if (::unlinkat(dirfd, name.constData(), 0) == 0 || (errno != EISDIR && errno != EPERM) || depth > kMaxDepth + 2)
        return;
    {
        Descriptor folder(::openat(dirfd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (folder.get() < 0)
            return;
        try {
            for (const QByteArray &entry : entriesOf(folder.get()))
                removeTreeAt(folder.get(), entry, depth + 1);
        } catch (const std::exception &) {
        }
    }
    ::unlinkat(dirfd, name.constData(), AT_REMOVEDIR);
}

void copyFile(int fromDir, int toDir, const QByteArray &name, mode_t mode)
{
    Descriptor from(::openat(fromDir, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (from.get() < 0)
        failToCarry(name, errno);
    Descriptor to(
        ::openat(toDir, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode & 07777));
    if (to.get() < 0)
        failToCarry(name, errno);
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(from.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            failToCarry(name, errno);
        if (n == 0)
            break;
        writeAll(to.get(), buffer, n);
    }
    if (::fsync(to.get()) != 0)
        failToCarry(name, errno);
}

// Carries what the old folder holds and the new one does not name into the new folder: files as
// hard links (copied where none can be made), folders made anew with their contents, links and
// pipes made anew. A folder the new version names too gets the old one's unknown members.
void carryOver(int oldDir, int newDir, const FileWrapper &written, int depth)
{
    if (depth > kMaxDepth)
        throw std::runtime_error(Bundle::main()
                                     .localizedString(QStringLiteral("its folders nest more than %1 deep"))
                                     .arg(kMaxDepth)
                                     .toStdString());
    for (const QByteArray &name : entriesOf(oldDir)) {
        const FileWrapper *known = written.member(decodeFileName(name));
        if (known && known->isRegularFile())
            continue;  // replaced by the new version
        struct stat info {};
        if (::fstatat(oldDir, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            failToCarry(name, errno);
        if (known) {
            if (known->isDirectory() && S_ISDIR(info.st_mode)) {
                Descriptor from(::openat(oldDir, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
                Descriptor to(::openat(newDir, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
                if (from.get() < 0 || to.get() < 0)
                    failToCarry(name, errno);
                carryOver(from.get(), to.get(), *known, depth + 1);
                ::fchmod(to.get(), info.st_mode & 07777);  // last, as for the package folder
                syncDirectory(to.get());
            }
            continue;
        }
        if (S_ISREG(info.st_mode)) {
            if (::linkat(oldDir, name.constData(), newDir, name.constData(), 0) != 0)
                copyFile(oldDir, newDir, name, info.st_mode);
        } else if (S_ISDIR(info.st_mode)) {
            if (::mkdirat(newDir, name.constData(), 0700) != 0)
                failToCarry(name, errno);
            Descriptor from(::openat(oldDir, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            Descriptor to(::openat(newDir, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (from.get() < 0 || to.get() < 0)
                failToCarry(name, errno);
            carryOver(from.get(), to.get(), FileWrapper::directory({}), depth + 1);
            ::fchmod(to.get(), info.st_mode & 07777);
            syncDirectory(to.get());
        } else if (S_ISLNK(info.st_mode)) {
            QByteArray link(qsizetype(info.st_size > 0 ? info.st_size : PATH_MAX) + 1, Qt::Uninitialized);
            const ssize_t n = ::readlinkat(oldDir, name.constData(), link.data(), std::size_t(link.size()));
            if (n < 0)
                failToCarry(name, errno);
            link.truncate(n);
            if (::symlinkat(link.constData(), newDir, name.constData()) != 0)
                failToCarry(name, errno);
        } else if (S_ISFIFO(info.st_mode)) {
            if (::mkfifoat(newDir, name.constData(), info.st_mode & 07777) != 0)
                failToCarry(name, errno);
        } else {
            // A device or a socket: the very node, linked. Where no link can be made (the system
            // protects nodes of other owners), the old version still holds it after the swap, and
            // it is moved across with the late members.
            ::linkat(oldDir, name.constData(), newDir, name.constData(), 0);
        }
    }
}

// Moves what the old folder holds and the new one lacks into the new folder, in sub-folders both
// hold too; each move is noted by its path below the two folders, to be undone.
void moveLateMembers(int oldDir, int newDir, const FileWrapper &written, const QByteArray &prefix, int depth,
                     std::vector<QByteArray> &moved)
{
    for (const QByteArray &name : entriesOf(oldDir)) {
        const FileWrapper *known = written.member(decodeFileName(name));
        if (known && known->isRegularFile())
            continue;  // replaced by the new version
        struct stat inNew {
        }, inOld{};
        if (::fstatat(newDir, name.constData(), &inNew, AT_SYMLINK_NOFOLLOW) == 0) {
            if (!S_ISDIR(inNew.st_mode) || depth >= kMaxDepth ||
                ::fstatat(oldDir, name.constData(), &inOld, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(inOld.st_mode))
                continue;
            Descriptor from(::openat(oldDir, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            Descriptor to(::openat(newDir, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (from.get() < 0 || to.get() < 0)
                failToCarry(name, errno);
            const FileWrapper none = FileWrapper::directory({});
            moveLateMembers(from.get(), to.get(), known ? *known : none, prefix + name + '/', depth + 1, moved);
            continue;
        }
        if (errno != ENOENT)
            failToCarry(name, errno);
        if (::renameat(oldDir, name.constData(), newDir, name.constData()) != 0)
            failToCarry(name, errno);
        moved.push_back(prefix + name);
    }
}

QByteArray absolutePath(QByteArray path)
{
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    if (!path.startsWith('/')) {
        char *cwd = ::getcwd(nullptr, 0);
        if (cwd) {
            path = QByteArray(cwd) + '/' + path;
            std::free(cwd);
        }
    }
    return path;
}

// The path to write to, absolute: a symbolic link is followed to the name it gives, whether
// anything is there yet or not, so the package it points to is written, never the link replaced.
QByteArray resolvedTarget(const QString &targetPath)
{
    const QByteArray path = absolutePath(encodeFileName(targetPath));
    return absolutePath(encodeFileName(linkTarget(decodeFileName(path))));
}

AtomicPackageWriter::TurnWait &turnWait()
{
    static AtomicPackageWriter::TurnWait wait;
    return wait;
}

void waitForTurn(int milliseconds)
{
    if (const AtomicPackageWriter::TurnWait &wait = turnWait())
        wait(milliseconds);
    else
        ::usleep(useconds_t(milliseconds) * 1000);
}

AtomicPackageWriter::StepHook &stepHook()
{
    static AtomicPackageWriter::StepHook hook;
    return hook;
}

void reach(AtomicPackageWriter::Step step)
{
    if (const AtomicPackageWriter::StepHook &hook = stepHook())
        hook(step);
}

// Whether `fd` is still the entry `name` of the folder `dirfd`.
bool isEntry(int fd, int dirfd, const QByteArray &name)
{
    struct stat open {
    }, named{};
    return ::fstat(fd, &open) == 0 && ::fstatat(dirfd, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// How often a temporary copy is made anew when other saves' sweeps keep taking it away, and how
// many names are tried for one.
constexpr int kTemporaryAttempts = 16;
constexpr int kNameAttempts = 100;

// Six letters or digits, as mkdtemp makes them.
QByteArray randomLetters()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray text(6, Qt::Uninitialized);
    for (char &c : text)
        c = letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    return text;
}

// Makes a new entry `.NAME.saving-XXXXXX` for a temporary copy in the folder `dirfd`: a folder, or
// a file opened into `file`. Returns its name.
QByteArray makeTemporaryEntry(int dirfd, const QByteArray &targetName, bool directory, int &file)
{
    for (int attempt = 0;; ++attempt) {
        QByteArray name = '.' + targetName + ".saving-" + randomLetters();
        if (directory && ::mkdirat(dirfd, name.constData(), 0700) == 0)
            return name;
        if (!directory) {
            file = ::openat(dirfd, name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (file >= 0)
                return name;
        }
        if (errno != EEXIST || attempt >= kNameAttempts)
            fail(errno);
    }
}

// Why the folder the write holds open is no longer the folder under its name, or nothing when it
// is: while the write waited its turn, another program may have deleted it or moved it away (and
// made another under its name, as a synced folder may).
QString folderNoLongerThere(int fd, const QByteArray &folder)
{
    struct stat open {
    }, named{};
    if (::fstat(fd, &open) != 0)
        return {};
    if (::stat(folder.constData(), &named) != 0)
        return errno == ENOENT ? tr("the folder “%1” is gone").arg(shownFolder(folder)) : QString();
    if (open.st_dev != named.st_dev || open.st_ino != named.st_ino)
        return tr("the folder “%1” was replaced by another").arg(shownFolder(folder));
    return {};
}

// The folders whose lock this thread holds: a write started while another runs on the same thread
// (from a step hook) must not wait for itself.
std::set<QByteArray> &foldersLockedByThisThread()
{
    thread_local std::set<QByteArray> folders;
    return folders;
}

// Holds the lock (flock) on the folder a package lives in for as long as a write into it runs, so
// two saves of one package, in this process or in two, never carry over from a version the other
// is taking apart. A file system without locks leaves the writes unordered, as before.
class FolderLock {
public:
    FolderLock(int fd, const QByteArray &folder) : folder_(folder)
    {
        if (foldersLockedByThisThread().count(folder))
            return;
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(AtomicPackageWriter::kTurnWaitMilliseconds);
        while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EINTR)
                continue;
            if (errno != EWOULDBLOCK)
                return;  // no locks here
            if (std::chrono::steady_clock::now() >= deadline)
                stopBeforeWriting(tr("another program is saving into the folder “%1”").arg(shownFolder(folder)));
            waitForTurn(kLockPollMilliseconds);
        }
        fd_ = fd;
        foldersLockedByThisThread().insert(folder);
    }
    ~FolderLock()
    {
        if (fd_ < 0)
            return;
        ::flock(fd_, LOCK_UN);
        foldersLockedByThisThread().erase(folder_);
    }
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

private:
    QByteArray folder_;
    int fd_ = -1;
};

}  // namespace

struct AtomicPackageWriter::State {
    Descriptor parent;
    std::unique_ptr<FolderLock> lock;  // released before the parent is closed
    QByteArray temporaryName;          // in the parent folder; empty until made
    Descriptor temporary;              // open and locked while the write runs
    struct stat old {};
    bool oldExists = false;
    bool oldIsDirectory() const { return oldExists && S_ISDIR(old.st_mode); }
};

AtomicPackageWriter::AtomicPackageWriter(const QString &targetPath) : target_(resolvedTarget(targetPath))
{
    const qsizetype slash = target_.lastIndexOf('/');
    parent_ = slash > 0 ? target_.left(slash) : QByteArray("/");
    name_ = target_.mid(slash + 1);
}

AtomicPackageWriter::~AtomicPackageWriter() = default;

bool AtomicPackageWriter::isTemporaryNameOf(const QByteArray &entry, const QByteArray &targetName)
{
    const QByteArray prefix = '.' + targetName + ".saving-";
    if (!entry.startsWith(prefix))
        return false;
    QByteArray rest = entry.mid(prefix.size());
    if (rest.endsWith(".old"))
        rest.chop(4);
    if (rest.size() != 6)
        return false;
    for (const char c : rest) {
        const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit)
            return false;
    }
    return true;
}

AtomicPackageWriter::StepHook AtomicPackageWriter::setStepHook(StepHook hook)
{
    std::swap(stepHook(), hook);
    return hook;
}

AtomicPackageWriter::TurnWait AtomicPackageWriter::setTurnWait(TurnWait wait)
{
    std::swap(turnWait(), wait);
    return wait;
}

void AtomicPackageWriter::write(const FileWrapper &wrapper)
{
    State state;
    try {
        openFolder(state);
        state.lock = std::make_unique<FolderLock>(state.parent.get(), parent_);
        checkFolderInPlace(state);
        state.oldExists = ::fstatat(state.parent.get(), name_.constData(), &state.old, AT_SYMLINK_NOFOLLOW) == 0;
        createTemporary(state, wrapper.isDirectory());
        const QByteArray temporaryPath = parent_ + '/' + state.temporaryName;
        if (wrapper.isDirectory()) {
            Descriptor old;
            if (state.oldIsDirectory()) {
                old.reset(
                    ::openat(state.parent.get(), name_.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
                if (old.get() < 0)
                    fail(errno);
            }
            writeTree(temporaryPath, state.temporary.get(), old.get(), wrapper);
            if (old.get() >= 0)
                carryOver(old.get(), state.temporary.get(), wrapper, 0);
            reach(Step::MembersCarried);
            // Permissions last, so a folder without write permission can still be filled first.
            const mode_t mode = state.oldIsDirectory() ? (state.old.st_mode & 07777) : (0777 & ~currentUmask());
            if (::fchmod(state.temporary.get(), mode) != 0)
                fail(errno);
            syncDirectory(state.temporary.get());
        } else {
            const bool oldIsFile = state.oldExists && S_ISREG(state.old.st_mode);
            writeRegularFile(temporaryPath, wrapper.regularFileContents(),
                             oldIsFile ? (state.old.st_mode & 07777) : (0666 & ~currentUmask()));
        }
        reach(Step::ReadyToSwap);
        swapIntoPlace(state, wrapper);
        reach(Step::Swapped);
    } catch (const std::exception &error) {
        if (!state.temporaryName.isEmpty())
            removeTreeAt(state.parent.get(), state.temporaryName);
        throw failure(state, error);
    }
    removeLeftovers(state);
}

void AtomicPackageWriter::openFolder(State &state) const
{
    state.parent.reset(::open(parent_.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (state.parent.get() >= 0)
        return;
    if (errno == ENOENT)
        stopBeforeWriting(tr("the folder “%1” does not exist").arg(shownFolder(parent_)));
    stopBeforeWriting(qt_error_string(errno));
}

// Once the write has its turn, the folder it holds must still be the one the user saves into.
void AtomicPackageWriter::checkFolderInPlace(const State &state) const
{
    if (const QString cause = folderNoLongerThere(state.parent.get(), parent_); !cause.isEmpty())
        stopBeforeWriting(cause);
}

// The error the user reads: the target, the cause and what is on disk now. A write that failed
// because its folder went away meanwhile says so rather than what the system said of a name that
// was no longer there.
WriteError AtomicPackageWriter::failure(const State &state, const std::exception &error) const
{
    QString cause = QString::fromStdString(error.what());
    bool nothingWritten = dynamic_cast<const NothingWritten *>(&error) || !state.oldExists;
    if (!dynamic_cast<const NothingWritten *>(&error) && state.parent.get() >= 0) {
        if (const QString gone = folderNoLongerThere(state.parent.get(), parent_); !gone.isEmpty()) {
            cause = gone;
            nothingWritten = true;
        }
    }
    const QString name = displayFileName(decodeFileName(target_));
    if (nothingWritten)
        return WriteError(tr("“%1” could not be saved: %2, so nothing was written.").arg(name, cause), cause,
                          WriteError::Outcome::NothingWritten);
    return WriteError(tr("“%1” could not be saved: %2. The version on disk is unchanged.").arg(name, cause), cause,
                      WriteError::Outcome::OldVersionKept);
}

// Another save of the same target sweeps away the copies no write holds locked; until it is
// locked, a copy may go that way. So it is made, locked and checked to be still the one under its
// name, and made anew should the sweep have taken it.
void AtomicPackageWriter::createTemporary(State &state, bool directory) const
{
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        if (makeLockedTemporary(state, directory))
            return;
    }
    throw std::runtime_error(tr("other saves of it kept removing its working copy").toStdString());
}

// The copy is made in the folder the write holds open, never by the folder's path, which may lead
// to another folder by now.
bool AtomicPackageWriter::makeLockedTemporary(State &state, bool directory) const
{
    int file = -1;
    const QByteArray name = makeTemporaryEntry(state.parent.get(), name_, directory, file);
    Descriptor copy(file);
    reach(Step::TemporaryCreated);
    if (directory) {
        copy.reset(::openat(state.parent.get(), name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (copy.get() < 0 && errno == ENOENT)
            return false;  // swept away
        if (copy.get() < 0) {
            const int error = errno;
            removeTreeAt(state.parent.get(), name);
            fail(error);
        }
    }
    // A copy another save has locked is that save's sweep removing it. A file system without
    // locks leaves the copy unlocked, as it leaves every copy.
    if (::flock(copy.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return false;
    if (!isEntry(copy.get(), state.parent.get(), name))
        return false;  // swept away before the lock
    state.temporaryName = name;
    state.temporary.reset(copy.get());
    copy.release();
    return true;
}

void AtomicPackageWriter::writeTree(const QByteArray &path, int dirfd, int oldDirfd, const FileWrapper &wrapper)
{
    for (const auto &[name, member] : wrapper.fileWrappers()) {
        if (!FileWrapper::isValidMemberName(name))
            fail(EINVAL);
        const QByteArray encoded = encodeFileName(name);
        const QByteArray memberPath = path + '/' + encoded;
        struct stat old {};
        const bool hasOld = oldDirfd >= 0 && ::fstatat(oldDirfd, encoded.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0;
        if (member.isRegularFile()) {
            const mode_t mode = hasOld && S_ISREG(old.st_mode) ? (old.st_mode & 07777) : (0666 & ~currentUmask());
            writeRegularFile(memberPath, member.regularFileContents(), mode);
            continue;
        }
        if (::mkdirat(dirfd, encoded.constData(), 0777) != 0)
            fail(errno);
        Descriptor folder(::openat(dirfd, encoded.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (folder.get() < 0)
            fail(errno);
        Descriptor oldFolder;
        if (hasOld && S_ISDIR(old.st_mode))
            oldFolder.reset(::openat(oldDirfd, encoded.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        writeTree(memberPath, folder.get(), oldFolder.get(), member);
        syncDirectory(folder.get());
    }
}

void AtomicPackageWriter::writeRegularFile(const QByteArray &path, const QByteArray &contents, mode_t mode)
{
    Descriptor fd(::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (fd.get() < 0)
        fail(errno);
    // Exactly the mode asked for, whatever the umask; where the file system has no modes of its
    // own (FAT), the file has the mode it gives.
    ::fchmod(fd.get(), mode);
    reach(Step::FileCreated);
    writeAll(fd.get(), contents.constData(), contents.size());
    reach(Step::FileFilled);
    if (::fsync(fd.get()) != 0)
        fail(errno);
    reach(Step::FileFlushed);
}

void AtomicPackageWriter::swapIntoPlace(State &state, const FileWrapper &wrapper)
{
    const int parent = state.parent.get();
    bool exchanged = false;
    if (!state.oldExists || (!wrapper.isDirectory() && !S_ISDIR(state.old.st_mode))) {
        // Nothing in the way, or a file replacing a file: one rename does it.
        if (::renameat(parent, state.temporaryName.constData(), parent, name_.constData()) != 0)
            fail(errno);
        state.temporaryName.clear();
    } else if (::renameat2(parent, state.temporaryName.constData(), parent, name_.constData(), RENAME_EXCHANGE) == 0) {
        exchanged = true;  // the old version now lives under the temporary name
        if (wrapper.isDirectory() && S_ISDIR(state.old.st_mode))
            takeLateMembers(state, wrapper, state.temporaryName, [&] {
                ::renameat2(parent, state.temporaryName.constData(), parent, name_.constData(), RENAME_EXCHANGE);
            });
    } else if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) {
        replaceWithoutExchange(state, wrapper);
    } else {
        fail(errno);
    }
    // The new version is in place; a folder that cannot be flushed does not undo that.
    ::fsync(parent);
    if (exchanged) {
        removeTreeAt(parent, state.temporaryName);
        state.temporaryName.clear();
    }
}

// A writer that does not take turns (another program) may have put members into the old version
// after they were carried over; they would go with it. So once the new version is in place, what
// the old one holds that the new one lacks is moved across. Should a member not move, the moves
// are undone, `putBack` puts the old version back in place, and the save fails naming it.
void AtomicPackageWriter::takeLateMembers(State &state, const FileWrapper &wrapper, const QByteArray &formerName,
                                          const std::function<void()> &putBack)
{
    const int parent = state.parent.get();
    Descriptor former(::openat(parent, formerName.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    Descriptor current(::openat(parent, name_.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    std::vector<QByteArray> moved;
    try {
        if (former.get() < 0 || current.get() < 0)
            fail(errno);
        moveLateMembers(former.get(), current.get(), wrapper, {}, 0, moved);
    } catch (const std::exception &) {
        for (auto path = moved.rbegin(); path != moved.rend(); ++path)
            ::renameat(current.get(), path->constData(), former.get(), path->constData());
        putBack();
        throw;
    }
    if (!moved.empty())
        syncDirectory(current.get());
}

// For file systems without RENAME_EXCHANGE: the old version is moved aside, the new one moved in,
// and the old one put back should that fail. Between the two renames the target name is briefly
// absent, but the old version is never lost.
void AtomicPackageWriter::replaceWithoutExchange(State &state, const FileWrapper &wrapper)
{
    const int parent = state.parent.get();
    const QByteArray aside = state.temporaryName + ".old";
    if (::renameat(parent, name_.constData(), parent, aside.constData()) != 0)
        fail(errno);
    if (::renameat(parent, state.temporaryName.constData(), parent, name_.constData()) != 0) {
        const int error = errno;
        ::renameat(parent, aside.constData(), parent, name_.constData());
        fail(error);
    }
    if (wrapper.isDirectory() && S_ISDIR(state.old.st_mode))
        takeLateMembers(state, wrapper, aside, [&] {
            ::renameat(parent, name_.constData(), parent, state.temporaryName.constData());
            ::renameat(parent, aside.constData(), parent, name_.constData());
        });
    state.temporaryName.clear();
    removeTreeAt(parent, aside);
}

// Temporary copies of this target that a write left when it died; one that another write still
// holds locked is in use and stays. Copies of other targets are never touched.
void AtomicPackageWriter::removeLeftovers(const State &state) const
{
    std::vector<QByteArray> entries;
    try {
        entries = entriesOf(state.parent.get());
    } catch (const std::exception &) {
        return;
    }
    for (const QByteArray &entry : entries) {
        if (!isTemporaryNameOf(entry, name_))
            continue;
        Descriptor leftover(
            ::openat(state.parent.get(), entry.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        if (leftover.get() < 0 || ::flock(leftover.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        removeTreeAt(state.parent.get(), entry);
    }
}

}  // namespace platform
