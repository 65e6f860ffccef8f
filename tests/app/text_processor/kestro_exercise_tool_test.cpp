// The command-line generator, run as a process the way developers run it.

#include "../base/fake_document.hpp"
#include "byte_names.hpp"
#include "document/lx_document_file_wrapper_module.hpp"
#include "text_processor/lx_text_processor.hpp"

#include "platform/foundation/file_wrapper.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

struct Result {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

class ExerciseTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        tool = QCoreApplication::applicationDirPath() + "/kestro-exercise";
        if (!QFile::exists(tool))
            GTEST_SKIP() << "kestro-exercise is not built beside the tests";
        ASSERT_TRUE(dir.isValid());
        text_file = write("text.md", "He _went_ home.\n\nThe _cat (2cr)_ sat.\n");
    }

    QString write(const QString &name, const QByteArray &bytes)
    {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    Result run(const QStringList &args)
    {
        QProcess process;
        process.start(tool, args);
        EXPECT_TRUE(process.waitForFinished(30000));
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
                process.readAllStandardError()};
    }

    // The (tag, text) pairs of the printed lines; every line must be a JSON object of both.
    static QList<QPair<QString, QString>> sections(const QByteArray &out)
    {
        QList<QPair<QString, QString>> result;
        for (const QByteArray &line : out.split('\n')) {
            if (line.isEmpty())
                continue;
            const QJsonObject object = QJsonDocument::fromJson(line).object();
            EXPECT_EQ(object.keys(), (QStringList{"tag", "text"})) << line.toStdString();
            result.append({object["tag"].toString(), object["text"].toString()});
        }
        return result;
    }

    QString tool;
    QTemporaryDir dir;
    QString text_file;
};

}  // namespace

TEST_F(ExerciseTool, PrintsTheSectionsInOrderAsJsonLines)
{
    const QString settings = R"({"text_processing_config": {"hint_show_mode": 2, "gap_number_gaps": true,
                                  "hint_distractors_list": "dog", "include_key": false}})";
    const Result first = run({"--seed", "3", "--text", text_file, "--settings", settings});
    ASSERT_EQ(first.status, 0) << first.err.toStdString();
    const auto printed = sections(first.out);
    QStringList tags;
    for (const auto &[tag, text] : printed)
        tags << tag;
    EXPECT_EQ(tags, (QStringList{"task_text", "gap_text", "folding_mark", "hint_words"}));
    EXPECT_EQ(printed[0].second, "Fill the gaps with the following words (Credits total: 3cr).");
    EXPECT_EQ(printed[1].second, "He 1________(1cr) home.\n\nThe 2______(2cr) sat.\n");
    EXPECT_EQ(run({"--seed", "3", "--text", text_file, "--settings", settings}).out, first.out);

    const QString settings_file = dir.filePath("settings.json");
    write("settings.json", settings.toUtf8());
    EXPECT_EQ(run({"--seed", "3", "--text", text_file, "--settings", settings_file}).out, first.out);

    const Result docx = run({"--mode", "docx", "--text", text_file});
    ASSERT_EQ(docx.status, 0);
    EXPECT_EQ(sections(docx.out).last(), qMakePair(QString("key"), QString("He _went_ home.\n\nThe _cat_ sat.\n")));
}

TEST_F(ExerciseTool, BadInputIsReportedWithStatusOne)
{
    write("bad.md", "caf\xc3");
    write("list.json", "[1, 2]");
    const QList<QStringList> cases = {
        {},
        {"--text"},
        {"--text", dir.filePath("missing.md")},
        {"--text", dir.filePath("bad.md")},
        {"--mode", "pdf", "--text", text_file},
        {"--seed", "x", "--text", text_file},
        {"--text", text_file, "--settings", "{oops"},
        {"--text", text_file, "--settings", dir.filePath("list.json")},
        {"--text", text_file, "--settings", R"({"text_processing_config": {"no_such_key": 1}})"},
        {"--text", text_file, "--settings", R"({"text_processing_config": {"gap_length": "2"}})"},
        {"--text", text_file, "--settings", R"({"text_processing_config": {"gap_length": 2.5}})"},
        {"--text", text_file, "--settings", R"({"text_processing_config": {"include_key": 1}})"},
        {"--text", text_file, "--settings", R"({"other": {}})"},
        {"--text", text_file, "extra"},
        {dir.filePath("missing.kestro")},
    };
    for (const QStringList &args : cases) {
        const Result result = run(args);
        EXPECT_EQ(result.status, 1) << args.join(' ').toStdString();
        EXPECT_TRUE(result.out.isEmpty()) << args.join(' ').toStdString();
        EXPECT_FALSE(result.err.isEmpty()) << args.join(' ').toStdString();
    }
}

