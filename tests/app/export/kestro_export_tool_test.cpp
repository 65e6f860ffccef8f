// kestro-export, run as a process the way developers run it: the Word branch and the failures.

#include "byte_names.hpp"
#include "export_readers.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>
#include <zip.h>

namespace {

struct Result {
    int status = -1;
    QByteArray err;
};

class ExportTool : public testing::Test {
protected:
    void SetUp() override
    {
        bin = QCoreApplication::applicationDirPath();
        if (!QFile::exists(bin + "/kestro-export") || !QFile::exists(bin + "/kestro-package"))
            GTEST_SKIP() << "kestro-export and kestro-package are not built beside the tests";
        ASSERT_TRUE(dir.isValid());
        package = dir.filePath("exercise.kestro");
        pack(package, R"({"text":"Er _ging [gehen/ging]_ nach Hause.\n\nDie _Straße_ war lang.",)"
                      R"("text_processing_config":{"hint_show_mode":1,"include_key":true}})");
    }

    // A package at `path` from its JSON description, made by kestro-package.
    void pack(const QString &path, const QByteArray &json)
    {
        QProcess packer;
        packer.start(bin + "/kestro-package", {"pack", "-", path});
        packer.write(json);
        packer.closeWriteChannel();
        ASSERT_TRUE(packer.waitForFinished(30000));
        ASSERT_EQ(packer.exitCode(), 0) << packer.readAllStandardError().toStdString();
    }

    Result run(const QStringList &args,
               const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(bin + "/kestro-export", args);
        EXPECT_TRUE(process.waitForFinished(60000));
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardError()};
    }

    QString bin;
    QTemporaryDir dir;
    QString package;
};

// The body of a Word file (word/document.xml); empty when it cannot be read.
QByteArray word_document(const QString &docx)
{
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(docx).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    EXPECT_NE(archive, nullptr) << docx.toStdString();
    if (!archive)
        return {};
    zip_stat_t stat;
    QByteArray document;
    if (zip_stat(archive, "word/document.xml", 0, &stat) == 0) {
        document.resize(qsizetype(stat.size));
        zip_file_t *file = zip_fopen(archive, "word/document.xml", 0);
        zip_fread(file, document.data(), stat.size);
        zip_fclose(file);
    }
    zip_discard(archive);
    EXPECT_FALSE(document.isEmpty()) << docx.toStdString();
    return document;
}

TEST_F(ExportTool, WritesTheWordFile)
{
    const QString target = dir.filePath("Übung 1.DOCX");
    const Result result = run({package, target});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    const QByteArray document = word_document(target);
    EXPECT_TRUE(document.contains("<w:t>\u2610</w:t>"));  // a check box
    EXPECT_FALSE(document.contains("<w:sym"));
    EXPECT_TRUE(document.contains("_Straße_"));
    EXPECT_TRUE(document.contains("<w:pageBreakBefore/>"));
}

TEST_F(ExportTool, FailsWithOneLineAndNoFile)
{
    struct Case {
        QStringList args;
        QString file;
    };
    const QString missing_folder = dir.filePath("missing/x.docx");
    for (const Case &c : {Case{{package, missing_folder}, missing_folder},
                          Case{{dir.filePath("nothing.kestro"), dir.filePath("y.docx")}, dir.filePath("y.docx")},
                          Case{{package, dir.filePath("z.odt")}, dir.filePath("z.odt")}, Case{{package}, QString()}}) {
        const Result result = run(c.args);
        EXPECT_EQ(result.status, 1) << c.args.join(' ').toStdString();
        EXPECT_TRUE(result.err.contains("kestro-export: ") || result.err.contains("usage:"))
            << result.err.toStdString();
        if (!c.file.isEmpty())
            EXPECT_FALSE(QFile::exists(c.file));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(ExportTool, WritesRtfAndPdfByExtensionOrNothing)
{
    struct Case {
        const char *name;
        QByteArray starts;
    };
    for (const Case &c : {Case{"Übung.rtf", "{\\rtf1"}, Case{"Übung.PDF", "%PDF-"}}) {
        const QString target = dir.filePath(QString::fromUtf8(c.name));
        const Result result = run({package, target});
        ASSERT_EQ(result.status, 0) << result.err.toStdString();
        QFile written(target);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QByteArray content = written.readAll();
        EXPECT_TRUE(content.startsWith(c.starts)) << c.name;
        if (c.starts.startsWith('{'))
            EXPECT_TRUE(content.contains("Stra\\u223?e")) << c.name;

        const QString missing = dir.filePath(QStringLiteral("missing/") + QString::fromUtf8(c.name));
        const Result failed = run({package, missing});
        EXPECT_EQ(failed.status, 1);
        EXPECT_TRUE(failed.err.contains(QFile::encodeName(missing))) << failed.err.toStdString();
        EXPECT_FALSE(QFile::exists(missing));
    }
}

// A folder under the name asked for stays as it is, and the message says that the name is a
// folder's, not that a file there is unchanged.
TEST_F(ExportTool, AnExportOntoAFolderSaysTheNameIsAFolder)
{
    for (const char *name : {"Übung.docx", "Übung.rtf", "Übung.pdf"}) {
        SCOPED_TRACE(name);
        const QString target = dir.filePath(QString::fromUtf8(name));
        ASSERT_TRUE(QDir().mkpath(target + "/inner"));
        const Result result = run({package, target});
        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(result.err.contains("“" + target.toUtf8() +
                                        "” could not be written: a folder has this name. "
                                        "The folder is unchanged."))
            << result.err.toStdString();
        EXPECT_FALSE(result.err.contains("A file already there")) << result.err.toStdString();
        EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"inner"});
    }
}

