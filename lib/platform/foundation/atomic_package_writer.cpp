#include "atomic_package_writer.hpp"

#include "bundle.hpp"
#include "file_path.hpp"
#include "file_wrapper.hpp"
#include "logging.hpp"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Folders deeper than this are neither carried over nor removed.
constexpr int kMaxDepth = 64;

// A failure inside the write; write() turns it into the message the user sees.
[[noreturn]] void fail(int error)
{
    throw std::runtime_error(qt_error_string(error).toStdString());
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
    if (::unlinkat(dirfd, name.constData(), 0) == 0 || (errno != EISDIR && errno != EPERM) || depth > kMaxDepth)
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
    Descriptor to(::openat(toDir, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode & 07777));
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
        return;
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
            qCWarning(platformLog, "%s: a device or socket in a package is not carried over to its new version",
                      name.constData());
        }
    }
}

// The path to write to, absolute: a symbolic link is followed, so the package it points to is
// replaced, not the link.
QByteArray resolvedTarget(const QString &targetPath)
{
    QByteArray path = encodeFileName(targetPath);
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    if (!path.startsWith('/')) {
        char *cwd = ::getcwd(nullptr, 0);
        if (cwd) {
            path = QByteArray(cwd) + '/' + path;
            std::free(cwd);
        }
    }
    struct stat info {};
    if (::lstat(path.constData(), &info) == 0 && S_ISLNK(info.st_mode)) {
        if (char *real = ::realpath(path.constData(), nullptr)) {
            path = QByteArray(real);
            std::free(real);
        }
    }
    return path;
}

}  // namespace

struct AtomicPackageWriter::State {
    Descriptor parent;
    QByteArray temporaryName;  // in the parent folder; empty until made
    Descriptor temporary;      // open and locked while the write runs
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
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

void AtomicPackageWriter::write(const FileWrapper &wrapper)
{
    State state;
    try {
        state.parent.reset(::open(parent_.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (state.parent.get() < 0)
            fail(errno);
        state.oldExists = ::fstatat(state.parent.get(), name_.constData(), &state.old, AT_SYMLINK_NOFOLLOW) == 0;
        createTemporary(state, wrapper.isDirectory());
        const QByteArray temporaryPath = parent_ + '/' + state.temporaryName;
        if (wrapper.isDirectory()) {
            writeTree(temporaryPath, state.temporary.get(), wrapper);
            if (state.oldIsDirectory()) {
                Descriptor old(::openat(state.parent.get(), name_.constData(),
                                        O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
                if (old.get() < 0)
                    fail(errno);
                carryOver(old.get(), state.temporary.get(), wrapper, 0);
            }
            // Permissions last, so a folder without write permission can still be filled first.
            const mode_t mode = state.oldIsDirectory() ? (state.old.st_mode & 07777) : (0777 & ~currentUmask());
            if (::fchmod(state.temporary.get(), mode) != 0)
                fail(errno);
            syncDirectory(state.temporary.get());
        } else {
            writeRegularFile(temporaryPath, wrapper.regularFileContents());
        }
        swapIntoPlace(state, wrapper.isDirectory());
    } catch (const std::exception &error) {
        if (!state.temporaryName.isEmpty())
            removeTreeAt(state.parent.get(), state.temporaryName);
        const QString format = Bundle::main().localizedString(
            QStringLiteral("“%1” could not be saved: %2. The version on disk is unchanged."));
        throw std::runtime_error(format.arg(displayFileName(decodeFileName(target_)),
                                            QString::fromStdString(error.what()))
                                     .toStdString());
    }
    removeLeftovers(state);
}

void AtomicPackageWriter::createTemporary(State &state, bool directory) const
{
    QByteArray path = parent_ + "/." + name_ + ".saving-XXXXXX";
    if (directory) {
        if (!::mkdtemp(path.data()))
            fail(errno);
        state.temporaryName = path.mid(parent_.size() + 1);
        state.temporary.reset(::openat(state.parent.get(), state.temporaryName.constData(),
                                       O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    } else {
        state.temporary.reset(::mkostemp(path.data(), O_CLOEXEC));
        if (state.temporary.get() >= 0) {
            state.temporaryName = path.mid(parent_.size() + 1);
            const bool oldIsFile = state.oldExists && S_ISREG(state.old.st_mode);
            ::fchmod(state.temporary.get(), oldIsFile ? (state.old.st_mode & 07777) : (0666 & ~currentUmask()));
        }
    }
    if (state.temporary.get() < 0)
        fail(errno);
    // Marks the copy as in use; a lock on a new file cannot be refused.
    ::flock(state.temporary.get(), LOCK_EX | LOCK_NB);
}

void AtomicPackageWriter::writeTree(const QByteArray &path, int dirfd, const FileWrapper &wrapper)
{
    for (const auto &[name, member] : wrapper.fileWrappers()) {
        if (!FileWrapper::isValidMemberName(name))
            fail(EINVAL);
        const QByteArray encoded = encodeFileName(name);
        const QByteArray memberPath = path + '/' + encoded;
        if (member.isRegularFile()) {
            writeRegularFile(memberPath, member.regularFileContents());
            continue;
        }
        if (::mkdirat(dirfd, encoded.constData(), 0777) != 0)
            fail(errno);
        Descriptor folder(::openat(dirfd, encoded.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (folder.get() < 0)
            fail(errno);
        writeTree(memberPath, folder.get(), member);
        syncDirectory(folder.get());
    }
}

void AtomicPackageWriter::writeRegularFile(const QByteArray &path, const QByteArray &contents)
{
    Descriptor fd(::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666));
    if (fd.get() < 0)
        fail(errno);
    writeAll(fd.get(), contents.constData(), contents.size());
    if (::fsync(fd.get()) != 0)
        fail(errno);
}

void AtomicPackageWriter::swapIntoPlace(State &state, bool isDirectory)
{
    const int parent = state.parent.get();
    bool exchanged = false;
    if (!state.oldExists || (!isDirectory && !S_ISDIR(state.old.st_mode))) {
        // Nothing in the way, or a file replacing a file: one rename does it.
        if (::renameat(parent, state.temporaryName.constData(), parent, name_.constData()) != 0)
            fail(errno);
        state.temporaryName.clear();
    } else if (::renameat2(parent, state.temporaryName.constData(), parent, name_.constData(), RENAME_EXCHANGE) == 0) {
        exchanged = true;  // the old version now lives under the temporary name
    } else if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) {
        replaceWithoutExchange(state);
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

// For file systems without RENAME_EXCHANGE: the old version is moved aside, the new one moved in,
// and the old one put back should that fail. Between the two renames the target name is briefly
// absent, but the old version is never lost.
void AtomicPackageWriter::replaceWithoutExchange(State &state)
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
        Descriptor leftover(::openat(state.parent.get(), entry.constData(),
                                     O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        if (leftover.get() < 0 || ::flock(leftover.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        removeTreeAt(state.parent.get(), entry);
    }
}

}  // namespace platform
