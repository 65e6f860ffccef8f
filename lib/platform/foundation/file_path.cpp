/*
 * Converts file names between the system's bytes and QString without losing any byte, and does the
 * file work that depends on it. Bytes that are not valid UTF-8 travel as lone low surrogates, and
 * both directions fall back on Qt's own conversion when a name holds none. Functions that ask the
 * system about a path encode it first, and names read from folders or links are decoded on the way
 * back. writeUnderName builds on all this: it follows links, lets the callback write under a name
 * Qt can spell, then renames the result onto the real bytes.
 */
#include "file_path.hpp"

#include <QFile>
#include <QFileDevice>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Added to the raw byte: 0xE9 becomes U+DCE9, and subtracting the base gives 0xE9 back.
constexpr char16_t kEscapeBase = 0xDC00;

bool isEscapedByte(QChar c)
{
    // The range starts at 0x80 because a byte below that is plain ASCII and is not escaped.
    return c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF;
}

// An escaped byte is a low surrogate that does not follow a high one.
bool isEscapeAt(const QString &text, qsizetype i)
{
    // A low surrogate after a high one is half of a real character, such as an emoji, and has to
    // be converted together with its other half. An escape right after an emoji still counts,
    // since the unit before it is then a low surrogate.
    return isEscapedByte(text[i]) && (i == 0 || !text[i - 1].isHighSurrogate());
}

