// The JSON form of a document (kestro-package dump/pack): values by data type, defaults for what
// is missing, a refusal of anything that does not fit (a slider's stop fits), and the tool's exit
// status.

#include "document/lx_document_json.hpp"
#include "document_test_support.hpp"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace document_test;

// Checks the conversion between documents and JSON at two levels. The tests of LXDocumentJson call
// dump and load in this process and compare settings snapshots, while those of KestroPackageTool
// start the built executable on files in a temporary folder and judge its exit status, its two
// output streams and what it left on disk. The tool tests skip themselves when the executable is
// absent, and each builds its own input, so they can run in any order.
TEST(LXDocumentJson, DumpsValuesByDataTypeAndLoadsThemBack)
{
    LXKestroDocument source;
    change_every_setting(*source.text_processing_config());
    // Starting at 40 keeps the two models' values apart: the first string setting here can read
    // "Wert 40" at the earliest, so loading one model's values into the other would show.
    change_every_setting(*source.source_text_config(), 40);
    source.setString(QStringLiteral("Zeile\r\n\U0001F600"));
    const QJsonObject json = LXDocumentJson::dump(source);
    // A missing key yields an undefined value, which fails these type checks too.
    EXPECT_TRUE(json["text_processing_config"]["gap_length"].isDouble());
    EXPECT_TRUE(json["text_processing_config"]["gap_number_gaps"].isBool());
    EXPECT_TRUE(json["text_processing_config"]["task_text"].isString());
    EXPECT_EQ(json["text"].toString(), QStringLiteral("Zeile\r\n\U0001F600"));

    // A fresh document holds the defaults, which the changed values differ from, so a setting that
    // load passed over would break the comparison.
    LXKestroDocument loaded;
    LXDocumentJson::load(loaded, json);
    EXPECT_EQ(settings_of(loaded), settings_of(source));
    EXPECT_EQ(loaded.text_storage()->string(), source.text_storage()->string());
}

TEST(LXDocumentJson, MissingKeysKeepDefaultsAndMisfitsChangeNothing)
{
    LXKestroDocument document;
    LXDocumentJson::load(document, QJsonObject{{"source_text_config", QJsonObject{{"lang_tag", 3}}}});
    EXPECT_EQ(document.source_text_config()->value_for_key("lang_tag")->value(), QVariant(qint64(3)));
    // The JSON has no gap_length, so the default of 2 must stand.
    EXPECT_EQ(document.text_processing_config()->value_for_key("gap_length")->value(), QVariant(qint64(2)));

    // Taken after lang_tag became 3, so a refused load that first reset the settings to their
    // defaults would be noticed as well.
    const QVariantMap before = settings_of(document);
    // Several entries pair a valid gap_length of 9 with a misfit. QJsonObject iterates in key
    // order, so gap_length comes before the bad key, and a load that applied settings as it went
    // would leave the 9 behind. The 2.5 falls between the slider stops 2.31 and 2.97 (1 + 19 * 2 /
    // 29 and 1 + 19 * 3 / 29).
    const QList<QJsonObject> misfits = {
        {{"text_processing_config", QJsonObject{{"gap_length", 9}, {"no_such_setting", 1}}}},
        {{"text_processing_config", QJsonObject{{"gap_length", 2.5}}}},
        {{"text_processing_config", QJsonObject{{"gap_length", 9}, {"hint_show_mode", 5}}}},
        {{"source_text_config", QJsonObject{{"lang_tag", 0}}}},
        {{"text_processing_config", QJsonObject{{"gap_length", 9}, {"include_key", "yes"}}}},
        {{"source_text_config", QJsonArray{}}},
        {{"text", 5}},
        {{"unknown_config", QJsonObject{}}},
    };
    for (const QJsonObject &json : misfits) {
        EXPECT_THROW(LXDocumentJson::load(document, json), std::runtime_error)
            << QJsonDocument(json).toJson(QJsonDocument::Compact).toStdString();
        EXPECT_EQ(settings_of(document), before);
    }
}

