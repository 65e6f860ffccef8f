/*
 * Reads files and folders into FileWrapper values held in memory, and passes them to
 * AtomicPackageWriter for writing. readPackage takes only the members it is asked for, opening
 * each relative to the package folder's descriptor and holding it to a size limit, while
 * readFromPath walks a whole tree through readDirectory and readRegularFile. File contents come
 * through readAll in both cases, after fstat has checked the very descriptor that is read. Reading
 * failures end in failToRead, which throws a ReadError, so a caller gets either a finished wrapper
 * or an exception.
 */
#include "file_wrapper.hpp"

#include "atomic_package_writer.hpp"
#include "bundle.hpp"
#include "file_path.hpp"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <linux/openat2.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

namespace {

// The last part of a path, trailing slashes aside.
QString lastName(QString path)
{
    // The size check keeps "/" itself from being emptied. "/a/b/" gives "b", while "/" gives an
    // empty name.
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QString tr(const char *text)
{
    return Bundle::main().localizedString(QString::fromUtf8(text));
}

[[noreturn]] void failToRead(const QByteArray &path, const QString &cause)
{
    const QString format = tr("“%1” could not be read: %2");
    // Both arguments go in with one call, so a "%2" inside a file name is not taken for a
    // placeholder.
    throw ReadError(format.arg(displayFileName(decodeFileName(path)), cause), cause);
}

[[noreturn]] void failToRead(const QByteArray &path, int error)
{
    // The error code arrives by value, so translating and formatting the message cannot overwrite
    // it the way they could errno.
    failToRead(path, qt_error_string(error));
}

// Owns a descriptor, or a negative value from a failed open, which the destructor leaves alone;
// callers can therefore wrap the result first and check it afterwards.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// Reads straight into the result: the size the file had when it was opened, and more should it
// have grown since, up to `limit` bytes; returns false when the file holds more than that.
bool readAll(int fd, const QByteArray &path, qint64 expected, qint64 limit, QByteArray &data)
{
    // The spare byte lets a file of the expected size reach its end without growing the buffer:
    // with 4 bytes expected the buffer has 5, the first read can fill 4, and the next returns 0.
    // The buffer stays within limit + 1 bytes, so limit must be below the largest qsizetype.
    data = QByteArray(qsizetype(std::clamp<qint64>(expected, 0, limit)) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        if (filled == data.size()) {
            // A full buffer of limit + 1 bytes already proves that the file is too large, without
            // reading the rest.
            if (filled > limit)
                return false;
            // Doubles the buffer, adding at least 64 KiB and stopping at limit + 1: 5 bytes grow
            // to 65541 under a limit of 100000.
            data.resize(qsizetype(std::min<qint64>(data.size() + std::max<qsizetype>(data.size(), 65536), limit + 1)));
        }
        const ssize_t n = ::read(fd, data.data() + filled, std::size_t(data.size() - filled));
        // A signal interrupted the call before any byte arrived, so the same read is simply
        // repeated.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            failToRead(path, errno);
        if (n == 0)
            break;
        filled += qsizetype(n);
    }
    if (filled > limit)
        return false;
    data.truncate(filled);
    return true;
}

std::vector<QByteArray> directoryEntries(const QByteArray &path)
{
    FileDescriptor fd(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0)
        failToRead(path, errno);
    DIR *dir = ::fdopendir(fd.get());
    if (!dir)
        failToRead(path, errno);
    // After fdopendir succeeds, closedir closes the descriptor, so the guard must let go of it or
    // it would be closed twice.
    fd.release();
    std::vector<QByteArray> names;
    for (;;) {
        // readdir returns null both at the end and on an error, and only errno tells them apart,
        // so it has to be zero before each call.
        errno = 0;
        const dirent *entry = ::readdir(dir);
        if (!entry)
            break;
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.push_back(name);
    }
    // Kept before closedir can change errno.
    const int error = errno;
    ::closedir(dir);
    if (error != 0)
        failToRead(path, error);
    // The system lists entries in no particular order; sorting by bytes gives the members a
    // repeatable one.
    std::sort(names.begin(), names.end());
    return names;
}

// What is wrong with an entry that is neither a regular file nor a folder, or "" when nothing is.
QString specialFileCause(mode_t mode, const QString &member)
{
    // An empty member name means that the package itself is being judged, which is expected to be
    // a folder; the wording changes accordingly.
    const bool isMember = !member.isEmpty();
    if (S_ISFIFO(mode))
        return isMember ? tr("%1 is a named pipe (FIFO), not a file").arg(member)
                        : tr("it is a named pipe (FIFO), not a folder");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return isMember ? tr("%1 is a device, not a file").arg(member) : tr("it is a device, not a folder");
    if (!S_ISREG(mode) && !S_ISDIR(mode))
        return isMember ? tr("%1 is not a regular file").arg(member) : tr("it is neither a file nor a folder");
    return {};
}

// Opens a member of the folder `dirfd` without blocking (a pipe must not hang the reader) and
// only where the name leads to a place inside the folder: a link may point to another member,
// never out of the folder. Sets errno; EXDEV means the name leads out.
int openBeneath(int dirfd, const QByteArray &name)
{
    open_how how{};
    how.flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    // RESOLVE_BENEATH makes the kernel refuse, with EXDEV, absolute links and ".." steps that
    // leave the folder. RESOLVE_NO_MAGICLINKS also refuses the special links found under /proc.
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    const long fd = ::syscall(SYS_openat2, dirfd, name.constData(), &how, sizeof how);
    // Only these two errors lead to the fallback; any other is already the answer, and errno still
    // holds it for the caller.
    if (fd >= 0 || (errno != ENOSYS && errno != EPERM))
        return int(fd);
    // A kernel without openat2 (or a sandbox that forbids it): no link is followed, and every
    // link counts as one that may lead out.
    const int plain = ::openat(dirfd, name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW);
    // O_NOFOLLOW reports a link as ELOOP. Once fstatat confirms that the name is a link, the error
    // becomes EXDEV, so readPackage handles it like a refusal by openat2.
    if (plain < 0 && errno == ELOOP) {
        struct stat info {};
        if (::fstatat(dirfd, name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode))
            errno = EXDEV;
    }
    return plain;
}

}  // namespace

// The message is the full sentence and cause_ the bare reason, so that a caller can build a
// sentence of its own around the reason.
ReadError::ReadError(const QString &message, const QString &cause)
    : std::runtime_error(message.toStdString()), cause_(cause)
{
}

ReadError::ReadError(const std::string &message, const QString &cause) : std::runtime_error(message), cause_(cause) {}

WriteError::WriteError(const QString &message, const QString &cause, Outcome outcome)
    : std::runtime_error(message.toStdString()), cause_(cause), outcome_(outcome)
{
}

FileWrapper::FileWrapper() = default;

FileWrapper FileWrapper::regularFile(const QByteArray &contents, const QString &preferredFilename)
{
    FileWrapper wrapper;
    wrapper.contents_ = contents;
    wrapper.preferredFilename_ = preferredFilename;
    return wrapper;
}

FileWrapper FileWrapper::directory(Members members, const QString &preferredFilename)
{
    // All names are checked before anything is moved, so a refused list throws before a wrapper
    // exists.
    for (const Member &member : members) {
        if (!isValidMemberName(member.first))
            throw std::invalid_argument("FileWrapper: invalid member name \"" + member.first.toStdString() + "\"");
    }
    FileWrapper wrapper;
    wrapper.directory_ = true;
    wrapper.members_ = std::move(members);
    wrapper.preferredFilename_ = preferredFilename;
    return wrapper;
}

bool FileWrapper::isValidMemberName(const QString &name)
{
    // Names are joined to a folder's path, where a slash or ".." would point somewhere else and a
    // zero byte would cut the name short.
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(QChar(u'\0'));
}

const FileWrapper *FileWrapper::member(const QString &name) const
{
    // With equal names the first entry wins. The pointer leads into members_, so it is valid only
    // as long as this wrapper lives and its members are not changed.
    for (const Member &entry : members_) {
        if (entry.first == name)
            return &entry.second;
    }
    return nullptr;
}

FileWrapper FileWrapper::readPackage(const QString &path, const std::vector<PackageMember> &members)
{
    const QByteArray encoded = encodeFileName(path);
    const QString name = lastName(path);
    // The package itself may be reached through a link: the user named it.
    FileDescriptor folder(::open(encoded.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (folder.get() < 0)
        failToRead(encoded, errno);
    struct stat info {};
    if (::fstat(folder.get(), &info) != 0)
        failToRead(encoded, errno);
    if (const QString cause = specialFileCause(info.st_mode, {}); !cause.isEmpty())
        failToRead(encoded, cause);
    FileWrapper package;
    package.filename_ = name;
    package.preferredFilename_ = name;
    // For a regular file the result is a wrapper that is no directory and has neither contents nor
    // members; the file is not read here.
    if (!S_ISDIR(info.st_mode))
        return package;
    package.directory_ = true;

    for (const PackageMember &wanted : members) {
        // Refusals name the package; the cause names the member.
        const auto refuse = [&](const QString &cause) { failToRead(encoded, cause); };
        // Both lambdas end in failToRead, which throws, so nothing after a call to them runs. The
        // checks below rely on this instead of returning.
        const auto refuseError = [&](int error) {
            refuse(wanted.name + QStringLiteral(": ") + qt_error_string(error));
        };
        const QByteArray memberName = encodeFileName(wanted.name);
        FileDescriptor fd(openBeneath(folder.get(), memberName));
        if (fd.get() < 0) {
            // A missing member is no failure: it is left out of the result, and the caller finds
            // out when member() returns null.
            if (errno == ENOENT)
                continue;
            if (errno == EXDEV)
                refuse(tr("%1 is a link that leads out of the package").arg(wanted.name));
            if (errno == ELOOP)
                refuse(tr("%1 is a link that leads round in a loop").arg(wanted.name));
            refuseError(errno);
        }
        // Asks about the open descriptor, not the name, so the type and size belong to the file
        // that is then read, even if the name is replaced meanwhile.
        if (::fstat(fd.get(), &info) != 0)
            refuseError(errno);
        if (const QString cause = specialFileCause(info.st_mode, wanted.name); !cause.isEmpty())
            refuse(cause);
        FileWrapper member;
        member.filename_ = wanted.name;
        member.preferredFilename_ = wanted.name;
        // A member that is a folder is recorded as a directory without members; its contents are
        // not read.
        member.directory_ = S_ISDIR(info.st_mode);
        if (!member.directory_) {
            const auto tooLarge = [&] {
                constexpr qint64 MiB = 1024 * 1024;
                if (!wanted.tooLarge.isEmpty())
                    refuse(wanted.tooLarge);
                // Whole multiples are shown in MiB: 2097152 gives "2 MiB", while 1000 gives "1000
                // bytes".
                refuse(wanted.maxSize % MiB == 0
                           ? tr("%1 is larger than %2 MiB").arg(wanted.name).arg(wanted.maxSize / MiB)
                           : tr("%1 is larger than %2 bytes").arg(wanted.name).arg(wanted.maxSize));
            };
            // Refuses by the reported size before memory is set aside; readAll checks the limit
            // again, because the file may have grown since.
            if (qint64(info.st_size) > wanted.maxSize)
                tooLarge();
            if (!readAll(fd.get(), encoded + '/' + memberName, qint64(info.st_size), wanted.maxSize, member.contents_))
                tooLarge();
        }
        package.members_.emplace_back(wanted.name, std::move(member));
    }
    return package;
}

FileWrapper FileWrapper::readFromPath(const QString &path)
{
    const QByteArray encoded = encodeFileName(path);
    struct stat info {};
    // stat follows a link at the path the caller named; below it, readDirectory uses lstat and
    // does not.
    if (::stat(encoded.constData(), &info) != 0)
        failToRead(encoded, errno);
    if (!S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode))
        failToRead(encoded, specialFileCause(info.st_mode, {}));
    const QString name = lastName(path);
    return S_ISDIR(info.st_mode) ? readDirectory(encoded, name, 0) : readRegularFile(encoded, name);
}

QByteArray FileWrapper::readRegularFileContents(const QString &path)
{
    return readRegularFile(encodeFileName(path), lastName(path)).contents_;
}

FileWrapper FileWrapper::readDirectory(const QByteArray &path, const QString &name, int depth)
{
    // The top folder has depth 0 and depth kMaxDepth is still accepted. The check runs before the
    // folder is opened and bounds the recursion.
    if (depth > kMaxDepth)
        failToRead(path, tr("its folders nest more than %1 deep").arg(kMaxDepth));
    FileWrapper wrapper;
    wrapper.directory_ = true;
    wrapper.filename_ = name;
    wrapper.preferredFilename_ = name;
    for (const QByteArray &entry : directoryEntries(path)) {
        const QByteArray child = path + '/' + entry;
        struct stat info {};
        // Links are not followed: one could lead anywhere, or round in a loop.
        if (::lstat(child.constData(), &info) != 0)
            failToRead(child, errno);
        // Links, pipes, sockets and devices are passed over without an error, so the wrapper does
        // not contain them and writing it out would not recreate them.
        if (!S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode))
            continue;
        const QString memberName = decodeFileName(entry);
        wrapper.members_.emplace_back(memberName, S_ISDIR(info.st_mode) ? readDirectory(child, memberName, depth + 1)
                                                                        : readRegularFile(child, memberName));
    }
    return wrapper;
}

FileWrapper FileWrapper::readRegularFile(const QByteArray &path, const QString &name)
{
    // Non-blocking, so that a pipe put in the place of a file between the check and the opening
    // cannot make the read hang; it is refused by the check below.
    FileDescriptor fd(::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0)
        failToRead(path, errno);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        failToRead(path, errno);
    if (!S_ISREG(info.st_mode))
        failToRead(path, tr("it is not a regular file"));
    FileWrapper wrapper;
    wrapper.filename_ = name;
    wrapper.preferredFilename_ = name;
    // The limit is one below the largest qsizetype so that limit + 1 in readAll does not overflow.
    readAll(fd.get(), path, qint64(info.st_size), std::numeric_limits<qsizetype>::max() - 1, wrapper.contents_);
    return wrapper;
}

void FileWrapper::writeToPath(const QString &path) const
{
    AtomicPackageWriter(path).write(*this);
}

}  // namespace platform
