// Where an export lands, the same for every format: through a symbolic link into the file it names
// (the link stays), whole or not at all when the disk is full, and under a name that is not UTF-8
// as its very bytes.

#include "export/lx_exercise_export.hpp"
#include "export/lx_print_info.hpp"

#include "byte_names.hpp"
#include "full_disk.hpp"
#include "platform/foundation/file_path.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const LXTextProcessor::Exercise EXERCISE = {{"task_text", "Fill in the gaps."}, {"gap_text", "Er ____ nach Hause."}};

struct Format {
    const char *extension;
    QByteArray starts;  // what the file written begins with
};

const Format FORMATS[] = {{"rtf", "{\\rtf1"}, {"pdf", "%PDF-"}, {"docx", "PK"}};

bool write(const Format &format, const QString &path, QString *error)
{
    const QPageLayout page = LXPrintInfo::default_page_layout();
    const std::string_view extension = format.extension;
    if (extension == "docx")
        return LXExerciseExport::write_docx(EXERCISE, path, error);
    if (extension == "pdf")
        return LXExerciseExport::write_pdf(EXERCISE, page, "Exercise", path, error);
    return LXExerciseExport::write_rtf(EXERCISE, page, path, error);
}

// The whole file at the very bytes of the name; empty when there is none.
QByteArray contents(const QByteArray &name)
{
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    QFile file;
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return {};
    return file.readAll();
}

QByteArray bytes(const QString &path)
{
    return QFile::encodeName(path);
}

void put(const QString &path, const QByteArray &content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

}  // namespace

TEST(ExportTarget, ASymbolicLinkIsWrittenThroughAndStays)
{
    for (const Format &format : FORMATS) {
        SCOPED_TRACE(format.extension);
        QTemporaryDir folder;
        QDir(folder.path()).mkdir("kept");
        const QString real = folder.filePath(QStringLiteral("kept/sheet.") + format.extension);
        const QString link = folder.filePath(QStringLiteral("sheet.") + format.extension);
        put(real, "old");
        ASSERT_EQ(
            ::symlink(bytes(QStringLiteral("kept/sheet.") + format.extension).constData(), bytes(link).constData()), 0);
        QString error;
        ASSERT_TRUE(write(format, link, &error)) << error.toStdString();
        EXPECT_TRUE(QFileInfo(link).isSymLink()) << "the link was replaced by a file";
        EXPECT_EQ(QFileInfo(link).symLinkTarget(), real);
        EXPECT_TRUE(contents(bytes(real)).startsWith(format.starts));
        EXPECT_EQ(namesIn(bytes(folder.filePath("kept"))), QList<QByteArray>{bytes(QFileInfo(real).fileName())});
    }
}

// The linked file lies on a full disk: the write fails, and the file and the link are as they were.
TEST(ExportTarget, AFailedWriteThroughALinkKeepsTheLinkedFile)
{
    for (const Format &format : FORMATS) {
        SCOPED_TRACE(format.extension);
        FullDisk disk;
        REQUIRE_FULL_DISK(disk);
        const QString real = disk.filePath(QStringLiteral("sheet.") + format.extension);
        put(real, "old");
        disk.fill();
        QTemporaryDir folder;
        const QString link = folder.filePath(QStringLiteral("sheet.") + format.extension);
        ASSERT_EQ(::symlink(bytes(real).constData(), bytes(link).constData()), 0);
        QString error;
        EXPECT_FALSE(write(format, link, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(contents(bytes(real)), "old");
        EXPECT_EQ(QFileInfo(link).symLinkTarget(), real);
        EXPECT_EQ(disk.entries(), QStringList{QFileInfo(real).fileName()});
    }
}

// The name, and the folder's name too, hold a byte that is not UTF-8: the file is written under
// those bytes, whole, and nothing else is left in the folder.
TEST(ExportTarget, ANameThatIsNotUtf8KeepsItsBytes)
{
    QTemporaryDir root;
    const EmptiedOnExit emptied(bytes(root.path()));
    for (const QByteArray &sub : {QByteArray("plain"), QByteArray("caf\xE9")}) {
        const QByteArray folder = bytes(root.path()) + '/' + sub;
        ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
        QList<QByteArray> expected;
        for (const Format &format : FORMATS) {
            SCOPED_TRACE(sub.toStdString() + " " + format.extension);
            const QByteArray name = QByteArray("ex\xFE.") + format.extension;
            QString error;
            EXPECT_TRUE(write(format, platform::decodeFileName(folder + '/' + name), &error)) << error.toStdString();
            EXPECT_TRUE(contents(folder + '/' + name).startsWith(format.starts));
            expected << name;
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(namesIn(folder), expected) << sub.toStdString();
    }
}