// The length of the valid UTF-8 sequence at `i`, or 0.
int validSequenceLength(const unsigned char *s, qsizetype i, qsizetype n)
{
    const unsigned char lead = s[i];
    int length = 0;
    char32_t min = 0;
    char32_t code = 0;
    // 0x80 to 0xBF only continue a sequence, 0xC0 and 0xC1 could only start overlong forms, and
    // leads above 0xF4 would pass U+10FFFF; all of these fall through to 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, min = 0x80, code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, min = 0x800, code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, min = 0x10000, code = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > n)
        return 0;
    for (int k = 1; k < length; ++k) {
        if ((s[i + k] & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (s[i + k] & 0x3F);
    }
    // The bit patterns alone let too much through: E0 80 80 yields 0, below the 0x800 a three-byte
    // form must reach, ED A0 80 yields the surrogate U+D800, and F4 90 80 80 yields 0x110000.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

// The entry of `folder` that QFile::decodeName shows as `shown`, when there is exactly one.
std::optional<QByteArray> entryShownAs(const QString &folder, const QString &shown)
{
    // The folder is empty when the name lies directly under the root, because "/x" splits into ""
    // and "x".
    std::unique_ptr<DIR, int (*)(DIR *)> dir(
        ::opendir(encodeFileName(folder.isEmpty() ? QStringLiteral("/") : folder).constData()), ::closedir);
    if (!dir)
        return std::nullopt;
    std::optional<QByteArray> found;
    while (const dirent *entry = ::readdir(dir.get())) {
        const QByteArray name(entry->d_name);
        if (QFile::decodeName(name) != shown)
            continue;
        if (found)
            return std::nullopt;  // two names look the same
        found = name;
    }
    return found;
}

}  // namespace

QString decodeFileName(const QByteArray &path)
{
    const auto *s = reinterpret_cast<const unsigned char *>(path.constData());
    const qsizetype n = path.size();
    QString result;
    result.reserve(n);
    qsizetype plain = 0;  // start of the valid run not yet appended
    for (qsizetype i = 0; i < n;) {
        if (s[i] < 0x80) {
            ++i;
            continue;
        }
        const int length = validSequenceLength(s, i, n);
        if (length > 0) {
            i += length;
            continue;
        }
        // The valid run before the bad byte is flushed first, to keep the order. For the bytes 61
        // E9 62, "a" is appended, then U+DCE9, and plain moves to 2, so "b" follows after the
        // loop.
        result += QString::fromUtf8(path.constData() + plain, i - plain);
        result += QChar(char16_t(kEscapeBase + s[i]));
        plain = ++i;
    }
    // An escape sets plain to at least 1, so 0 means that no byte was escaped and Qt can decode
    // the whole name.
    if (plain == 0)
        return QFile::decodeName(path);
    result += QString::fromUtf8(path.constData() + plain, n - plain);
    return result;
}

QByteArray encodeFileName(const QString &path)
{
    qsizetype i = 0;
    while (i < path.size() && !isEscapeAt(path, i))
        ++i;
    if (i == path.size())
        return QFile::encodeName(path);
    QByteArray result;
    // One UTF-16 unit needs at most three bytes of UTF-8; a surrogate pair needs four for its two
    // units.
    result.reserve(path.size() * 3);
    qsizetype plain = 0;
    for (; i < path.size(); ++i) {
        if (!isEscapeAt(path, i))
            continue;
        result += QStringView(path).mid(plain, i - plain).toUtf8();
        result += char(path[i].unicode() - kEscapeBase);
        plain = i + 1;
    }
    result += QStringView(path).mid(plain).toUtf8();
    return result;
}

QString displayFileName(const QString &path)
{
    QString shown = path;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (isEscapeAt(path, i))
            shown[i] = QChar::ReplacementCharacter;
    }
    return shown;
}

QString pathFromDialog(const QString &path)
{
    if (!path.contains(QChar::ReplacementCharacter))
        return path;
    QStringList names = path.split(QLatin1Char('/'));
    // Goes from left to right, so that a folder name restored in one round is part of the path
    // searched in the next. The first part is empty for an absolute path and needs no lookup.
    for (qsizetype i = 1; i < names.size(); ++i) {
        if (!names[i].contains(QChar::ReplacementCharacter))
            continue;
        const QString folder = names.mid(0, i).join(QLatin1Char('/'));
        if (const std::optional<QByteArray> entry = entryShownAs(folder, names[i]))
            names[i] = decodeFileName(*entry);
    }
    return names.join(QLatin1Char('/'));
}

namespace {

// As many links as the system itself follows in one path.
constexpr int kMaxLinks = 40;

std::optional<QByteArray> readLink(const QByteArray &path)
{
    QByteArray target(4096, '\0');
    const ssize_t length = ::readlink(path.constData(), target.data(), std::size_t(target.size()));
    // readlink cuts a long target without an error, so a result that fills the buffer may be
    // incomplete and is treated as a failure.
    if (length < 0 || length >= target.size())
        return std::nullopt;
    target.truncate(length);
    return target;
}

QByteArray folderOf(const QByteArray &path)
{
    // "/a/b" gives "/a", "/b" gives "/", and a bare "b" gives ".".
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

struct FileDescriptor {
    // The destructor closes unconditionally, so build one only from a descriptor that opened
    // successfully.
    explicit FileDescriptor(int descriptor) : fd(descriptor) {}
    int fd;
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    ~FileDescriptor() { ::close(fd); }
};

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A name of plain characters no other file in the folder has yet, ending as `path` ends.
QByteArray standInName(const QByteArray &path)
{
    const QByteArray name = path.mid(path.lastIndexOf('/') + 1);
    const qsizetype dot = name.lastIndexOf('.');
    const QByteArray suffix = dot > 0 ? name.mid(dot) : QByteArray();
    const bool plain = std::all_of(suffix.begin(), suffix.end(), [](char c) { return c > 0x20 && c < 0x7F; });
    return ".kestro-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36) + (plain ? suffix : "");
}

}  // namespace

QString linkTarget(const QString &path)
{
    QByteArray reached = encodeFileName(path);
    for (int i = 0; i < kMaxLinks; ++i) {
        // Reading fails for anything that is not a link, a missing file included, so the walk ends
        // on the last name reached. That is how a dangling link yields the name it points to.
        const std::optional<QByteArray> target = readLink(reached);
        if (!target)
            break;
        // A relative target counts from the folder of the link: "/a/l" pointing to "../b" becomes
        // "/a/../b".
        reached = target->startsWith('/') ? *target : folderOf(reached) + '/' + *target;
    }
    return decodeFileName(reached);
}

bool isFolderAt(const QString &path)
{
    struct stat info {};
    return ::stat(encodeFileName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

SpecialFile specialFileAt(const QString &path)
{
    struct stat info {};
    if (::stat(encodeFileName(path).constData(), &info) != 0)
        return SpecialFile::None;
    if (S_ISFIFO(info.st_mode))
        return SpecialFile::Pipe;
    if (S_ISSOCK(info.st_mode))
        return SpecialFile::Socket;
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        return SpecialFile::Device;
    return SpecialFile::None;
}

bool writeWhole(QFileDevice &file, QByteArrayView data)
{
    while (!data.isEmpty()) {
        const qint64 written = file.write(data.data(), data.size());
        // Zero counts as failure too; otherwise a file that accepts nothing would keep this loop
        // running forever.
        if (written <= 0)
            return false;
        data = data.sliced(written);
    }
    return true;
}

bool writeUnderName(const QString &path, const std::function<bool(const QString &reachable)> &write, QString *reason)
{
    if (encodeFileName(path) == QFile::encodeName(path))
        return write(path);
    // The link has to be resolved before the rename below, which would otherwise replace the link
    // rather than the file behind it.
    const QByteArray target = encodeFileName(linkTarget(path));
    const QByteArray folder = folderOf(target);
    // The descriptor keeps standing for the same folder even if that folder is renamed while the
    // callback writes, and it serves both the /proc path and renameat.
    const int folderFd = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        if (reason)
            *reason = systemReason(errno);
        return false;
    }
    const FileDescriptor folderHandle{folderFd};
    // If the folder's bytes survive a round trip through Qt, its path is used directly. Otherwise
    // the path goes through /proc/self/fd, which is plain ASCII and works only while folderHandle
    // is open.
    const QString reachableFolder = QFile::encodeName(QFile::decodeName(folder)) == folder
                                        ? QFile::decodeName(folder)
                                        : QStringLiteral("/proc/self/fd/%1").arg(folderFd);
    const QByteArray standIn = standInName(target);
    if (!write(reachableFolder + QLatin1Char('/') + QString::fromLatin1(standIn)))
        return false;
    const QByteArray name = target.mid(target.lastIndexOf('/') + 1);
    // Both names lie in the same folder, so the rename stays within it and replaces an existing
    // file in one step.
    if (::renameat(folderFd, standIn.constData(), folderFd, name.constData()) == 0)
        return true;
    // Saved at once, because unlinkat may overwrite errno.
    const int error = errno;
    ::unlinkat(folderFd, standIn.constData(), 0);
    if (reason)
        *reason = systemReason(error);
    return false;
}

}  // namespace platform