// A named pipe, a socket or a device under the name asked for is no file to replace: every writer
// refuses it, names what it is, and leaves it as it is (a pipe was replaced by a regular file,
// and the tool said nothing and ended with status 0).
TEST_F(ExportTool, AnExportOntoASpecialFileRefusesItAndLeavesItAsItIs)
{
    struct Kind {
        const char *name;
        const char *message;
        std::function<bool(const QByteArray &path)> make;
        mode_t type;
    };
    const Kind kinds[] = {
        {"pipe", "a named pipe has this name. The named pipe is unchanged.",
         [](const QByteArray &path) { return ::mkfifo(path.constData(), 0644) == 0; }, S_IFIFO},
        {"socket", "a socket has this name. The socket is unchanged.",
         [](const QByteArray &path) {
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             if (std::size_t(path.size()) >= sizeof address.sun_path)
                 return false;
             std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
             ::close(fd);
             return bound;
         },
         S_IFSOCK},
        // The numbers of /dev/null, in the test's own folder.
        {"device", "a device has this name. The device is unchanged.",
         [](const QByteArray &path) { return ::mknod(path.constData(), S_IFCHR | 0644, makedev(1, 3)) == 0; }, S_IFCHR},
    };
    for (const Kind &kind : kinds) {
        for (const char *extension : {"docx", "rtf", "pdf"}) {
            SCOPED_TRACE(std::string(kind.name) + "." + extension);
            const QString target = dir.filePath(QStringLiteral("%1.%2").arg(kind.name, extension));
            const QByteArray bytes = QFile::encodeName(target);
            if (!kind.make(bytes)) {
                // Only root makes device nodes (CI's tests run as root).
                if (kind.type != S_IFCHR || qEnvironmentVariable("CI") == QLatin1String("true"))
                    ADD_FAILURE() << "cannot make a " << kind.name << " here";
                continue;
            }
            const Result result = run({package, target});
            EXPECT_EQ(result.status, 1);
            EXPECT_TRUE(result.err.contains("“" + bytes + "” could not be written: " + kind.message))
                << result.err.toStdString();
            struct stat info {};
            ASSERT_EQ(::lstat(bytes.constData(), &info), 0);
            EXPECT_EQ(info.st_mode & S_IFMT, kind.type) << "it was replaced";
            ::unlink(bytes.constData());
        }
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"exercise.kestro"});
}

// One rule for a symbolic link to a file or package that is not there yet, in the exports and in
// the package tool alike: what it names is written, and the link stays a link.
TEST_F(ExportTool, ALinkToWhatIsNotThereYetIsWrittenThroughByEveryWriter)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("store"));
    const auto is_link = [](const QString &path) {
        struct stat info {};
        return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISLNK(info.st_mode);
    };
    for (const char *name : {"linked.docx", "linked.rtf", "linked.pdf", "linked.kestro"}) {
        SCOPED_TRACE(name);
        const QString link = dir.filePath(QString::fromUtf8(name));
        ASSERT_EQ(::symlink(("store/" + QByteArray(name)).constData(), QFile::encodeName(link).constData()), 0);
        if (QByteArray(name).endsWith(".kestro")) {
            pack(link, R"({"text": "Durch den Verweis"})");
        } else {
            const Result result = run({package, link});
            EXPECT_EQ(result.status, 0) << result.err.toStdString();
        }
        EXPECT_TRUE(is_link(link));
        const QFileInfo written(dir.filePath("store/" + QString::fromUtf8(name)));
        EXPECT_TRUE(written.exists());
        EXPECT_EQ(written.isDir(), QByteArray(name).endsWith(".kestro"));
    }
}

