// The evaluation tool as a developer runs it: scored by the treebank's own tokens, a name the
// tagger joins and a hyphenated word it keeps whole are missed and counted by kind, while a
// contraction the treebank keeps as one surface token is matched; text given only for training
// is never scored.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// "Los Angeles" is two names to the treebank, one token to the tagger; "well-known" three tokens
// to the treebank, one to the tagger; "don't" one surface token to both.
const char *const kScored = "# newdoc id = a\n"
                            "# text = She moved to Los Angeles.\n"
                            "1\tShe\tshe\tPRON\t_\t_\t2\tnsubj\t_\t_\n"
                            "2\tmoved\tmove\tVERB\t_\t_\t0\troot\t_\t_\n"
                            "3\tto\tto\tADP\t_\t_\t5\tcase\t_\t_\n"
                            "4\tLos\tLos\tPROPN\t_\t_\t5\tcompound\t_\t_\n"
                            "5\tAngeles\tAngeles\tPROPN\t_\t_\t2\tobl\t_\tSpaceAfter=No\n"
                            "6\t.\t.\tPUNCT\t_\t_\t2\tpunct\t_\t_\n"
                            "\n"
                            "# newdoc id = b\n"
                            "# text = I don't like well-known songs.\n"
                            "1\tI\tI\tPRON\t_\t_\t4\tnsubj\t_\t_\n"
                            "2-3\tdon't\t_\t_\t_\t_\t_\t_\t_\t_\n"
                            "2\tdo\tdo\tAUX\t_\t_\t4\taux\t_\t_\n"
                            "3\tn't\tnot\tPART\t_\t_\t4\tadvmod\t_\t_\n"
                            "4\tlike\tlike\tVERB\t_\t_\t0\troot\t_\t_\n"
                            "5\twell\twell\tADV\t_\t_\t7\tadvmod\t_\tSpaceAfter=No\n"
                            "6\t-\t-\tPUNCT\t_\t_\t7\tpunct\t_\tSpaceAfter=No\n"
                            "7\tknown\tknow\tVERB\t_\t_\t8\tamod\t_\t_\n"
                            "8\tsongs\tsong\tNOUN\t_\t_\t4\tobj\t_\tSpaceAfter=No\n"
                            "9\t.\t.\tPUNCT\t_\t_\t4\tpunct\t_\t_\n"
                            "\n";

const char *const kExtra = "# newdoc id = c\n"
                           "# text = We sang loudly.\n"
                           "1\tWe\twe\tPRON\t_\t_\t2\tnsubj\t_\t_\n"
                           "2\tsang\tsing\tVERB\t_\t_\t0\troot\t_\t_\n"
                           "3\tloudly\tloudly\tADV\t_\t_\t2\tadvmod\t_\tSpaceAfter=No\n"
                           "4\t.\t.\tPUNCT\t_\t_\t2\tpunct\t_\t_\n"
                           "\n"
                           "# newdoc id = d\n"
                           "# text = They left early.\n"
                           "1\tThey\tthey\tPRON\t_\t_\t2\tnsubj\t_\t_\n"
                           "2\tleft\tleave\tVERB\t_\t_\t0\troot\t_\t_\n"
                           "3\tearly\tearly\tADV\t_\t_\t2\tadvmod\t_\tSpaceAfter=No\n"
                           "4\t.\t.\tPUNCT\t_\t_\t2\tpunct\t_\t_\n"
                           "\n";

class KestroTagEvalTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        tool_ = QCoreApplication::applicationDirPath() + "/kestro-tag-eval";
        if (!QFile::exists(tool_))
            GTEST_SKIP() << "kestro-tag-eval is not built beside the tests";
        ASSERT_TRUE(folder_.isValid());
        write("en_scored.conllu", kScored);
        write("en_extra.conllu", kExtra);
    }

    QString path(const char *name) const { return QDir(folder_.path()).filePath(name); }
    void write(const char *name, const char *text) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QString run(const QStringList &arguments) const
    {
        QProcess process;
        process.start(tool_, arguments);
        EXPECT_TRUE(process.waitForFinished(120000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return QString::fromUtf8(process.readAllStandardOutput());
    }
    // "kind all/of-five" from the report's line of tokens split or joined otherwise.
    static QString mismatches(const QString &report, const char *kind)
    {
        const QRegularExpression pattern(QStringLiteral("%1 (\\d+/\\d+)").arg(QLatin1String(kind)));
        return pattern.match(report).captured(1);
    }

    QString tool_;
    QTemporaryDir folder_;
};

TEST_F(KestroTagEvalTool, TreebankTokensCountWordsSplitOrJoinedOtherwiseAsMissed)
{
    const QString joined = run({"--treebank-tokens", path("en_scored.conllu")});
    EXPECT_EQ(mismatches(joined, "joined name"), "2/2") << joined.toStdString();
    EXPECT_EQ(mismatches(joined, "hyphen"), "2/2") << joined.toStdString();
    EXPECT_EQ(mismatches(joined, "apostrophe"), "0/0") << joined.toStdString();
    // Eleven scored tokens, of which the joined name's two and the hyphenated word's two have no
    // token of the tagger's: of the three nouns only "songs" can be right.
    EXPECT_TRUE(joined.contains(QRegularExpression("\\(11 tokens\\)"))) << joined.toStdString();
    EXPECT_TRUE(joined.contains(QRegularExpression("Noun +3 +\\d+ +1 "))) << joined.toStdString();

    const QString separate = run({"--treebank-tokens", "--separate-names", path("en_scored.conllu")});
    EXPECT_EQ(mismatches(separate, "joined name"), "0/0") << separate.toStdString();
    EXPECT_EQ(mismatches(separate, "hyphen"), "2/2") << separate.toStdString();

    // Scored by overlapping units, as before: the name is one unit, and so is the hyphenated word.
    const QString units = run({path("en_scored.conllu")});
    EXPECT_TRUE(units.contains(QRegularExpression("\\(9 units\\)"))) << units.toStdString();
}

TEST_F(KestroTagEvalTool, TextGivenForTrainingOnlyIsNeverScored)
{
    const QString alone = run({"--folds", "2", path("en_scored.conllu")});
    const QString helped = run({"--folds", "2", "--train-also", path("en_extra.conllu"), path("en_scored.conllu")});
    const QString pooled = run({"--folds", "2", "--pool", path("en_scored.conllu"), path("en_extra.conllu")});
    const QRegularExpression scored("model, 2-fold cross-validation by document: (\\d+) sentences");
    EXPECT_EQ(scored.match(alone).captured(1), "2") << alone.toStdString();
    EXPECT_EQ(scored.match(helped).captured(1), "2") << helped.toStdString();
    EXPECT_TRUE(helped.contains("trained also on en_extra.conllu")) << helped.toStdString();
    EXPECT_EQ(scored.match(pooled).captured(1), "4") << pooled.toStdString();
}

TEST_F(KestroTagEvalTool, PoolingRefusesFilesOfTwoLanguages)
{
    write("de_other.conllu", kExtra);
    QProcess process;
    process.start(tool_, {"--folds", "2", "--pool", path("en_scored.conllu"), path("de_other.conllu")});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(process.readAllStandardError().contains("not in the language of the files before it"));
}

}  // namespace
