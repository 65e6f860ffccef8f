// kestro-export, run as a process the way developers run it: the Word branch and the failures.

#include "export_readers.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>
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
        QProcess pack;
        pack.start(bin + "/kestro-package", {"pack", "-", package});
        pack.write(R"({"text":"Er _ging [gehen/ging]_ nach Hause.\n\nDie _Straße_ war lang.",)"
                   R"("text_processing_config":{"hint_show_mode":1,"include_key":true}})");
        pack.closeWriteChannel();
        ASSERT_TRUE(pack.waitForFinished(30000));
        ASSERT_EQ(pack.exitCode(), 0) << pack.readAllStandardError().toStdString();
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

TEST_F(ExportTool, WritesTheWordFile)
{
    const QString target = dir.filePath("Übung 1.DOCX");
    const Result result = run({package, target});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(target).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    ASSERT_NE(archive, nullptr);
    zip_stat_t stat;
    ASSERT_EQ(zip_stat(archive, "word/document.xml", 0, &stat), 0);
    QByteArray document(qsizetype(stat.size), '\0');
    zip_file_t *file = zip_fopen(archive, "word/document.xml", 0);
    zip_fread(file, document.data(), stat.size);
    zip_fclose(file);
    zip_discard(archive);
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

}  // namespace
