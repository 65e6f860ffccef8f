// A save killed in its middle leaves the package whole: a child process opens the package in its
// window and saves two versions of a hundred-page document over it with the window's Save command,
// and is stopped at a pause point of the package writer, then killed (SIGKILL) there. The points
// are taken in turn, every point of both saves, again and again. After each kill the package must
// open with the version the point stands for (the new one once the swap is done, the old one
// before), text and settings alike, still hold the members the program does not know (a file and
// a folder, carried into every new version), and the next save must leave no working copy of the
// killed one behind.
//
// KESTRO_SAVE_KILLS sets the number of kills (100 by default); the test prints what it saw in one
// line.

#include "save_versions.hpp"

#include "../document/document_test_support.hpp"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

int from_environment(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

// The child, run until it stops itself at the pause point `stop` or ends; it is killed if it stopped.
struct ChildRun {
    bool stopped = false;  // at the pause point, and then killed
    int exit_status = -1;  // when it ended by itself
    QByteArray out;        // its standard output
};

ChildRun run_child(const QString &package, long stop)
{
    ChildRun run;
    int out[2];
    if (::pipe(out) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const QByteArray path = QFile::encodeName(package);
    const QByteArray point = QByteArray::number(qlonglong(stop));
    char *argv[] = {const_cast<char *>(KESTRO_SAVE_CHILD), const_cast<char *>(path.constData()),
                    const_cast<char *>(point.constData()), nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, KESTRO_SAVE_CHILD, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned == 0) {
        int status = 0;
        ::waitpid(pid, &status, WUNTRACED);
        if (WIFSTOPPED(status)) {
            run.stopped = true;
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        } else if (WIFEXITED(status)) {
            run.exit_status = WEXITSTATUS(status);
        }
        char buffer[256];
        for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
            run.out.append(buffer, n);
    }
    ::close(out[0]);
    return run;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void write_file(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QStringList entries_of(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

}  // namespace

TEST(KillDuringSave, ThePackageIsAlwaysTheVersionOfThePointAndTheNextSaveLeavesNoWorkingCopy)
{
    const int kills = from_environment("KESTRO_SAVE_KILLS", 100);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString package = folder.filePath(QStringLiteral("Lesson.kestro"));

    LXKestroDocument versions[2];
    QVariantMap settings[2];
    for (int v : {0, 1}) {
        save_versions::make_version(versions[v], v);
        settings[v] = document_test::settings_of(versions[v]);
    }
    versions[0].saveToURL(package);
    // What the teacher put into the package beside the program's members.
    ASSERT_TRUE(QDir(package).mkdir(QStringLiteral("Material")));
    write_file(package + QStringLiteral("/notes.txt"), "Stunde 5: Fähre");
    write_file(package + QStringLiteral("/Material/plan.txt"), "Woche 12");

    // Both saves run through: they pass every pause point once and leave version 0.
    const ChildRun whole = run_child(package, -1);
    ASSERT_EQ(whole.exit_status, 0) << whole.out.toStdString();
    ASSERT_TRUE(whole.out.startsWith("steps ")) << whole.out.toStdString();
    const long points = whole.out.mid(6).trimmed().toLong();
    ASSERT_GE(points, 2 * 6) << "each save passes at least the copy, two files and the swap";

    int found[2] = {0, 0};
    int leftovers = 0;
    for (int kill = 0; kill < kills; ++kill) {
        const long point = kill % points;
        const ChildRun killed = run_child(package, point);
        ASSERT_TRUE(killed.stopped) << "the child did not stop at point " << point << ": " << killed.out.toStdString();
        // The first save writes version 1 over version 0, the second version 0 over version 1.
        int save = -1, swapped = -1;
        ASSERT_EQ(std::sscanf(killed.out.constData(), "stop %d %d", &save, &swapped), 2) << killed.out.toStdString();
        const int expected = (save == 0) == (swapped == 1) ? 1 : 0;

        LXKestroDocument opened;
        ASSERT_NO_THROW(opened.readFromURL(package, LXKestroDocument::DOCUMENT_TYPE)) << "after kill " << kill;
        EXPECT_EQ(opened.text_storage()->string(), versions[expected].source_string())
            << "killed at point " << point << " (save " << save << ", swapped " << swapped << ")";
        EXPECT_EQ(document_test::settings_of(opened), settings[expected]) << "killed at point " << point;
        ++found[expected];
        ASSERT_EQ(contents(package + QStringLiteral("/notes.txt")), "Stunde 5: Fähre") << "after kill " << kill;
        ASSERT_EQ(contents(package + QStringLiteral("/Material/plan.txt")), "Woche 12") << "after kill " << kill;

        if (entries_of(folder.path()).size() > 1)
            ++leftovers;
        versions[0].saveToURL(package);
        ASSERT_EQ(entries_of(folder.path()), QStringList{QStringLiteral("Lesson.kestro")})
            << "after kill " << kill << " a save left working copies behind";
    }
    // Kills in the middle of a save leave a working copy.
    EXPECT_GT(leftovers, 0);
    std::cout << "kill during save: " << kills << " kills at " << points
              << " pause points of two saves, package found as version 0 " << found[0] << " times and as version 1 "
              << found[1] << " times, " << leftovers << " kills left a working copy\n";
}
