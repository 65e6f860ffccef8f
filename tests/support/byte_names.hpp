#pragma once
// File names as bytes, for the tests of names that are not UTF-8, which Qt cannot give or reach:
// QProcess encodes its arguments as UTF-8, QDir lists no such name and QTemporaryDir cannot
// remove one.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <ftw.h>
#include <optional>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char **environ;

struct ByteArgumentsRun {
    int status = -1;  // the exit status; -1 when the program did not exit by itself
    QByteArray out;
    QByteArray err;
};

// None when the program cannot be started.
inline std::optional<ByteArgumentsRun> runWithByteArguments(const QByteArray &program,
                                                            const std::vector<QByteArray> &args)
{
    QTemporaryFile out, err;
    if (!out.open() || !err.open())
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out.handle(), 1);
    posix_spawn_file_actions_adddup2(&actions, err.handle(), 2);
    std::vector<char *> argv{const_cast<char *>(program.constData())};
    for (const QByteArray &arg : args)
        argv.push_back(const_cast<char *>(arg.constData()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.constData(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return std::nullopt;
    int status = 0;
    ::waitpid(pid, &status, 0);
    ByteArgumentsRun run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    out.seek(0);
    err.seek(0);
    run.out = out.readAll();
    run.err = err.readAll();
    return run;
}

// The names in the folder, sorted.
inline QList<QByteArray> namesIn(const QByteArray &folder)
{
    QList<QByteArray> names;
    DIR *dir = ::opendir(folder.constData());
    while (const dirent *entry = dir ? ::readdir(dir) : nullptr) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names << name;
    }
    if (dir)
        ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// Removes what is in the folder, whatever the names.
inline void removeAllIn(const QByteArray &folder)
{
    for (const QByteArray &name : namesIn(folder)) {
        ::nftw((folder + '/' + name).constData(),
               [](const char *path, const struct stat *, int, FTW *) { return ::remove(path); }, 16,
               FTW_DEPTH | FTW_PHYS);
    }
}

// Empties the folder when it goes, whatever the names (before its QTemporaryDir removes it).
class EmptiedOnExit {
public:
    explicit EmptiedOnExit(QByteArray folder) : folder_(std::move(folder)) {}
    EmptiedOnExit(const EmptiedOnExit &) = delete;
    EmptiedOnExit &operator=(const EmptiedOnExit &) = delete;
    ~EmptiedOnExit() { removeAllIn(folder_); }

private:
    QByteArray folder_;
};