// Names are bytes: a package whose name is not UTF-8 opens, and each format is written under the
// very bytes asked for, not under a name with U+FFFD in place of the byte.
TEST_F(ExportTool, NamesThatAreNotUtf8KeepTheirBytes)
{
    const QByteArray folder = QFile::encodeName(dir.path());
    const EmptiedOnExit emptied(folder);
    const QByteArray lesson = folder + "/Le\xE7on.kestro";
    ASSERT_EQ(::rename(QFile::encodeName(package).constData(), lesson.constData()), 0);
    for (const char *extension : {"docx", "rtf", "pdf"}) {
        SCOPED_TRACE(extension);
        const QByteArray target = folder + "/ex\xFE." + extension;
        const std::optional<ByteArgumentsRun> result =
            runWithByteArguments(QFile::encodeName(bin + "/kestro-export"), {lesson, target});
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 0) << result->err.toStdString();
        QFile written;
        const int fd = ::open(target.constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0) << "no file under the bytes asked for";
        ASSERT_TRUE(written.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
        const QByteArray head = written.read(5);
        EXPECT_TRUE(head.startsWith("PK") || head.startsWith("{\\rtf") || head.startsWith("%PDF-")) << head.data();
    }
    EXPECT_EQ(namesIn(folder), (QList<QByteArray>{"Le\xE7on.kestro", "ex\xFE.docx", "ex\xFE.pdf", "ex\xFE.rtf"}));
}

// A machine without any display: no DISPLAY, no WAYLAND_DISPLAY, no QT_QPA_PLATFORM, nothing but
// PATH and HOME. The exports need no window, so the PDF holds the exercise all the same.
TEST_F(ExportTool, WritesWithoutAnyDisplay)
{
    REQUIRE_READER(pdftotext, "pdftotext");
    QProcessEnvironment bare;
    for (const char *name : {"PATH", "HOME"})
        bare.insert(QString::fromLatin1(name), qEnvironmentVariable(name));
    const QString target = dir.filePath("bare.pdf");
    const Result result = run({package, target}, bare);
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    const QString text = export_readers::run(*pdftotext, {target, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QString::fromUtf8("Die _Straße_ war lang."))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("gehen"))) << text.toStdString();
}

// Separate runs of the tool give the same word bank and choices, and every format shows that one
// draw: the package's text and settings seed it, not the process. (Six choice fields have 12
// million orders, so runs with draws of their own would not agree.)
TEST_F(ExportTool, SeparateRunsShowOneDrawInEveryFormat)
{
    REQUIRE_READER(pdftotext, "pdftotext");
    const QString choices = dir.filePath("choices.kestro");
    pack(choices, R"({"text":"We _went [went/go/gone]_ home and _saw [saw/see/seen/sees]_ a cat.\n)"
                  R"(The _dog [dog/cow/pig/hen]_ _ran [ran/run/runs]_ to the _barn [barn/shed/yard/farm]_.\n\n)"
                  R"(It _was [was/is/were/be]_ late.","text_processing_config":{"hint_show_mode":1}})");
    const QStringList options = {"went", "go",  "gone", "saw",  "see",  "seen", "sees", "dog", "cow", "pig",  "hen",
                                 "ran",  "run", "runs", "barn", "shed", "yard", "farm", "was", "is",  "were", "be"};
    // The options of a text in reading order: the choice fields', then the key's.
    const auto option_order = [&](const QString &text) {
        static const QRegularExpression non_word(QStringLiteral("[\\W_]+"));  // a gap's marks too
        QStringList order;
        for (const QString &word : text.split(non_word, Qt::SkipEmptyParts)) {
            if (options.contains(word))
                order << word;
        }
        return order;
    };
    const auto exported = [&](const QString &name) {
        QString target = dir.filePath(name);
        const Result result = run({choices, target});
        EXPECT_EQ(result.status, 0) << name.toStdString() << ": " << result.err.toStdString();
        return target;
    };
    const auto file_bytes = [](const QString &path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    };
    const auto pdf_text = [&](const QString &pdf) {
        return export_readers::run(*pdftotext, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, "-"});
    };

    const QByteArray word = word_document(exported("first.docx"));
    EXPECT_EQ(word_document(exported("second.docx")), word);
    const QByteArray rich = file_bytes(exported("first.rtf"));
    EXPECT_EQ(file_bytes(exported("second.rtf")), rich);
    const QString printed = pdf_text(exported("first.pdf"));
    EXPECT_EQ(pdf_text(exported("second.pdf")), printed);

    const QStringList order = option_order(printed);
    ASSERT_EQ(order.size(), 2 * options.size()) << printed.toStdString();
    QString word_text = QString::fromUtf8(word);
    word_text.replace(QRegularExpression(QStringLiteral("</w:p>|<w:br/>")), QStringLiteral("\n"));
    word_text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    EXPECT_EQ(option_order(word_text), order) << "the Word file against the PDF";
    const QString rich_text = QString::fromLatin1(rich).remove(QRegularExpression(QStringLiteral("\\\\[a-z]+-?\\d*")));
    EXPECT_EQ(option_order(rich_text), order) << "the RTF against the PDF";
}

}  // namespace
