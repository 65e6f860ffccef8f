// File wrappers on disk and the atomic package write: a package is read whole, written whole,
// and a failed or interrupted write never damages the version that was there.

#include "message_capture.hpp"
#include "platform/foundation/atomic_package_writer.hpp"
#include "platform/foundation/file_path.hpp"
#include "platform/foundation/file_wrapper.hpp"
#include "unprivileged_scope.hpp"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <ftw.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::AtomicPackageWriter;
using platform::FileWrapper;
using ::testing::HasSubstr;

namespace {

FileWrapper package(const QByteArray &index, const QByteArray &content)
{
    return FileWrapper::directory({
        {QStringLiteral("index.plist"), FileWrapper::regularFile(index)},
        {QStringLiteral("content.md"), FileWrapper::regularFile(content)},
    });
}

QByteArray contentsOf(const FileWrapper &wrapper, const char *member)
{
    const FileWrapper *found = wrapper.member(QString::fromLatin1(member));
    return found ? found->regularFileContents() : QByteArray("<missing>");
}

mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Names in the folder other than the package itself: what a write may have left behind.
QStringList strays(const QString &folder, const QString &packageName)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    names.removeAll(packageName);
    return names;
}

// Fails, or in a child process dies, after it has written a given number of files.
class FailingWriter : public AtomicPackageWriter {
public:
    enum class Mode { Throw, Die };
    FailingWriter(const QString &target, int filesBeforeFailure, Mode mode)
        : AtomicPackageWriter(target), left_(filesBeforeFailure), mode_(mode)
    {
    }

protected:
    void writeRegularFile(const QByteArray &path, const QByteArray &contents, mode_t mode) override
    {
        if (left_-- == 0) {
            if (mode_ == Mode::Die)
                ::_exit(0);
            throw std::runtime_error("No space left on device");
        }
        AtomicPackageWriter::writeRegularFile(path, contents, mode);
    }

private:
    int left_;
    Mode mode_;
};

class FileWrapperOnDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // Reachable by "nobody" for the permission tests.
        ::chmod(QFile::encodeName(dir_.path()).constData(), 0755);
        target_ = dir_.filePath(QStringLiteral("Lesson.kestro"));
    }
    void writeOldPackage() { package("old index", "old text").writeToPath(target_); }
    void expectOldPackage()
    {
        const FileWrapper read = FileWrapper::readFromPath(target_);
        EXPECT_EQ(contentsOf(read, "index.plist"), "old index");
        EXPECT_EQ(contentsOf(read, "content.md"), "old text");
        EXPECT_EQ(read.fileWrappers().size(), 2u);
    }

    QTemporaryDir dir_;
    QString target_;
};

}  // namespace

TEST_F(FileWrapperOnDisk, WritesAndReadsAWholePackage)
{
    FileWrapper nested = FileWrapper::directory({{QStringLiteral("a.txt"), FileWrapper::regularFile("A")}});
    FileWrapper written = FileWrapper::directory({
        {QStringLiteral("index.plist"), FileWrapper::regularFile(QByteArray("bin\0ary", 7))},
        {QStringLiteral("content.md"), FileWrapper::regularFile(QByteArray())},
        {QStringLiteral("extra"), nested},
    });
    written.writeToPath(target_);

    const FileWrapper read = FileWrapper::readFromPath(target_);
    ASSERT_TRUE(read.isDirectory());
    EXPECT_EQ(read.filename(), QStringLiteral("Lesson.kestro"));
    EXPECT_EQ(contentsOf(read, "index.plist"), QByteArray("bin\0ary", 7));
    EXPECT_EQ(contentsOf(read, "content.md"), QByteArray());
    ASSERT_NE(read.member(QStringLiteral("extra")), nullptr);
    EXPECT_EQ(contentsOf(*read.member(QStringLiteral("extra")), "a.txt"), "A");
    EXPECT_EQ(strays(dir_.path(), QStringLiteral("Lesson.kestro")), QStringList());
    EXPECT_TRUE(QFileInfo(target_).isReadable());
}

