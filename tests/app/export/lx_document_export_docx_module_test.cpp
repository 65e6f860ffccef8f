// The Word export: the style map, the check boxes, and the written file as real readers see it.

#include "../modules/kestro_fakes.hpp"
#include "export/lx_document_export_docx_module.hpp"
#include "text_processor/lx_gap_hint.hpp"
#include "text_processor/lx_text_processor.hpp"

#include "paperloom/paragraph.hpp"

#include "unprivileged_scope.hpp"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

namespace {

using Exercise = LXTextProcessor::Exercise;
const QString BOX = LXGapHint::CHECKBOX;

QByteArray document_part(const QString &path)
{
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive)
        return {};
    zip_stat_t stat;
    QByteArray bytes;
    if (zip_stat(archive, "word/document.xml", 0, &stat) == 0) {
        bytes.resize(qsizetype(stat.size));
        zip_file_t *file = zip_fopen(archive, "word/document.xml", 0);
        zip_fread(file, bytes.data(), stat.size);
        zip_fclose(file);
    }
    zip_discard(archive);
    return bytes;
}

// The content of the written body, between its start tag and the template's section properties.
QByteArray body_paragraphs(const QByteArray &document)
{
    const qsizetype start = document.indexOf("<w:body>") + 8;
    return document.mid(start, document.indexOf("<w:sectPr") - start);
}

QByteArray paragraph(const QByteArray &properties, const QByteArray &text)
{
    return "<w:p>" + properties + "<w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>";
}

QByteArray style(const QByteArray &id, bool pagebreak = false)
{
    return "<w:pPr><w:pStyle w:val=\"" + id + "\"/>" + (pagebreak ? "<w:pageBreakBefore/>" : "") + "</w:pPr>";
}

class DocxExport : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

TEST_F(DocxExport, EverySectionGetsItsStyleInTheGeneratorsOrder)
{
    const Exercise exercise{{"task_text", "Fill in: Tom & Jerry\n\nagain"},
                            {"hint_words", "go, went"},
                            {"gap_text", "a" + BOX + "b\n\n\u2B1C c"},
                            {"folding_mark", "- - -"},
                            {"hint_words", "x"},
                            {"key_headline", "Key"},
                            {"key", LXGapHint::CORRECT_MARKER + " go " + BOX + " went"}};
    const QString target = path("Exercise 1.docx");  // a blank in the name
    LXDocumentExportDocxModule::write_exercise(exercise, target);
    const QByteArray sym = "</w:t><w:sym w:font=\"Symbol\" w:char=\"F07F\"/><w:t xml:space=\"preserve\">";
    EXPECT_EQ(body_paragraphs(document_part(target)).toStdString(),
              (paragraph(style("tasktext"), "Fill in: Tom &amp; Jerry\n\nagain")  // not cut
               + paragraph(style("hints"), "go, went")
               + paragraph(style("kestrotext"), "a" + sym + "b")  // the example of a check box
               + paragraph(style("kestrotext"), "\u2B1C c")       // a lone U+2B1C is no check box
               + paragraph("", "- - -")                           // the template's default style
               + paragraph(style("hints"), "x")
               + paragraph(style("berschrift21", true), "Key")
               + paragraph(style("kestrotext"), "\u2713 go " + sym + " went"))
                  .toStdString());
}

TEST_F(DocxExport, OnlyGapTextAndKeyTurnCheckBoxesIntoSymbols)
{
    for (const QString tag : {"task_text", "hint_words", "gap_text", "folding_mark", "key_headline", "key"}) {
        const Paperloom::Replacement record = LXDocumentExportDocxModule::style_for_processor_output({tag, BOX});
        const bool converts = tag == "gap_text" || tag == "key";
        EXPECT_EQ(record.blocks.size(), converts ? 1u : 0u) << tag.toStdString();
        EXPECT_EQ(record.split_paragraphs, converts) << tag.toStdString();
    }
    EXPECT_EQ(LXDocumentExportDocxModule::replace_select_fields_block()("x" + BOX.toStdString() + BOX.toStdString()),
              "x</w:t><w:sym w:font=\"Symbol\" w:char=\"F07F\"/><w:t xml:space=\"preserve\">"
              "</w:t><w:sym w:font=\"Symbol\" w:char=\"F07F\"/><w:t xml:space=\"preserve\">");
}

