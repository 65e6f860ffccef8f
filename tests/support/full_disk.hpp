#pragma once
// A disk with no space left, for the tests of writes that fail for want of it: a small file system
// in memory (tmpfs) of its own, mounted on a new folder. Files put there first stay; fill() then
// takes every byte that is left. Mounting needs root (tests in CI run as root); elsewhere
// mounted() is false and the test skips, or fails when CI=true.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

class FullDisk {
public:
    explicit FullDisk(qint64 bytes = 256 * 1024)
    {
        const QByteArray path = QFile::encodeName(folder_.path());
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
        mounted_ = folder_.isValid() && ::mount("tmpfs", path.constData(), "tmpfs", 0, options.constData()) == 0;
    }
    ~FullDisk()
    {
        if (mounted_)
            ::umount2(QFile::encodeName(folder_.path()).constData(), MNT_DETACH);
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    bool mounted() const { return mounted_; }
    QString path() const { return folder_.path(); }
    QString filePath(const QString &name) const { return folder_.filePath(name); }

    // Writes every byte the file system has left into a file of its own, then gives `room` bytes
    // back: a write larger than that fills the disk on its way.
    void fill(qint64 room = 0) const
    {
        const int fd = ::open(QFile::encodeName(filePath(QStringLiteral(".filler"))).constData(),
                              O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            return;
        const QByteArray block(4096, '\0');
        while (::write(fd, block.constData(), std::size_t(block.size())) > 0) {}
        // The last bytes of a block that did not fit whole.
        while (::write(fd, block.constData(), 1) > 0) {}
        if (room > 0)
            (void)::ftruncate(fd, std::max<off_t>(0, ::lseek(fd, 0, SEEK_END) - off_t(room)));
        ::close(fd);
    }
    // The names in the disk's folder other than the filler.
    QStringList entries() const
    {
        QStringList names =
            QDir(path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        names.removeAll(QStringLiteral(".filler"));
        return names;
    }

private:
    QTemporaryDir folder_;
    bool mounted_ = false;
};

// In a test: skips where no disk can be mounted, fails there when CI=true.
#define REQUIRE_FULL_DISK(disk)                                                                                        \
    if (!(disk).mounted()) {                                                                                           \
        if (qEnvironmentVariable("CI") == QLatin1String("true"))                                                       \
            FAIL() << "cannot mount a small disk (tmpfs) here; the tests in CI run as root";                           \
        GTEST_SKIP() << "cannot mount a small disk (tmpfs) here: the test needs root";                                 \
    }