// A file or folder that is no package is told as kestro-package tells it: its name and the cause,
// not the platform's inner text.
TEST_F(ExerciseTool, APackageThatCannotBeOpenedIsToldAsThePackageToolTellsIt)
{
    const QString package_tool = QCoreApplication::applicationDirPath() + "/kestro-package";
    if (!QFile::exists(package_tool))
        GTEST_SKIP() << "kestro-package is not built beside the tests";
    ASSERT_TRUE(QDir(dir.path()).mkpath("empty.kestro"));
    for (const QString &path : {text_file, dir.filePath("empty.kestro"), dir.filePath("missing.kestro")}) {
        SCOPED_TRACE(path.toStdString());
        const Result result = run({path});
        EXPECT_EQ(result.status, 1);
        QProcess dump;
        dump.start(package_tool, {"dump", path});
        ASSERT_TRUE(dump.waitForFinished(30000));
        const QByteArray told = dump.readAllStandardError().split('\n').first();
        ASSERT_TRUE(told.startsWith("kestro-package: ")) << told.toStdString();
        EXPECT_EQ(result.err.split('\n').first(), "kestro-exercise: " + told.mid(16));
        EXPECT_FALSE(result.err.contains("NSLocalizedDescription")) << result.err.toStdString();
    }
}

namespace {

// Writes a package the way the document does, from a text and settings.
class PackageHost : public FakeDocument, public LXDocumentFileWrapperModule {
public:
    using FakeDocument::FakeDocument;
    LXTextProcessingConfig *text_processing_config() override { return config.get(); }
    LXSourceTextConfig *source_text_config() override { return source.get(); }

protected:
    QString package_text() override { return text; }
    void apply_package(const PackageContents &) override {}
};

// The package of "A _b_ c" with the fill character `fill`, without task and credits, at `path`.
QString written_package(const QString &path, const QVariant &fill)
{
    PackageHost host("A _b_ c");
    host.set("gap_fill_character", fill);
    host.set("include_task", false);
    host.set("task_show_credits", false);
    host.fileWrapperOfType(LXDocumentFileWrapperModule::DOCUMENT_TYPE).writeToPath(path);
    return path;
}

}  // namespace

TEST_F(ExerciseTool, ReadsADocumentPackage)
{
    const QString package = written_package(dir.filePath("exercise.kestro"), QString("#"));

    const Result result = run({package});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    const auto printed = sections(result.out);
    ASSERT_GE(printed.size(), 3);
    EXPECT_EQ(printed[0], qMakePair(QString("task_text"), QString("")));
    EXPECT_EQ(printed[2], qMakePair(QString("gap_text"), QString("A ##(1cr) c")));
    EXPECT_EQ(run({package, "--settings", "{}"}).status, 1);
}

// Without a seed the tool draws as the document does, so it prints the word bank, the choices and
// the paragraphs in the orders the program's preview and its exports show, in either mode, for a
// package and for a text with settings alike. A text with CRLF line ends is read as the program
// reads it, each line end one paragraph break.
TEST_F(ExerciseTool, WithoutASeedDrawsAsTheDocumentDoes)
{
    const QString text = "He _went [go/went/gone/goes]_ home.\n\nThe _cat [dog/cat/cow/hen]_ _sat [sat/sit/sits]_.\n\n"
                         "We _saw [saw/see/seen]_ it and _ran [run/ran/runs]_ away.";
    PackageHost host(text);
    // The package of `written` with the choices behind the gaps and its paragraphs scrambled.
    const auto package_of = [this](const QString &written, const QString &name) {
        PackageHost writer(written);
        writer.set("hint_show_mode", qint64(LXTextProcessor::HINT_BEHIND_GAPS));
        writer.set("scramble_paragraphs", true);
        writer.fileWrapperOfType(LXDocumentFileWrapperModule::DOCUMENT_TYPE).writeToPath(dir.filePath(name));
        return dir.filePath(name);
    };
    host.set("hint_show_mode", qint64(LXTextProcessor::HINT_BEHIND_GAPS));
    host.set("scramble_paragraphs", true);
    const QString package = package_of(text, "draw.kestro");
    const QString text_path = write("draw.md", text.toUtf8());
    const QString crlf_text = QString(text).replace(u'\n', QStringLiteral("\r\n"));
    const QString crlf_package = package_of(crlf_text, "crlf.kestro");
    const QString crlf_text_path = write("crlf.md", crlf_text.toUtf8());
    const QString settings = R"({"text_processing_config": {"hint_show_mode": 1, "scramble_paragraphs": true}})";
    struct Case {
        QStringList args;
        LXTextProcessor::OutputMode mode;
    };
    const QList<Case> cases = {
        {{package}, LXTextProcessor::PLAIN_TEXT_MODE},
        {{"--mode", "docx", package}, LXTextProcessor::DOCX_MODE},
        {{"--text", text_path, "--settings", settings}, LXTextProcessor::PLAIN_TEXT_MODE},
        {{crlf_package}, LXTextProcessor::PLAIN_TEXT_MODE},
        {{"--text", crlf_text_path, "--settings", settings}, LXTextProcessor::PLAIN_TEXT_MODE},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const Result result = run(c.args);
        ASSERT_EQ(result.status, 0) << result.err.toStdString();
        QList<QPair<QString, QString>> expected;
        for (const LXTextProcessor::Section &section : LXTextProcessor::exercise_of(host, c.mode))
            expected.append({section.tag, section.text});
        EXPECT_EQ(sections(result.out), expected);
    }
}