TEST(KestroPackageTool, PacksDumpsAndFailsWithStatusOne)
{
    const QString tool = QCoreApplication::applicationDirPath() + QStringLiteral("/kestro-package");
    if (!QFileInfo(tool).isExecutable())
        GTEST_SKIP() << "kestro-package is not built";
    QTemporaryDir dir;
    const QString json_path = dir.filePath(QStringLiteral("in.json"));
    const QString package = dir.filePath(QStringLiteral("Vorlage.kestro"));
    QFile json_file(json_path);
    ASSERT_TRUE(json_file.open(QIODevice::WriteOnly));
    // In the raw string \r\n stays a JSON escape, so the line break is decoded by the tool's
    // parser and not by the C++ compiler.
    json_file.write(R"({"text_processing_config": {"gap_length": 5, "include_key": false}, "text": "A\r\nB"})");
    // Closing flushes the buffered bytes; the tool, a separate process, could otherwise read an
    // incomplete file.
    json_file.close();

    QProcess process;
    process.start(tool, {QStringLiteral("pack"), json_path, package});
    // The limit is in milliseconds. A tool that cannot start or hangs ends the test here, before
    // its exit code is read.
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();

    process.start(tool, {QStringLiteral("dump"), package});
    ASSERT_TRUE(process.waitForFinished(30000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QJsonObject dumped = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    EXPECT_EQ(dumped["text_processing_config"]["gap_length"].toInteger(), 5);
    // The fallback is the opposite of the expected value, so a missing key fails instead of
    // passing as false.
    EXPECT_EQ(dumped["text_processing_config"]["include_key"].toBool(true), false);
    // The input had no source_text_config, so this is the default that pack stored.
    EXPECT_EQ(dumped["source_text_config"]["lang_tag"].toInteger(), 1);
    EXPECT_EQ(dumped["text"].toString(), QStringLiteral("A\r\nB"));

    // The package is a folder, so one member can be taken away after the successful dump. The
    // failing dump must leave standard output empty, so that no partial JSON passes for a result.
    QFile::remove(package + QStringLiteral("/content.md"));
    process.start(tool, {QStringLiteral("dump"), package});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
    EXPECT_TRUE(process.readAllStandardError().contains("content.md is missing"));
}

// A slider's stop between whole numbers is dumped as it is held and packed back unchanged; a
// setting whose value cannot be used is dumped at its default, named on standard error, and the
// dump succeeds.
TEST(KestroPackageTool, DumpsASlidersStopAsItIsAndNamesASettingThatTookItsDefault)
{
    const QString tool = QCoreApplication::applicationDirPath() + QStringLiteral("/kestro-package");
    if (!QFileInfo(tool).isExecutable())
        GTEST_SKIP() << "kestro-package is not built";
    QTemporaryDir dir;
    // Thirty marks leave 29 equal steps across a width of 19. The stop 19 steps up is 1 + 361 /
    // 29, about 13.45, clearly not a whole number.
    const double stop = 1 + 19 * 19.0 / 29;  // 30 marks over the proportional sizing's 1 to 20
    // Serves as the source of a well-formed archive; the odd values are patched into the encoded
    // form, so they never pass through set_value.
    LXKestroDocument document;
    platform::ArchiveValue processing =
        with_value(document.text_processing_config()->encode(), "gap_length", platform::ArchiveValue(stop));
    processing = with_value(processing, "include_key", platform::ArchiveValue(QStringLiteral("ja")));
    const QString package = dir.filePath(QStringLiteral("Stufe.kestro"));
    write_package(package, {{"index.plist", settings_archive(document.source_text_config()->encode(), processing)},
                            {"content.md", "A\r\nB"}});

    QProcess process;
    process.start(tool, {QStringLiteral("dump"), package});
    ASSERT_TRUE(process.waitForFinished(30000));
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    EXPECT_EQ(process.exitCode(), 0) << errors.toStdString();
    // One line in all: the note on include_key. A second would mean that the slider's stop had
    // been reported too.
    EXPECT_EQ(errors.count(u'\n'), 1) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("Stufe.kestro: Task: “Include key” held “ja”, which means neither on "
                                               "nor off; the box is now ticked.")))
        << errors.toStdString();
    const QByteArray json = process.readAllStandardOutput();
    const QJsonObject dumped = QJsonDocument::fromJson(json).object();
    // Compared exactly, so the JSON text must carry enough digits to give back the same double.
    EXPECT_EQ(dumped["text_processing_config"]["gap_length"].toDouble(), stop);
    // The fallback is false, so this passes only if the key is present and holds the default that
    // replaced "ja".
    EXPECT_EQ(dumped["text_processing_config"]["include_key"].toBool(false), true);
    EXPECT_EQ(dumped["text"].toString(), QStringLiteral("A\r\nB"));

    // The dumped bytes go back in untouched, which makes this a round trip of the tool's own
    // output.
    const QString json_path = dir.filePath(QStringLiteral("dumped.json"));
    QFile json_file(json_path);
    ASSERT_TRUE(json_file.open(QIODevice::WriteOnly));
    json_file.write(json);
    json_file.close();
    const QString packed = dir.filePath(QStringLiteral("Wieder.kestro"));
    process.start(tool, {QStringLiteral("pack"), json_path, packed});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    LXKestroDocument reread;
    reread.readFromURL(packed, LXKestroDocument::DOCUMENT_TYPE);
    EXPECT_EQ(reread.text_processing_config()->cval("gap_length"), QVariant(stop));
    // The dump wrote include_key as a proper boolean, so the repacked package has nothing left to
    // report.
    EXPECT_THAT(reread.take_setting_notes(), testing::IsEmpty());
}

