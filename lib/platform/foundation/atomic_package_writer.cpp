#include "atomic_package_writer.hpp"

#include "bundle.hpp"
#include "file_wrapper.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// A failure inside the write; write() turns it into the message the user sees.
[[noreturn]] void fail(int error)
{
    throw std::runtime_error(qt_error_string(error).toStdString());
}

mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

void syncPath(const QByteArray &path, int flags)
{
    const int fd = ::open(path.constData(), flags | O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        fail(errno);
    const int result = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    // Some file systems cannot flush a folder; the files in it were flushed already.
    if (result != 0 && error != EINVAL && error != EROFS)
        fail(error);
}

void syncDirectory(const QByteArray &path)
{
    syncPath(path, O_DIRECTORY);
}

void writeAll(int fd, const QByteArray &contents)
{
    const char *data = contents.constData();
    qsizetype left = contents.size();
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

void removeTree(const QByteArray &path)
{
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0)
        return;
    if (S_ISDIR(info.st_mode))
        QDir(QFile::decodeName(path)).removeRecursively();
    else
        ::unlink(path.constData());
}

// The path to write to: a symbolic link is followed, so the package it points to is replaced,
// not the link.
QByteArray resolvedTarget(const QString &targetPath)
{
    const QFileInfo info(targetPath);
    if (info.isSymLink() && info.exists())
        return QFile::encodeName(info.canonicalFilePath());
    return QFile::encodeName(info.absoluteFilePath());
}

}  // namespace

AtomicPackageWriter::AtomicPackageWriter(const QString &targetPath)
    : target_(resolvedTarget(targetPath)),
      parent_(QFile::encodeName(QFileInfo(QFile::decodeName(target_)).absolutePath()))
{
}

AtomicPackageWriter::~AtomicPackageWriter() = default;

void AtomicPackageWriter::write(const FileWrapper &wrapper)
{
    QByteArray temporary;
    try {
        temporary = createTemporary(wrapper.isDirectory());
        writeTree(temporary, wrapper);
        swapIntoPlace(temporary, wrapper.isDirectory());
    } catch (const std::exception &error) {
        if (!temporary.isEmpty())
            removeTree(temporary);
        const QString format = Bundle::main().localizedString(
            QStringLiteral("“%1” could not be saved: %2. The version on disk is unchanged."));
        throw std::runtime_error(
            format.arg(QFile::decodeName(target_), QString::fromStdString(error.what())).toStdString());
    }
}

QByteArray AtomicPackageWriter::createTemporary(bool directory) const
{
    QByteArray path = parent_ + "/." + QFile::encodeName(QFileInfo(QFile::decodeName(target_)).fileName())
                      + ".saving-XXXXXX";
    const mode_t mask = currentUmask();
    if (directory) {
        if (!::mkdtemp(path.data()))
            fail(errno);
        ::chmod(path.constData(), 0777 & ~mask);
        return path;
    }
    const int fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0)
        fail(errno);
    ::fchmod(fd, 0666 & ~mask);
    ::close(fd);
    return path;
}

void AtomicPackageWriter::writeTree(const QByteArray &path, const FileWrapper &wrapper)
{
    if (wrapper.isRegularFile()) {
        writeRegularFile(path, wrapper.regularFileContents());
        return;
    }
    writeDirectoryMembers(path, wrapper);
    syncDirectory(path);
}

void AtomicPackageWriter::writeDirectoryMembers(const QByteArray &path, const FileWrapper &wrapper)
{
    for (const auto &[name, member] : wrapper.fileWrappers()) {
        if (!FileWrapper::isValidMemberName(name))
            fail(EINVAL);
        const QByteArray memberPath = path + '/' + QFile::encodeName(name);
        if (member.isDirectory() && ::mkdir(memberPath.constData(), 0777) != 0)
            fail(errno);
        writeTree(memberPath, member);
    }
}

void AtomicPackageWriter::writeRegularFile(const QByteArray &path, const QByteArray &contents)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0)
        fail(errno);
    try {
        writeAll(fd, contents);
        if (::fsync(fd) != 0)
            fail(errno);
    } catch (...) {
        ::close(fd);
        throw;
    }
    if (::close(fd) != 0)
        fail(errno);
}

void AtomicPackageWriter::swapIntoPlace(const QByteArray &temporary, bool isDirectory)
{
    struct stat info {};
    const bool targetExists = ::lstat(target_.constData(), &info) == 0;
    if (!targetExists || (!isDirectory && !S_ISDIR(info.st_mode))) {
        // Nothing in the way, or a file replacing a file: one rename does it.
        if (::rename(temporary.constData(), target_.constData()) != 0)
            fail(errno);
    } else if (::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, target_.constData(),
                           RENAME_EXCHANGE) == 0) {
        removeTree(temporary);  // the old version now lives under the temporary name
    } else if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) {
        replaceWithoutExchange(temporary);
    } else {
        fail(errno);
    }
    // The new version is in place; a folder that cannot be flushed does not undo that.
    try {
        syncDirectory(parent_);
    } catch (const std::exception &) {
    }
}

// For file systems without RENAME_EXCHANGE: the old version is moved aside, the new one moved in,
// and the old one put back should that fail. Between the two renames the target name is briefly
// absent, but the old version is never lost.
void AtomicPackageWriter::replaceWithoutExchange(const QByteArray &temporary)
{
    const QByteArray aside = temporary + ".old";
    if (::rename(target_.constData(), aside.constData()) != 0)
        fail(errno);
    if (::rename(temporary.constData(), target_.constData()) != 0) {
        const int error = errno;
        ::rename(aside.constData(), target_.constData());
        fail(error);
    }
    removeTree(aside);
}

}  // namespace platform