// A setting whose stored value cannot be used takes its default, and a line on standard error says
// which; the exercise is made all the same.
TEST_F(ExerciseTool, APackageSettingThatCannotBeUsedIsNamedAndTakesItsDefault)
{
    const QString package = written_package(dir.filePath("exercise.kestro"), qint64(5));

    const Result result = run({package});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_EQ(result.err,
              "kestro-exercise: Gaps: “Gap fill character” held 5, which is not a text; the field now holds “_”.\n");
    const auto printed = sections(result.out);
    ASSERT_GE(printed.size(), 3);
    EXPECT_EQ(printed[2], qMakePair(QString("gap_text"), QString("A __(1cr) c")));
}

// Settings given with --settings pass the package's checks: a value the setting cannot use takes
// its default, the package's notice names it on standard error, and the exercise is made, as it is
// from a package holding the same value.
TEST_F(ExerciseTool, ACommandLineSettingThatCannotBeUsedIsTreatedAsAPackageOne)
{
    const QString package = written_package(dir.filePath("exercise.kestro"), QString(""));
    const Result from_package = run({package});
    ASSERT_EQ(from_package.status, 0) << from_package.err.toStdString();

    const QString text = write("same.md", "A _b_ c");
    const QString same = R"({"text_processing_config": {"gap_fill_character": "", "include_task": false,
                             "task_show_credits": false}})";
    const Result from_settings = run({"--text", text, "--settings", same});
    ASSERT_EQ(from_settings.status, 0) << from_settings.err.toStdString();
    EXPECT_EQ(from_settings.err, from_package.err);
    EXPECT_EQ(from_settings.out, from_package.out);
    EXPECT_EQ(from_settings.err,
              "kestro-exercise: Gaps: “Gap fill character” held “”, which is no character to draw a gap with; the "
              "field now holds “_”.\n");

    const struct {
        const char *settings;
        const char *notice;
    } cases[] = {
        {R"({"text_processing_config": {"hint_show_mode": 99}})", "“Show hints” held 99"},
        {R"({"text_processing_config": {"gap_length": 2147483647}})", "“Length of gaps” held 2147483647"},
    };
    for (const auto &c : cases) {
        const Result result = run({"--text", text, "--settings", c.settings});
        EXPECT_EQ(result.status, 0) << c.settings;
        EXPECT_TRUE(result.err.startsWith("kestro-exercise: ")) << result.err.toStdString();
        EXPECT_TRUE(QString::fromUtf8(result.err).contains(QString::fromUtf8(c.notice))) << result.err.toStdString();
        EXPECT_EQ(result.err.count('\n'), 1) << result.err.toStdString();
        EXPECT_FALSE(result.out.isEmpty()) << c.settings;
    }
}

// Names are bytes: a package or a text file whose name is not UTF-8 is read all the same.
TEST_F(ExerciseTool, NamesThatAreNotUtf8ReachTheirFiles)
{
    PackageHost host("A _b_ c");
    const QString package = dir.filePath("exercise.kestro");
    host.fileWrapperOfType(LXDocumentFileWrapperModule::DOCUMENT_TYPE).writeToPath(package);
    const QByteArray folder = QFile::encodeName(dir.path());
    const EmptiedOnExit emptied(folder);
    const QByteArray lesson = folder + "/Le\xE7on.kestro";
    const QByteArray text = folder + "/Text\xFE.md";
    ASSERT_EQ(::rename(QFile::encodeName(package).constData(), lesson.constData()), 0);
    ASSERT_EQ(::rename(QFile::encodeName(text_file).constData(), text.constData()), 0);
    for (const std::vector<QByteArray> &args : {std::vector<QByteArray>{lesson}, {"--text", text}}) {
        SCOPED_TRACE(args.back().toStdString());
        const std::optional<ByteArgumentsRun> result = runWithByteArguments(QFile::encodeName(tool), args);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 0) << result->err.toStdString();
        EXPECT_TRUE(result->out.contains("\"gap_text\"")) << result->out.toStdString();
    }
}

// Hostile settings end quickly with a clipped exercise; the diagnostic goes to standard error,
// so standard output still holds nothing but the JSON lines.
TEST_F(ExerciseTool, ClippingIsReportedOnStandardErrorOnly)
{
    const QString hostile = write("hostile.md", QByteArray("_a_ ").repeated(1000));
    // The longest gaps the slider gives, each of a fill text of a hundred thousand characters.
    const QString settings = write("hostile.json", R"({"text_processing_config": {"gap_length": 30, )"
                                                   R"("gap_sizing_mode": 1, "gap_fill_character": ")" +
                                                       QByteArray(100000, 'x') + R"("}})");
    const Result result = run({"--text", hostile, "--settings", settings});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    const auto printed = sections(result.out);
    ASSERT_EQ(printed.size(), 5);
    EXPECT_LT(result.out.size(), 64 * (4000 + 100000) + (1 << 20) + 64 * 1024);
    EXPECT_FALSE(result.out.contains("clipped"));
    EXPECT_TRUE(result.err.startsWith("The exercise was clipped")) << result.err.toStdString();
    EXPECT_EQ(result.err.count('\n'), 1) << result.err.toStdString();
}
