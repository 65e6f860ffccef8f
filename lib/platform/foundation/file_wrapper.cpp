#include "file_wrapper.hpp"

#include "atomic_package_writer.hpp"
#include "bundle.hpp"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Folders deeper than this are refused; it also ends a loop of symbolic links between folders.
constexpr int kMaxDepth = 32;

[[noreturn]] void failToRead(const QByteArray &path, const QString &cause)
{
    const QString format = Bundle::main().localizedString(QStringLiteral("“%1” could not be read: %2"));
    throw std::runtime_error(format.arg(QFile::decodeName(path), cause).toStdString());
}

[[noreturn]] void failToRead(const QByteArray &path, int error)
{
    failToRead(path, qt_error_string(error));
}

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
// have grown since.
QByteArray readAll(int fd, const QByteArray &path, qint64 expected)
{
    QByteArray data(qsizetype(std::max<qint64>(expected, 0)) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        if (filled == data.size())
            data.resize(data.size() + std::max<qsizetype>(data.size(), 65536));
        const ssize_t n = ::read(fd, data.data() + filled, std::size_t(data.size() - filled));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            failToRead(path, errno);
        if (n == 0)
            break;
        filled += qsizetype(n);
    }
    data.truncate(filled);
    return data;
}

std::vector<QByteArray> directoryEntries(const QByteArray &path)
{
    FileDescriptor fd(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0)
        failToRead(path, errno);
    DIR *dir = ::fdopendir(fd.get());
    if (!dir)
        failToRead(path, errno);
    fd.release();
    std::vector<QByteArray> names;
    for (;;) {
        errno = 0;
        const dirent *entry = ::readdir(dir);
        if (!entry)
            break;
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.push_back(name);
    }
    const int error = errno;
    ::closedir(dir);
    if (error != 0)
        failToRead(path, error);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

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
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/')
           && !name.contains(QChar(u'\0'));
}

const FileWrapper *FileWrapper::member(const QString &name) const
{
    for (const Member &entry : members_) {
        if (entry.first == name)
            return &entry.second;
    }
    return nullptr;
}

FileWrapper FileWrapper::readFromPath(const QString &path)
{
    const QByteArray encoded = QFile::encodeName(path);
    struct stat info {};
    if (::stat(encoded.constData(), &info) != 0)
        failToRead(encoded, errno);
    if (!S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode))
        failToRead(encoded, Bundle::main().localizedString(QStringLiteral("it is neither a file nor a folder")));
    const QString name = QFileInfo(path).fileName();
    return S_ISDIR(info.st_mode) ? readDirectory(encoded, name, 0) : readRegularFile(encoded, name);
}

FileWrapper FileWrapper::readDirectory(const QByteArray &path, const QString &name, int depth)
{
    if (depth >= kMaxDepth)
        failToRead(path, Bundle::main().localizedString(QStringLiteral("its folders nest too deeply")));
    FileWrapper wrapper;
    wrapper.directory_ = true;
    wrapper.filename_ = name;
    wrapper.preferredFilename_ = name;
    for (const QByteArray &entry : directoryEntries(path)) {
        const QByteArray child = path + '/' + entry;
        struct stat info {};
        if (::stat(child.constData(), &info) != 0)
            failToRead(child, errno);
        if (!S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode))
            continue;
        const QString memberName = QFile::decodeName(entry);
        wrapper.members_.emplace_back(memberName, S_ISDIR(info.st_mode)
                                                       ? readDirectory(child, memberName, depth + 1)
                                                       : readRegularFile(child, memberName));
    }
    return wrapper;
}

FileWrapper FileWrapper::readRegularFile(const QByteArray &path, const QString &name)
{
    // Non-blocking, so that a pipe put in the place of a file between the check and the opening
    // cannot make the read hang; it is refused by the check below.
    FileDescriptor fd(::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0)
        failToRead(path, errno);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        failToRead(path, errno);
    if (!S_ISREG(info.st_mode))
        failToRead(path, Bundle::main().localizedString(QStringLiteral("it is not a regular file")));
    FileWrapper wrapper = regularFile(readAll(fd.get(), path, qint64(info.st_size)), name);
    wrapper.filename_ = name;
    return wrapper;
}

void FileWrapper::writeToPath(const QString &path) const
{
    AtomicPackageWriter(path).write(*this);
}

}  // namespace platform