TEST_F(DocxExport, CharactersXmlForbidsNeverReachTheFile)
{
    const QString text = QString("a") + QChar(0x01) + "b" + QChar(0xD800) + "c" + QChar(0xFFFF) + "d\U0001F600";
    LXDocumentExportDocxModule::write_exercise({{"task_text", text}}, path("x.docx"));
    const QByteArray body = body_paragraphs(document_part(path("x.docx")));
    EXPECT_TRUE(body.contains(">ab")) << body.toStdString();
    EXPECT_TRUE(body.contains("d\U0001F600<")) << body.toStdString();
    EXPECT_FALSE(body.contains('\x01'));
    EXPECT_FALSE(body.contains("\xEF\xBF\xBF"));
    EXPECT_FALSE(body.contains("\xED\xA0\x80"));
}

TEST_F(DocxExport, FailureNamesThePathAndLeavesNoFile)
{
    const QString locked = path("locked");
    ASSERT_TRUE(QDir().mkdir(locked));
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    const QString target = locked + "/out.docx";
    {
        UnprivilegedScope unprivileged;
        if (!unprivileged.active())
            GTEST_SKIP() << "permission checks do not apply here";
        try {
            LXDocumentExportDocxModule::write_exercise({{"task_text", "t"}}, target);
            ADD_FAILURE() << "wrote into a read-only folder";
        } catch (const std::runtime_error &error) {
            const QString message = QString::fromStdString(error.what());
            EXPECT_TRUE(message.contains(target)) << error.what();
            EXPECT_TRUE(message.contains("could not be written")) << error.what();
        }
    }
    EXPECT_TRUE(QDir(locked).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(DocxExport, RunsTheGeneratorOfTheDocumentInDocxMode)
{
    FakeDocument document("He _went_ home.\n\nThe _cat_ sat.");
    document.set("include_key", true);
    LXDocumentExportDocxModule::export_docx(document, path("doc.docx"));
    const QByteArray body = body_paragraphs(document_part(path("doc.docx")));
    EXPECT_EQ(body.count("w:val=\"kestrotext\""), 4) << body.toStdString();  // two pieces, text and key
    EXPECT_EQ(body.count("<w:pageBreakBefore/>"), 1);
    EXPECT_TRUE(body.contains("went")) << body.toStdString();
}

// ---- Real readers

// A tool the test needs: missing, the test is skipped, except in CI, where it fails.
bool tool_available(const QString &program, const QStringList &probe)
{
    QProcess process;
    process.start(program, probe);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

#define REQUIRE_TOOL(program, probe)                                                        \
    do {                                                                                    \
        if (!tool_available(program, probe)) {                                              \
            if (qgetenv("CI") == "true")                                                    \
                FAIL() << program.toStdString() << " is missing (run make deps)";           \
            GTEST_SKIP() << program.toStdString() << " is missing: run make deps to check the Word file"; \
        }                                                                                   \
    } while (0)

// The fixture exercise: a task, hints before the text, gaps with check boxes (a multiple-choice
// field), the key on a new page; umlauts, "ß", a character beyond the BMP and markup characters.
Exercise fixture_exercise()
{
    const QString correct = LXGapHint::CORRECT_MARKER;
    return {{"task_text", "Fülle die Lücken (Punkte: 3)."},
            {"hint_words", "\"Straße\" - \"Spaß\""},
            {"gap_text", "Er _" + BOX + " gehen " + BOX + " ging " + BOX + " gegangen_ nach Hause.\n"
                         "Die __________(1) war lang.\n\nNoten: \U0001D11E & <Ärger> __________(1)."},
            {"key_headline", "Lösung"},
            {"key", "Er _" + correct + " gehen " + BOX + " ging " + BOX + " gegangen_ nach Hause.\n"
                    "Die _Straße_ war lang.\n\nNoten: \U0001D11E & <Ärger> _Spaß_."}};
}

// What a reader should find: the paragraphs of the exercise with their style ids, check boxes
// removed (they are symbols, not text).
struct Expected {
    QString style;
    bool pagebreak;
    QString text;
};

QList<Expected> expected_paragraphs(const Exercise &exercise)
{
    QList<Expected> out;
    for (const auto &section : exercise) {
        const Paperloom::Replacement record = LXDocumentExportDocxModule::style_for_processor_output(section);
        const QString style = record.pstyle ? QString::fromStdString(*record.pstyle) : QString();
        QString text = section.text;
        text.remove(BOX);
        if (!record.split_paragraphs) {
            out.append({style, record.pagebreak, text});
            continue;
        }
        const std::string utf8 = text.toStdString();
        for (std::string_view piece : Paperloom::Paragraph::split_pieces(utf8))
            out.append({style, record.pagebreak, QString::fromUtf8(piece.data(), qsizetype(piece.size()))});
    }
    return out;
}

TEST_F(DocxExport, OpensInPythonDocxWithTheTemplatesStyles)
{
    const QString python = "/usr/bin/python3";
    REQUIRE_TOOL(python, (QStringList{"-c", "import docx"}));
    const Exercise exercise = fixture_exercise();
    ASSERT_TRUE(exercise.size() >= 5);
    const QString target = path("Übung 1.docx");
    LXDocumentExportDocxModule::write_exercise(exercise, target);

    const char *script = R"PY(
import json, sys, docx
from docx.oxml.ns import qn
d = docx.Document(sys.argv[1])
ids = [s.style_id for s in d.styles]
out = []
for p in d.paragraphs:
    pPr = p._p.pPr
    style = pPr.pStyle.val if pPr is not None and pPr.pStyle is not None else ""
    brk = pPr is not None and pPr.find(qn("w:pageBreakBefore")) is not None
    syms = len(p._p.findall(".//" + qn("w:sym")))
    out.append({"style": style, "resolved": p.style.style_id, "break": brk, "text": p.text, "syms": syms})
print(json.dumps({"ids": ids, "paragraphs": out}))
)PY";
    QProcess process;
    process.start(python, {"-c", script, target});
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QJsonObject result = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    QStringList ids;
    for (const auto &id : result["ids"].toArray())
        ids << id.toString();
    for (const QString id : {"Standard", "tasktext", "hints", "kestrotext", "berschrift21"})
        EXPECT_TRUE(ids.contains(id)) << id.toStdString();

    const QList<Expected> expected = expected_paragraphs(exercise);
    const QJsonArray paragraphs = result["paragraphs"].toArray();
    ASSERT_EQ(paragraphs.size(), expected.size());
    int symbols = 0;
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        const QJsonObject p = paragraphs[i].toObject();
        EXPECT_EQ(p["style"].toString().toStdString(), expected[i].style.toStdString()) << i;
        // Every paragraph's style is one of the template's, the unstyled ones its default.
        EXPECT_TRUE(ids.contains(p["resolved"].toString())) << p["resolved"].toString().toStdString();
        EXPECT_EQ(p["break"].toBool(), expected[i].pagebreak) << i;
        EXPECT_EQ(p["text"].toString().toStdString(), expected[i].text.toStdString()) << i;
        symbols += p["syms"].toInt();
    }
    qsizetype boxes = 0;
    for (const auto &section : exercise)
        if (section.tag == "gap_text" || section.tag == "key")
            boxes += section.text.count(BOX);
    EXPECT_GT(boxes, 0);
    EXPECT_EQ(symbols, boxes);
}

QStringList words(const QString &text)
{
    QStringList out;
    for (const QString &word : text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts)) {
        QString kept;
        for (const QChar c : word)
            if (c.category() != QChar::Other_PrivateUse)
                kept += c;
        if (!kept.isEmpty())
            out << kept;
    }
    return out;
}

