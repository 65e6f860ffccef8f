// The tagger probe run as a process: its standard output is data only, its diagnostics go to
// standard error as plain lines, so its output can be piped into another program.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(KestroTagTool, AMissingLexiconIsReportedOnStandardErrorOnly)
{
    const QString tool = QCoreApplication::applicationDirPath() + "/kestro-tag";
    if (!QFile::exists(tool))
        GTEST_SKIP() << "kestro-tag is not built beside the tests";
    QTemporaryDir no_lexicons;
    ASSERT_TRUE(no_lexicons.isValid());

    QProcess process;
    process.start(tool, {"--language", "de", "--show-language", "--lexicons", no_lexicons.path()});
    ASSERT_TRUE(process.waitForStarted());
    process.write("Das Haus ist rot.\n");
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(30000));

    // Standard output: the language line and the empty line that ends the input line; without
    // word classes no word is tagged, and nothing else is mixed in.
    EXPECT_EQ(process.readAllStandardOutput(), "#\tde\n\n");
    // Standard error: the library's diagnostic as one plain line (no level, no category), then
    // the tool's own summary.
    const QString missing = "lexicon file " + QDir(no_lexicons.path()).filePath("de.lex") + " is missing";
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardError()),
              "word classes unavailable: " + missing + "\nkestro-tag: " + missing + "\n");
    EXPECT_EQ(process.exitCode(), 1);
}

// Each word of the input, one a line, as the gap commands cut it: a sentence's full stop is no
// abbreviation's, a spaced abbreviation and a number with its percent sign are one word, a sign
// alone is none.
TEST(KestroTagTool, WordsAreCutAsTheGapCommandsCutThem)
{
    const QString tool = QCoreApplication::applicationDirPath() + "/kestro-tag";
    if (!QFile::exists(tool))
        GTEST_SKIP() << "kestro-tag is not built beside the tests";
    QProcess process;
    process.start(tool, {"--words", "--language", "de"});
    ASSERT_TRUE(process.waitForStarted());
    process.write("Wir schreiben z. B. einen Test. Er kostet 5,5 % mehr & \xC2\xA7 *,\n\xE2\x80\x9Ehier\xE2\x80\x9C "
                  "und Art. 5 usw.\n");
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()),
              "Wir\nschreiben\nz. B.\neinen\nTest\nEr\nkostet\n5,5 %\nmehr\nhier\nund\nArt.\n5\nusw.\n");
    EXPECT_EQ(process.exitCode(), 0);
}

// Each sentence of the input on a line, as the C-test and the word bank find them: an
// abbreviation's full stop ends its sentence where a new one begins, and goes on before a name.
TEST(KestroTagTool, SentencesAreFoundAsTheCTestFindsThem)
{
    const QString tool = QCoreApplication::applicationDirPath() + "/kestro-tag";
    if (!QFile::exists(tool))
        GTEST_SKIP() << "kestro-tag is not built beside the tests";
    QProcess process;
    process.start(tool, {"--sentences"});
    ASSERT_TRUE(process.waitForStarted());
    process.write("They sold apples, pears, etc. The children ate them in the U.S. Army camp.\n"
                  "Did they? Yes.\n");
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()),
              "They sold apples, pears, etc.\nThe children ate them in the U.S. Army camp.\nDid they?\nYes.\n");
    EXPECT_EQ(process.exitCode(), 0);
}