// What no package can hold is refused with a message and nothing written, not stored as a stand-in:
// a NUL in a setting, a lone surrogate anywhere (UTF-8 has none; written, it would become "?").
TEST(KestroPackageTool, RefusesWhatAPackageCannotStore)
{
    const QString tool = QCoreApplication::applicationDirPath() + QStringLiteral("/kestro-package");
    if (!QFileInfo(tool).isExecutable())
        GTEST_SKIP() << "kestro-package is not built";
    const struct {
        const char *json;
        const char *refusal;  // null: packed
    } cases[] = {
        {R"({"text": "x", "text_processing_config": {"hint_distractors_list": "a\u0000b"}})", "NUL"},
        {R"({"text": "a\ud800b"})", "\"text\" holds a lone surrogate (U+D800)"},
        {R"({"text": "a\ude00"})", "\"text\" holds a lone surrogate (U+DE00)"},
        {R"({"text": "x", "text_processing_config": {"hint_distractors_list": "\udc00"}})",
         "\"hint_distractors_list\" holds a lone surrogate (U+DC00)"},
        {R"({"text": "a pair: \ud83d\ude00"})", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        // A new folder for each case, so a package from another case cannot affect the check that
        // nothing was written.
        QTemporaryDir dir;
        const QString package = dir.filePath(QStringLiteral("out.kestro"));
        QProcess process;
        // With "-" as the input path the tool reads the JSON from standard input.
        process.start(tool, {QStringLiteral("pack"), QStringLiteral("-"), package});
        process.write(c.json);
        // Signals the end of input; without it the tool could go on waiting for more until the
        // time limit.
        process.closeWriteChannel();
        ASSERT_TRUE(process.waitForFinished(30000));
        const QByteArray error = process.readAllStandardError();
        if (!c.refusal) {
            EXPECT_EQ(process.exitCode(), 0) << error.toStdString();
            continue;
        }
        EXPECT_EQ(process.exitCode(), 1);
        EXPECT_TRUE(error.contains(c.refusal)) << error.toStdString();
        EXPECT_FALSE(QFileInfo::exists(package));
    }
}