// A file is read whole whatever size it reported when opened: a large one in many reads, and one
// whose reported size is 0 although it has contents (as the kernel's files in /proc do).
TEST_F(FileWrapperOnDisk, ReadsWholeFilesOfAnyReportedSize)
{
    QByteArray large(300 * 1024 + 7, Qt::Uninitialized);
    for (qsizetype i = 0; i < large.size(); ++i)
        large[i] = char(i * 7919 % 251);
    FileWrapper::regularFile(large).writeToPath(target_);
    EXPECT_EQ(FileWrapper::readFromPath(target_).regularFileContents(), large);

    QFile commandLine(QStringLiteral("/proc/self/cmdline"));
    ASSERT_TRUE(commandLine.open(QIODevice::ReadOnly));
    const QByteArray expected = commandLine.readAll();
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(FileWrapper::readFromPath(commandLine.fileName()).regularFileContents(), expected);
}

// The new version replaces what it names; what only the old folder holds is carried over, in
// sub-folders too, and the folder keeps its permissions.
TEST_F(FileWrapperOnDisk, ReplacesWhatItWritesAndKeepsTheRestOfAnOldPackage)
{
    FileWrapper::directory({
                               {QStringLiteral("content.md"), FileWrapper::regularFile("old text")},
                               {QStringLiteral("notes.txt"), FileWrapper::regularFile("notes")},
                               {QStringLiteral("shared"),
                                FileWrapper::directory({{QStringLiteral("old.txt"), FileWrapper::regularFile("o")}})},
                               {QStringLiteral("media"),
                                FileWrapper::directory({{QStringLiteral("a.png"), FileWrapper::regularFile("A")}})},
                           })
        .writeToPath(target_);
    ASSERT_EQ(::mkfifo(QFile::encodeName(target_ + QStringLiteral("/pipe")).constData(), 0600), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(target_).constData(), 0700), 0);
    // Members the new version replaces keep their modes too.
    ASSERT_EQ(::chmod(QFile::encodeName(target_ + QStringLiteral("/content.md")).constData(), 0600), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(target_ + QStringLiteral("/shared")).constData(), 0750), 0);

    FileWrapper::directory({
                               {QStringLiteral("content.md"), FileWrapper::regularFile("new text")},
                               {QStringLiteral("shared"),
                                FileWrapper::directory({{QStringLiteral("new.txt"), FileWrapper::regularFile("n")}})},
                           })
        .writeToPath(target_);
    const FileWrapper read = FileWrapper::readFromPath(target_);
    EXPECT_EQ(contentsOf(read, "content.md"), "new text");
    EXPECT_EQ(contentsOf(read, "notes.txt"), "notes");
    ASSERT_NE(read.member(QStringLiteral("media")), nullptr);
    EXPECT_EQ(contentsOf(*read.member(QStringLiteral("media")), "a.png"), "A");
    ASSERT_NE(read.member(QStringLiteral("shared")), nullptr);
    EXPECT_EQ(contentsOf(*read.member(QStringLiteral("shared")), "new.txt"), "n");
    EXPECT_EQ(contentsOf(*read.member(QStringLiteral("shared")), "old.txt"), "o");
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(target_ + QStringLiteral("/pipe")).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    for (const auto &[member, mode] : {std::pair{"", 0700u},
                                       {"/content.md", 0600u},
                                       {"/shared", 0750u},
                                       {"/shared/new.txt", 0666u & ~currentUmask()}}) {
        ASSERT_EQ(::stat(QFile::encodeName(target_ + QLatin1String(member)).constData(), &info), 0) << member;
        EXPECT_EQ(info.st_mode & 07777, mode) << member;
    }
    EXPECT_EQ(strays(dir_.path(), QStringLiteral("Lesson.kestro")), QStringList());

    // A single file replaces a file, and a package replaces a file of the same name.
    const QString file = dir_.filePath(QStringLiteral("note.txt"));
    FileWrapper::regularFile("one").writeToPath(file);
    FileWrapper::regularFile("two").writeToPath(file);
    EXPECT_EQ(FileWrapper::readFromPath(file).regularFileContents(), "two");
    package("i", "c").writeToPath(file);
    EXPECT_TRUE(FileWrapper::readFromPath(file).isDirectory());
}

