// The training tool as the build runs it: the same sentences give the same model, byte for byte,
// and the model it writes is one the tagger accepts.

#include "platform/text/lexicon_library.hpp"
#include "platform/text/word_class_model.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Two small documents in CoNLL-U: a multi-word token, a contraction, punctuation.
const char *const kSentences = "# newdoc id = a\n"
                               "# text = The old man doesn't read.\n"
                               "1\tThe\tthe\tDET\t_\t_\t3\tdet\t_\t_\n"
                               "2\told\told\tADJ\t_\t_\t3\tamod\t_\t_\n"
                               "3\tman\tman\tNOUN\t_\t_\t6\tnsubj\t_\t_\n"
                               "4\tdoes\tdo\tAUX\t_\t_\t6\taux\t_\tSpaceAfter=No\n"
                               "5\tn't\tnot\tPART\t_\t_\t6\tadvmod\t_\t_\n"
                               "6\tread\tread\tVERB\t_\t_\t0\troot\t_\tSpaceAfter=No\n"
                               "7\t.\t.\tPUNCT\t_\t_\t6\tpunct\t_\t_\n"
                               "\n"
                               "# newdoc id = b\n"
                               "# text = She quickly gave him the keys.\n"
                               "1\tShe\tshe\tPRON\t_\t_\t3\tnsubj\t_\t_\n"
                               "2\tquickly\tquickly\tADV\t_\t_\t3\tadvmod\t_\t_\n"
                               "3\tgave\tgive\tVERB\t_\t_\t0\troot\t_\t_\n"
                               "4\thim\the\tPRON\t_\t_\t3\tiobj\t_\t_\n"
                               "5\tthe\tthe\tDET\t_\t_\t6\tdet\t_\t_\n"
                               "6\tkeys\tkey\tNOUN\t_\t_\t3\tobj\t_\tSpaceAfter=No\n"
                               "7\t.\t.\tPUNCT\t_\t_\t3\tpunct\t_\t_\n"
                               "\n";

// Trains twice on one input in separate processes, so anything that varies from run to run, such
// as hash seeds or addresses, would show as a difference in the bytes. Only then is the model
// loaded and looked into.
TEST(KestroTagTrainTool, TrainsTheSameModelEveryTime)
{
    const QString tool = QCoreApplication::applicationDirPath() + "/kestro-tag-train";
    // The tool is a separate program that may not have been built, so its absence skips the test
    // instead of failing it.
    if (!QFile::exists(tool))
        GTEST_SKIP() << "kestro-tag-train is not built beside the tests";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir dir(folder.path());
    QFile input(dir.filePath("en_sample.conllu"));
    ASSERT_TRUE(input.open(QIODevice::WriteOnly));
    input.write(kSentences);
    // Writes are buffered; closing flushes them, so that the tool finds the whole text when it
    // opens the file.
    input.close();

    QByteArray models[2];
    for (int run = 0; run < 2; ++run) {
        // Each run writes to its own file, so the second cannot pass by leaving the first one's
        // output in place.
        const QString out = dir.filePath(QStringLiteral("model%1.wcm").arg(run));
        QProcess process;
        process.start(tool, {"--language", "en", "--lexicons", platform::LexiconLibrary::defaultFolder(), "--out", out,
                             input.fileName()});
        // False both after a minute without an end and when the program could not be started.
        ASSERT_TRUE(process.waitForFinished(60000));
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        QFile file(out);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        models[run] = file.readAll();
    }
    EXPECT_EQ(models[0], models[1]);
    // The name is only a label for these bytes; the model was read from memory, not from a file
    // called that.
    const auto model = platform::WordClassModel::fromBytes(models[0], QStringLiteral("sample"));
    EXPECT_TRUE(model->isValid()) << model->error().toStdString();
    EXPECT_EQ(model->language(), QStringLiteral("en"));
    // A loose lower bound: it rules out a model that is valid but nearly empty, without tying the
    // test to an exact count.
    EXPECT_GT(model->featureCount(), 100u);
}

TEST(KestroTagTrainTool, RefusesToRunWithoutItsArguments)
{
    const QString tool = QCoreApplication::applicationDirPath() + "/kestro-tag-train";
    if (!QFile::exists(tool))
        GTEST_SKIP() << "kestro-tag-train is not built beside the tests";
    QProcess process;
    // A language alone is not enough: the lexicon folder, the output file and the input given in
    // the test above are left out.
    process.start(tool, {"--language", "en"});
    ASSERT_TRUE(process.waitForFinished(30000));
    // Bad usage has its own exit code, 2, and the usage text goes to standard error, so a caller
    // that reads standard output gets nothing.
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_TRUE(process.readAllStandardError().startsWith("usage: kestro-tag-train"));
    EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
}

}  // namespace
