// The templates the program ships: listed in English and German with the texts of their sources;
// each opens as an untitled copy holding exactly the text and settings it was packed from, its
// exercise generates for the preview and for Word, and saving the copy asks for a place and
// leaves the bundle as it was.

#include "document/lx_document_json.hpp"
#include "document_host.hpp"
#include "platform/foundation/bundle.hpp"
#include "templating/lx_template_table_data_source.hpp"
#include "text_processor/lx_text_processor.hpp"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gmock/gmock.h>

namespace {

// The sources in the repository (the fixtures folder need not exist: the path is cleaned as text).
const QString SOURCES = QDir::cleanPath(QStringLiteral(KESTRO_FIXTURES "/../../resources/templates")) + u'/';

QByteArray file_bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

QString folder_of(const LXTemplateRecord &record)
{
    return QFileInfo(QFileInfo(record.file_path).path()).fileName();
}

// Every file under the folder, by relative path, with a digest of its bytes.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path),
                     QCryptographicHash::hash(file_bytes(path), QCryptographicHash::Sha256));
    }
    return files;
}

// The document as packed: the defaults, then the source's settings and text.
QJsonObject packed_from(const QString &source)
{
    QJsonObject contents = QJsonDocument::fromJson(file_bytes(source + "/settings.json")).object();
    contents.insert("text", QString::fromUtf8(file_bytes(source + "/content.txt")));
    LXKestroDocument expected;
    LXDocumentJson::load(expected, contents);
    return LXDocumentJson::dump(expected);
}

class ShippedTemplates : public testing::Test {
protected:
    void TearDown() override { platform::Bundle::main().setLanguage({}); }
};

TEST_F(ShippedTemplates, AreListedInEachLanguageWithTheTextsOfTheirSources)
{
    for (const char *language : {"en", "de"}) {
        SCOPED_TRACE(language);
        platform::Bundle::main().setLanguage(language);
        const QList<LXTemplateRecord> records = LXTemplateTableDataSource().templates();
        EXPECT_GE(records.size(), 3);
        for (const LXTemplateRecord &record : records) {
            const QString source = SOURCES + folder_of(record);
            EXPECT_EQ(record.title.toStdString(), file_bytes(source + "/title_" + language + ".txt").toStdString());
            EXPECT_EQ(record.description.toStdString(),
                      file_bytes(source + "/description_" + language + ".txt").toStdString());
            EXPECT_FALSE(record.title.trimmed().isEmpty());
        }
    }
}

TEST_F(ShippedTemplates, OpenAsUntitledCopiesThatGenerateAndSaveElsewhere)
{
    platform::Bundle::main().setLanguage("en");
    const QString bundle_templates = platform::Bundle::main().resourcePath() + "/templates";
    const QMap<QString, QByteArray> before = snapshot(bundle_templates);
    ASSERT_FALSE(before.isEmpty());
    QTemporaryDir saves;

    for (const LXTemplateRecord &record : LXTemplateTableDataSource().templates()) {
        const QString name = folder_of(record);
        SCOPED_TRACE(name.toStdString());
        template_test::DocumentHost host;
        auto *copy = dynamic_cast<LXKestroDocument *>(host.interaction.openUntitledCopy(record.file_path));
        ASSERT_NE(copy, nullptr) << host.panels.errors.join("\n").toStdString();
        EXPECT_TRUE(copy->fileURL().isEmpty());
        EXPECT_EQ(QJsonDocument(LXDocumentJson::dump(*copy)).toJson().toStdString(),
                  QJsonDocument(packed_from(SOURCES + name)).toJson().toStdString());

        for (LXTextProcessor::OutputMode mode : {LXTextProcessor::PLAIN_TEXT_MODE, LXTextProcessor::DOCX_MODE}) {
            const LXTextProcessor::Exercise exercise = LXTextProcessor::exercise_of(*copy, mode);
            const auto gap_text = std::find_if(exercise.begin(), exercise.end(),
                                               [](const auto &section) { return section.tag == "gap_text"; });
            ASSERT_NE(gap_text, exercise.end()) << (mode == LXTextProcessor::DOCX_MODE ? "docx" : "plain");
            EXPECT_FALSE(gap_text->text.isEmpty());
            EXPECT_NE(gap_text->text, copy->source_string()) << "no gap was made";
        }

        const QString saved = saves.filePath(name + ".kestro");
        host.panels.save_locations.push_back(saved);
        EXPECT_TRUE(host.interaction.saveDocument(copy));
        EXPECT_EQ(host.panels.asked.size(), 1);
        EXPECT_EQ(QFileInfo(copy->fileURL()).canonicalFilePath(), QFileInfo(saved).canonicalFilePath());
        EXPECT_TRUE(QFileInfo::exists(saved + "/index.plist"));
        EXPECT_TRUE(host.panels.errors.isEmpty()) << host.panels.errors.join("\n").toStdString();
    }
    EXPECT_EQ(snapshot(bundle_templates), before);
}

}  // namespace