// A write that died left its temporary copy; the next write of the same target removes it, but
// never another target's copy, a name only like one, or a copy a running write holds.
TEST_F(FileWrapperOnDisk, ASuccessfulWriteRemovesWhatDeadWritesOfItsTargetLeft)
{
    writeOldPackage();
    const QStringList leftovers = {".Lesson.kestro.saving-a1B2c3", ".Lesson.kestro.saving-Zz9yX8.old",
                                   ".Lesson.kestro.saving-q7Q7q7"};
    const QStringList others = {".Other.kestro.saving-a1B2c3", ".Lesson.kestro.saving",
                                ".Lesson.kestro.saving-abc",   ".Lesson.kestro.saving-a1B2c3x",
                                "Lesson.kestro.saving-a1B2c3", ".Lesson.kestro.saving-locked"};
    for (const QString &name : leftovers + others) {
        QDir(dir_.path()).mkpath(name + QStringLiteral("/inner"));
        QFile file(dir_.filePath(name + QStringLiteral("/index.plist")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QFile single(dir_.filePath(QStringLiteral(".Lesson.kestro.saving-f1le00")));
    ASSERT_TRUE(single.open(QIODevice::WriteOnly));  // a dead write of a single file
    single.close();
    // A write of the same package in progress in another process.
    const int busy =
        ::open(QFile::encodeName(dir_.filePath(QStringLiteral(".Lesson.kestro.saving-locked"))).constData(),
               O_RDONLY | O_DIRECTORY);
    ASSERT_GE(busy, 0);
    ASSERT_EQ(::flock(busy, LOCK_EX), 0);

    package("new index", "new text").writeToPath(target_);
    ::close(busy);
    QStringList expected = others;
    expected.sort();
    QStringList left = strays(dir_.path(), QStringLiteral("Lesson.kestro"));
    left.sort();
    EXPECT_EQ(left, expected);
    EXPECT_EQ(contentsOf(FileWrapper::readFromPath(target_), "content.md"), "new text");
}

// Two saves of the same target at once: the copy of one is made but not yet locked when the other
// sweeps for leftovers. The sweep either removes the copy before it is locked, or holds the copy
// locked itself while it removes it; either way the first save makes a new copy and succeeds.
TEST_F(FileWrapperOnDisk, TwoWritesOfTheSameTargetAtOnceBothSucceed)
{
    enum class Sweep { Finished, Running };
    const QString file = dir_.filePath(QStringLiteral("note.txt"));
    const auto copiesOf = [this](const QString &name) {
        return QDir(dir_.path())
            .entryList({QLatin1Char('.') + name + QStringLiteral(".saving-*")},
                       QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    for (const bool folder : {true, false}) {
        for (const Sweep sweep : {Sweep::Finished, Sweep::Running}) {
            const QString target = folder ? target_ : file;
            const QString name = QFileInfo(target).fileName();
            const auto version = [folder](const char *text) {
                return folder ? package("index", text) : FileWrapper::regularFile(text);
            };
            version("old").writeToPath(target);
            int sweepingLock = -1;
            bool raced = false;
            const AtomicPackageWriter::StepHook former =
                AtomicPackageWriter::setStepHook([&](AtomicPackageWriter::Step step) {
                    if (step != AtomicPackageWriter::Step::TemporaryCreated || raced)
                        return;
                    raced = true;
                    if (sweep == Sweep::Finished) {
                        version("other").writeToPath(target);
                        return;
                    }
                    const QStringList copies = copiesOf(name);
                    ASSERT_EQ(copies.size(), 1);
                    sweepingLock = ::open(QFile::encodeName(dir_.filePath(copies.first())).constData(), O_RDONLY);
                    ASSERT_EQ(::flock(sweepingLock, LOCK_EX | LOCK_NB), 0);
                });
            EXPECT_NO_THROW(version("mine").writeToPath(target)) << folder << int(sweep);
            AtomicPackageWriter::setStepHook(former);
            EXPECT_TRUE(raced);
            const FileWrapper read = FileWrapper::readFromPath(target);
            EXPECT_EQ(folder ? contentsOf(read, "content.md") : read.regularFileContents(), "mine");
            if (sweepingLock >= 0) {
                // The copy the sweep holds stays for it to remove.
                EXPECT_EQ(copiesOf(name).size(), 1);
                ::close(sweepingLock);
                version("next").writeToPath(target);
            }
            EXPECT_EQ(copiesOf(name), QStringList()) << folder << int(sweep);
        }
    }
}

// Two processes save one package at the same moment, round after round, as two instances of the
// program (or the program and the package tool) would: every save that reports success has carried
// over the member the program does not know.
TEST_F(FileWrapperOnDisk, TwoProcessesSavingOnePackageAtOnceNeverLoseAMemberTheyCarry)
{
    FileWrapper::directory({
                               {QStringLiteral("content.md"), FileWrapper::regularFile("old text")},
                               {QStringLiteral("notes.txt"), FileWrapper::regularFile("notes")},
                           })
        .writeToPath(target_);
    constexpr int kRounds = 60;
    for (int round = 0; round < kRounds; ++round) {
        int start[2];
        ASSERT_EQ(::pipe(start), 0);
        pid_t savers[2];
        for (pid_t &saver : savers) {
            saver = ::fork();
            ASSERT_GE(saver, 0);
            if (saver == 0) {
                ::close(start[1]);
                char go;
                while (::read(start[0], &go, 1) < 0 && errno == EINTR) {}  // both go at once, when the pipe closes
                try {
                    package("index", "new text").writeToPath(target_);
                } catch (const std::exception &error) {
                    std::fprintf(stderr, "%s\n", error.what());
                    ::_exit(1);
                }
                ::_exit(0);
            }
        }
        ::close(start[0]);
        ::close(start[1]);
        int succeeded = 0;
        for (const pid_t saver : savers) {
            int status = 0;
            ASSERT_EQ(::waitpid(saver, &status, 0), saver);
            succeeded += WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 1 : 0;
        }
        EXPECT_EQ(succeeded, 2) << "round " << round;
        if (succeeded > 0)
            ASSERT_EQ(contentsOf(FileWrapper::readFromPath(target_), "notes.txt"), "notes") << "round " << round;
    }
    EXPECT_EQ(strays(dir_.path(), QStringLiteral("Lesson.kestro")), QStringList());
}

// Another program that does not wait its turn adds members to the package while a save runs, after
// the save has carried the old members over: they are in the new version too, at the top and in a
// folder the program does not know.
TEST_F(FileWrapperOnDisk, MembersAddedByAnotherProgramDuringTheSaveAreKept)
{
    FileWrapper::directory({
                               {QStringLiteral("content.md"), FileWrapper::regularFile("old text")},
                               {QStringLiteral("media"),
                                FileWrapper::directory({{QStringLiteral("a.png"), FileWrapper::regularFile("A")}})},
                           })
        .writeToPath(target_);
    const AtomicPackageWriter::StepHook former =
        AtomicPackageWriter::setStepHook([this](AtomicPackageWriter::Step step) {
            if (step != AtomicPackageWriter::Step::ReadyToSwap)
                return;
            for (const char *late : {"/late.txt", "/media/late.png"}) {
                QFile file(target_ + QLatin1String(late));
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write(late);
            }
            ASSERT_TRUE(QDir(target_).mkpath(QStringLiteral("late folder/inner")));
        });
    package("new index", "new text").writeToPath(target_);
    AtomicPackageWriter::setStepHook(former);

    const FileWrapper read = FileWrapper::readFromPath(target_);
    EXPECT_EQ(contentsOf(read, "content.md"), "new text");
    EXPECT_EQ(contentsOf(read, "late.txt"), "/late.txt");
    ASSERT_NE(read.member(QStringLiteral("media")), nullptr);
    EXPECT_EQ(contentsOf(*read.member(QStringLiteral("media")), "a.png"), "A");
    EXPECT_EQ(contentsOf(*read.member(QStringLiteral("media")), "late.png"), "/media/late.png");
    EXPECT_TRUE(QFileInfo(target_ + QStringLiteral("/late folder/inner")).isDir());
    EXPECT_EQ(strays(dir_.path(), QStringLiteral("Lesson.kestro")), QStringList());
}

// While a save waits its turn (another program holds the folder's lock), that program moves the
// folder away and makes a new one under its name, or deletes it. The save then writes nothing, in
// neither folder, leaves no working copy anywhere, and names what became of the folder.
TEST_F(FileWrapperOnDisk, AFolderMovedAwayOrDeletedWhileTheSaveWaitsItsTurnIsNamedAndNothingIsLeft)
{
    struct Case {
        const char *name;
        bool remade;        // another folder made under the name
        const char *cause;  // what the message says of the folder
    };
    const QString folder = dir_.filePath(QStringLiteral("shelf")), moved = dir_.filePath(QStringLiteral("moved"));
    const QString target = folder + QStringLiteral("/Lesson.kestro");
    for (const Case c :
         {Case{"moved away, another made", true, "was replaced by another"}, Case{"deleted", false, "is gone"}}) {
        SCOPED_TRACE(c.name);
        QDir(moved).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        package("old index", "old text").writeToPath(target);
        const int other = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
        bool swapped = false;
        const AtomicPackageWriter::TurnWait former = AtomicPackageWriter::setTurnWait([&](int) {
            if (swapped)
                return;
            swapped = true;
            if (c.remade) {
                ASSERT_EQ(::rename(QFile::encodeName(folder).constData(), QFile::encodeName(moved).constData()), 0);
                ASSERT_TRUE(QDir().mkdir(folder));
            } else {
                ASSERT_TRUE(QDir(folder).removeRecursively());
            }
            ::close(other);  // the other program's turn ends
        });
        try {
            package("new index", "new text").writeToPath(target);
            ADD_FAILURE() << "the save should have failed";
        } catch (const platform::WriteError &error) {
            EXPECT_EQ(error.outcome(), platform::WriteError::Outcome::NothingWritten);
            EXPECT_THAT(error.what(), ::testing::AllOf(HasSubstr("the folder “" + folder.toStdString() + "” "),
                                                       HasSubstr(c.cause), HasSubstr("so nothing was written")));
            EXPECT_THAT(error.what(), ::testing::Not(HasSubstr("unchanged")));
        }
        AtomicPackageWriter::setTurnWait(former);
        EXPECT_TRUE(swapped);
        EXPECT_EQ(strays(folder, QString()), QStringList()) << "nothing in the folder under the name";
        if (c.remade) {
            EXPECT_EQ(strays(moved, QStringLiteral("Lesson.kestro")), QStringList());
            const FileWrapper kept = FileWrapper::readFromPath(moved + QStringLiteral("/Lesson.kestro"));
            EXPECT_EQ(contentsOf(kept, "content.md"), "old text");
        }
        QDir(folder).removeRecursively();
    }
}

// A symbolic link names where the package is kept (in a synced folder, say): a save writes the
// package it names, whether one is there yet or not, and the link stays, as the exports keep it.
// A link into a folder that is not there writes nothing and says so.
TEST_F(FileWrapperOnDisk, ASaveThroughALinkWritesWhatItNamesAndKeepsTheLink)
{
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("store")));
    const QString stored = dir_.filePath(QStringLiteral("store/Lesson.kestro"));
    ASSERT_EQ(::symlink("store/Lesson.kestro", QFile::encodeName(target_).constData()), 0);
    const auto isLink = [](const QString &path) {
        struct stat info {};
        return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISLNK(info.st_mode);
    };

    for (const char *text : {"first text", "second text"}) {
        package("index", text).writeToPath(target_);
        EXPECT_TRUE(isLink(target_)) << text;
        EXPECT_EQ(contentsOf(FileWrapper::readFromPath(stored), "content.md"), text);
    }
    EXPECT_EQ(strays(dir_.path(), QStringLiteral("Lesson.kestro")), QStringList{QStringLiteral("store")});

    const QString astray = dir_.filePath(QStringLiteral("Astray.kestro"));
    ASSERT_EQ(::symlink("nowhere/Astray.kestro", QFile::encodeName(astray).constData()), 0);
    EXPECT_THAT([&] { package("index", "text").writeToPath(astray); },
                ::testing::ThrowsMessage<platform::WriteError>(
                    HasSubstr("the folder “" + dir_.filePath(QStringLiteral("nowhere")).toStdString() +
                              "” does not exist, so nothing was written")));
    EXPECT_TRUE(isLink(astray));
}

// A socket (or a device) in a package is the very node in the new version, there before the new
// version takes the old one's place, and no line says it is not.
TEST_F(FileWrapperOnDisk, ASocketInThePackageIsKeptAsItIs)
{
    writeOldPackage();
    const QByteArray socketPath = QFile::encodeName(target_ + QStringLiteral("/agent.sock"));
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(size_t(socketPath.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    struct stat before {};
    ASSERT_EQ(::lstat(socketPath.constData(), &before), 0);

    bool inTheNewVersion = false;
    const AtomicPackageWriter::StepHook former = AtomicPackageWriter::setStepHook([&](AtomicPackageWriter::Step step) {
        if (step != AtomicPackageWriter::Step::ReadyToSwap)
            return;
        const QStringList copies = strays(dir_.path(), QStringLiteral("Lesson.kestro"));
        ASSERT_EQ(copies.size(), 1);
        struct stat copied {};
        inTheNewVersion =
            ::lstat(QFile::encodeName(dir_.filePath(copies.first() + QStringLiteral("/agent.sock"))).constData(),
                    &copied) == 0 &&
            copied.st_ino == before.st_ino;
    });
    MessageCapture capture;
    package("new index", "new text").writeToPath(target_);
    AtomicPackageWriter::setStepHook(former);
    ::close(listening);

    EXPECT_TRUE(inTheNewVersion) << "linked into the new version before the swap";
    struct stat after {};
    ASSERT_EQ(::lstat(socketPath.constData(), &after), 0);
    EXPECT_TRUE(S_ISSOCK(after.st_mode));
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(capture.messages(), QStringList());
    EXPECT_EQ(strays(dir_.path(), QStringLiteral("Lesson.kestro")), QStringList());
}

// A package whose folders nest deeper than anything the program writes: the whole tree comes
// along into the new version, or, past the depth the writer carries, the save is refused with the
// reason and the package on disk stays as it was, to its deepest file.
TEST_F(FileWrapperOnDisk, DeeplyNestedFoldersAreCarriedWholeOrTheSaveIsRefused)
{
    struct Case {
        int depth;
        bool saved;
    };
    for (const Case c : {Case{80, true}, Case{FileWrapper::kMaxDepth, true}, Case{FileWrapper::kMaxDepth + 2, false}}) {
        SCOPED_TRACE(c.depth);
        QDir(dir_.path()).removeRecursively();
        QDir().mkpath(dir_.path());
        writeOldPackage();
        QString deepest = target_;
        for (int level = 0; level < c.depth; ++level)
            deepest += QStringLiteral("/d");
        ASSERT_TRUE(QDir().mkpath(deepest));
        QFile bottom(deepest + QStringLiteral("/bottom.txt"));
        ASSERT_TRUE(bottom.open(QIODevice::WriteOnly));
        bottom.write("deep");
        bottom.close();

        try {
            package("new index", "new text").writeToPath(target_);
            EXPECT_TRUE(c.saved) << "the save should have been refused";
        } catch (const std::runtime_error &error) {
            EXPECT_FALSE(c.saved) << error.what();
            EXPECT_THAT(error.what(), HasSubstr("nest more than"));
            EXPECT_THAT(error.what(), HasSubstr("unchanged"));
        }
        const FileWrapper read = FileWrapper::readPackage(target_, {{QStringLiteral("content.md"), 64}});
        EXPECT_EQ(contentsOf(read, "content.md"), c.saved ? "new text" : "old text");
        QFile kept(deepest + QStringLiteral("/bottom.txt"));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), "deep");
        EXPECT_EQ(strays(dir_.path(), QStringLiteral("Lesson.kestro")), QStringList());
    }
}

TEST_F(FileWrapperOnDisk, AFailedWriteKeepsTheOldPackageAndCleansUp)
{
    writeOldPackage();
    FailingWriter writer(target_, 1, FailingWriter::Mode::Throw);
    try {
        writer.write(package("new index", "new text"));
        FAIL() << "the write should have failed";
    } catch (const std::runtime_error &error) {
        EXPECT_THAT(error.what(), HasSubstr("Lesson.kestro"));
        EXPECT_THAT(error.what(), HasSubstr("No space left on device"));
        EXPECT_THAT(error.what(), HasSubstr("unchanged"));
    }
    expectOldPackage();
    EXPECT_EQ(strays(dir_.path(), QStringLiteral("Lesson.kestro")), QStringList());
}

TEST_F(FileWrapperOnDisk, AWriteInterruptedHalfwayLeavesTheOldPackageReadable)
{
    writeOldPackage();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The process ends after the first of the two files, as a crash or power cut would end it.
        FailingWriter(target_, 1, FailingWriter::Mode::Die).write(package("new index", "new text"));
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    expectOldPackage();
}

TEST_F(FileWrapperOnDisk, AWriteIntoAReadOnlyFolderFailsAndKeepsTheOldPackage)
{
    writeOldPackage();
    ::chmod(QFile::encodeName(dir_.path()).constData(), 0555);
    {
        UnprivilegedScope nobody;
        if (!nobody.active())
            GTEST_SKIP() << "cannot give up root's permissions here";
        EXPECT_THROW(package("new index", "new text").writeToPath(target_), std::runtime_error);
    }
    ::chmod(QFile::encodeName(dir_.path()).constData(), 0755);
    expectOldPackage();
}

TEST_F(FileWrapperOnDisk, ReadingFailuresNameThePathAndTheCause)
{
    const QString missing = dir_.filePath(QStringLiteral("missing.kestro"));
    EXPECT_THAT([&] { FileWrapper::readFromPath(missing); },
                ::testing::ThrowsMessage<std::runtime_error>(
                    ::testing::AllOf(HasSubstr("missing.kestro"), HasSubstr("No such file or directory"))));

    writeOldPackage();
    ::chmod(QFile::encodeName(target_).constData(), 0);
    UnprivilegedScope nobody;
    if (!nobody.active())
        GTEST_SKIP() << "cannot give up root's permissions here";
    EXPECT_THAT([&] { FileWrapper::readFromPath(target_); },
                ::testing::ThrowsMessage<std::runtime_error>(HasSubstr("Permission denied")));
}

TEST_F(FileWrapperOnDisk, ReadingTheWholeTreeSkipsLinksPipesAndTheLike)
{
    writeOldPackage();
    // A pipe would block a reader that opened it; a link could lead anywhere, or round in a loop.
    ASSERT_EQ(::mkfifo(QFile::encodeName(target_ + QStringLiteral("/pipe")).constData(), 0644), 0);
    ASSERT_EQ(::symlink("/", QFile::encodeName(target_ + QStringLiteral("/root")).constData()), 0);
    ASSERT_EQ(::symlink("loop", QFile::encodeName(target_ + QStringLiteral("/loop")).constData()), 0);
    const FileWrapper read = FileWrapper::readFromPath(target_);
    EXPECT_EQ(read.fileWrappers().size(), 2u);
    EXPECT_EQ(contentsOf(read, "content.md"), "old text");
}

// readPackage takes the members asked for, and nothing else of the folder.
TEST_F(FileWrapperOnDisk, ReadingAPackageTakesOnlyItsNamedMembersWithinTheirBounds)
{
    FileWrapper::directory({
                               {QStringLiteral("index.plist"), FileWrapper::regularFile("12345678")},
                               {QStringLiteral("content.md"), FileWrapper::directory({})},
                               {QStringLiteral("big.bin"), FileWrapper::regularFile(QByteArray(4096, 'x'))},
                           })
        .writeToPath(target_);
    const FileWrapper read = FileWrapper::readPackage(
        target_, {{QStringLiteral("index.plist"), 8}, {QStringLiteral("content.md"), 8}, {QStringLiteral("gone"), 8}});
    ASSERT_TRUE(read.isDirectory());
    EXPECT_EQ(read.filename(), QStringLiteral("Lesson.kestro"));
    ASSERT_EQ(read.fileWrappers().size(), 2u);
    EXPECT_EQ(contentsOf(read, "index.plist"), "12345678");
    EXPECT_TRUE(read.member(QStringLiteral("content.md"))->isDirectory());

    EXPECT_THAT(
        [&] {
            FileWrapper::readPackage(target_, {{QStringLiteral("index.plist"), 7}});
        },
        ::testing::ThrowsMessage<platform::ReadError>(HasSubstr("index.plist is larger than 7 bytes")));

    // A plain file is no package: it comes back as a file, unread.
    const QString file = dir_.filePath(QStringLiteral("notes.txt"));
    FileWrapper::regularFile("text").writeToPath(file);
    const FileWrapper plain = FileWrapper::readPackage(file, {{QStringLiteral("index.plist"), 8}});
    EXPECT_TRUE(plain.isRegularFile());
    EXPECT_TRUE(plain.regularFileContents().isEmpty());
    EXPECT_THAT([&] { FileWrapper::readPackage(QStringLiteral("/dev/null"), {}); },
                ::testing::ThrowsMessage<platform::ReadError>(HasSubstr("it is a device, not a folder")));
}

// Names are bytes: every byte string survives decoding and encoding, and UTF-8 decodes as Qt does.
TEST(FilePath, EveryNameSurvivesDecodingAndEncoding)
{
    // Where a hex escape would swallow the next letter, the literal ends: no comma is missing.
    // NOLINTBEGIN(bugprone-suspicious-missing-comma)
    const QList<QByteArray> names = {"plain",
                                     "Gr\xC3\xBC\xC3\x9F"
                                     "e",
                                     "\xFF",
                                     "a\xFF"
                                     "b\xC3",
                                     "\xC3\xBC\xFE\xF0\x9F\x98\x80",
                                     "\xED\xB2\x80" /* an encoded surrogate */,
                                     "\xF0\x9F\x98",
                                     "\xC0\xAF" /* overlong */,
                                     "\xEF\xBF\xBD" /* U+FFFD itself */,
                                     "\xF4\x90\x80\x80" /* beyond U+10FFFF */};
    // NOLINTEND(bugprone-suspicious-missing-comma)
    for (const QByteArray &name : names) {
        const QString decoded = platform::decodeFileName(name);
        EXPECT_EQ(platform::encodeFileName(decoded), name) << name.toHex().constData();
        const QString shown = platform::displayFileName(decoded);
        EXPECT_EQ(QString::fromUtf8(shown.toUtf8()), shown) << "no lone surrogate in what a message shows";
        if (QString::fromUtf8(name).toUtf8() == name) {
            EXPECT_EQ(decoded, QFile::decodeName(name)) << name.toHex().constData();
        }
    }
    EXPECT_EQ(platform::encodeFileName(QStringLiteral("Gr\u00FC\U0001F600")), QByteArray("Gr\xC3\xBC\xF0\x9F\x98\x80"));
}

// A path as Qt's dialogs give it back, U+FFFD for each byte that is not UTF-8, leads back to the
// very name, in a folder and in a file name alike; where two names look the same, or none is
// there yet, the name stays as given.
TEST_F(FileWrapperOnDisk, APathFromADialogFindsTheNamesWhoseBytesAreNotUtf8)
{
    const QByteArray root = QFile::encodeName(dir_.path());
    for (const QByteArray &folder : {root + "/Kurs\xFE", root + "/twin\xFD", root + "/twin\xFC"})
        ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    ASSERT_EQ(::mkdir((root + "/Kurs\xFE/ok\xFF.kestro").constData(), 0755), 0);
    const QString shownFolder = dir_.path() + QStringLiteral("/Kurs\uFFFD");
    const struct {
        QString shown;
        QByteArray path;
    } cases[] = {
        {shownFolder + QStringLiteral("/ok\uFFFD.kestro"), root + "/Kurs\xFE/ok\xFF.kestro"},
        {shownFolder + QStringLiteral("/new.kestro"), root + "/Kurs\xFE/new.kestro"},
        {shownFolder + QStringLiteral("/new\uFFFD.kestro"), root + "/Kurs\xFE/new\xEF\xBF\xBD.kestro"},
        {dir_.path() + QStringLiteral("/twin\uFFFD"), root + "/twin\xEF\xBF\xBD"},
        {target_, QFile::encodeName(target_)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(platform::encodeFileName(platform::pathFromDialog(c.shown)), c.path) << c.shown.toStdString();
    // QTemporaryDir could not reach these names to remove them.
    ::nftw(
        root.constData(), [](const char *entry, const struct stat *, int, struct FTW *) { return ::remove(entry); }, 16,
        FTW_DEPTH | FTW_PHYS);
}

TEST(FileWrapper, RefusesMemberNamesThatLeaveTheFolder)
{
    for (const QString &name : {QStringLiteral(""), QStringLiteral("."), QStringLiteral(".."),
                                QStringLiteral("../escape"), QStringLiteral("a/b")}) {
        EXPECT_THROW(FileWrapper::directory({{name, FileWrapper::regularFile("x")}}), std::invalid_argument)
            << name.toStdString();
    }
}