TEST_F(DocxExport, LibreOfficeReadsTheExercisesText)
{
    const QString soffice = "soffice";
    REQUIRE_TOOL(soffice, (QStringList{"--version"}));
    const Exercise exercise = fixture_exercise();
    const QString target = path("exercise.docx");
    LXDocumentExportDocxModule::write_exercise(exercise, target);

    QTemporaryDir profile;
    QProcess process;
    process.start(soffice, {"-env:UserInstallation=" + QUrl::fromLocalFile(profile.path()).toString(), "--headless",
                            "--convert-to", "txt:Text (encoded):UTF8", "--outdir", dir.path(), target});
    ASSERT_TRUE(process.waitForFinished(180000));
    QFile text(path("exercise.txt"));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly)) << process.readAllStandardError().toStdString();
    QString converted = QString::fromUtf8(text.readAll());
    if (converted.startsWith(QChar(0xFEFF)))
        converted.remove(0, 1);

    QString original;
    for (const Expected &p : expected_paragraphs(exercise))
        original += p.text + "\n";
    EXPECT_EQ(words(converted), words(original)) << converted.toStdString();
    EXPECT_TRUE(converted.contains("Straße")) << converted.toStdString();
    EXPECT_TRUE(converted.contains("\U0001D11E")) << converted.toStdString();
    EXPECT_TRUE(converted.contains("<Ärger>")) << converted.toStdString();
}

}  // namespace
