// A save killed at any moment leaves the package whole: a child process saves two versions of a
// hundred-page document over each other, and is killed (SIGKILL) at a random moment of a save, again
// and again. After each kill the package must open with one version, text and settings alike, still
// hold the members the program does not know (a file and a folder, carried into every new version),
// and the next save must leave no working copy of the killed one behind.
//
// KESTRO_SAVE_KILLS sets the number of kills (200 by default), KESTRO_SAVE_SEED the seed of the
// moments; the test prints what it saw in one line.

#include "save_versions.hpp"

#include "../document/document_test_support.hpp"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <iostream>
#include <poll.h>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

int from_environment(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

// The child, started and past its preparations (it wrote "ready"), saving from now on.
class SavingChild {
public:
    explicit SavingChild(const QString &package)
    {
        int out[2];
        if (::pipe(out) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const QByteArray path = QFile::encodeName(package);
        char *argv[] = {const_cast<char *>(KESTRO_SAVE_CHILD), const_cast<char *>(path.constData()), nullptr};
        if (posix_spawn(&pid_, KESTRO_SAVE_CHILD, &actions, nullptr, argv, environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        pollfd ready{out[0], POLLIN, 0};
        char line[6];
        ready_ = pid_ > 0 && ::poll(&ready, 1, 60000) == 1 && ::read(out[0], line, sizeof line) == 6;
        ::close(out[0]);
    }
    ~SavingChild() { kill(); }
    bool ready() const { return ready_; }
    // Kills the child and waits for its end; true when it was still saving (not dead by itself).
    bool kill()
    {
        if (pid_ <= 0)
            return false;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

private:
    pid_t pid_ = -1;
    bool ready_ = false;
};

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

TEST(KillDuringSave, ThePackageIsAlwaysOneWholeVersionAndTheNextSaveLeavesNoWorkingCopy)
{
    const int kills = from_environment("KESTRO_SAVE_KILLS", 200);
    std::mt19937 random(unsigned(from_environment("KESTRO_SAVE_SEED", 17)));
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString package = folder.filePath(QStringLiteral("Lesson.kestro"));

    LXKestroDocument versions[2];
    QVariantMap settings[2];
    for (int v : {0, 1}) {
        save_versions::make_version(versions[v], v);
        settings[v] = document_test::settings_of(versions[v]);
    }
    // The kills fall anywhere in the first two saves the child makes.
    const Clock::time_point start = Clock::now();
    for (int turn = 0; turn < 4; ++turn)
        versions[turn % 2].saveToURL(package);
    const auto save_time = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start) / 4;
    // What the teacher put into the package beside the program's members.
    ASSERT_TRUE(QDir(package).mkdir(QStringLiteral("Material")));
    write_file(package + QStringLiteral("/notes.txt"), "Stunde 5: Fähre");
    write_file(package + QStringLiteral("/Material/plan.txt"), "Woche 12");
    std::uniform_int_distribution<long> moment(0, 2 * save_time.count());

    int found[2] = {0, 0};
    int leftovers = 0;
    for (int kill = 0; kill < kills; ++kill) {
        {
            SavingChild child(package);
            ASSERT_TRUE(child.ready()) << "the saving child did not start";
            std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
            ASSERT_TRUE(child.kill()) << "the saving child ended by itself";
        }

        LXKestroDocument opened;
        ASSERT_NO_THROW(opened.readFromURL(package, LXKestroDocument::DOCUMENT_TYPE)) << "after kill " << kill;
        const QString text = opened.text_storage()->string();
        const int version = text == versions[0].source_string() ? 0 : text == versions[1].source_string() ? 1 : -1;
        ASSERT_GE(version, 0) << "after kill " << kill << " the text is neither version";
        ASSERT_EQ(document_test::settings_of(opened), settings[version])
            << "after kill " << kill << " the settings are not those of the text's version";
        ++found[version];
        ASSERT_EQ(contents(package + QStringLiteral("/notes.txt")), "Stunde 5: Fähre") << "after kill " << kill;
        ASSERT_EQ(contents(package + QStringLiteral("/Material/plan.txt")), "Woche 12") << "after kill " << kill;

        if (entries_of(folder.path()).size() > 1)
            ++leftovers;
        versions[kill % 2].saveToURL(package);
        ASSERT_EQ(entries_of(folder.path()), QStringList{QStringLiteral("Lesson.kestro")})
            << "after kill " << kill << " a save left working copies behind";
    }
    // Kills in the middle of a save leave a working copy; none at all would mean the kills missed
    // the saves and the test proved nothing.
    EXPECT_GT(leftovers, 0);
    std::cout << "kill during save: " << kills << " kills, package found as version 0 " << found[0]
              << " times and as version 1 " << found[1] << " times, " << leftovers
              << " kills left a working copy; a save takes about " << save_time.count() << " µs\n";
}
