#pragma once
// Another program saving into a folder: a child process that takes the folder's lock (flock), as
// a save takes it, and holds it until the test releases it or, at the latest, `seconds` after it
// took it. A save that waits longer than the holder holds goes through, so a test can tell a save
// that gives up soon from one that waits as long as it takes.

#include <QFile>
#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

class FolderLockHolder {
public:
    FolderLockHolder(const QString &folder, int seconds)
    {
        int taken[2], end[2];
        if (::pipe2(taken, O_CLOEXEC) != 0 || ::pipe2(end, O_CLOEXEC) != 0)
            return;
        const QByteArray path = QFile::encodeName(folder);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(taken[0]);
            ::close(end[1]);
            const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY);
            char byte = 'L';
            if (fd < 0 || ::flock(fd, LOCK_EX) != 0 || ::write(taken[1], &byte, 1) != 1)
                ::_exit(1);
            pollfd told{end[0], POLLIN, 0};
            while (::poll(&told, 1, seconds * 1000) < 0 && errno == EINTR) {}
            ::_exit(0);
        }
        ::close(taken[1]);
        ::close(end[0]);
        end_ = end[1];
        char byte = 0;
        holding_ = pid_ > 0 && ::read(taken[0], &byte, 1) == 1;
        ::close(taken[0]);
    }
    ~FolderLockHolder() { release(); }
    FolderLockHolder(const FolderLockHolder &) = delete;
    FolderLockHolder &operator=(const FolderLockHolder &) = delete;

    // Whether the child took the lock.
    bool holding() const { return holding_; }

    // Ends the child's hold, and the child.
    void release()
    {
        if (end_ >= 0)
            ::close(end_);
        end_ = -1;
        if (pid_ > 0) {
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
        pid_ = -1;
        holding_ = false;
    }

private:
    pid_t pid_ = -1;
    int end_ = -1;
    bool holding_ = false;
};
