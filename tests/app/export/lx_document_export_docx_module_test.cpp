// The Word export: the style map, the check boxes, and the written file as real readers see it.

#include "../base/fake_document.hpp"
#include "export/lx_document_export_docx_module.hpp"
#include "text_processor/lx_gap_hint.hpp"
#include "text_processor/lx_text_processor.hpp"

#include "paperloom/paragraph.hpp"

#include "export_readers.hpp"
#include "unprivileged_scope.hpp"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <zip.h>

namespace {

using Exercise = LXTextProcessor::Exercise;
const QString BOX = LXGapHint::CHECKBOX;

QByteArray part(const QString &path, const char *name)
{
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive)
        return {};
    zip_stat_t stat;
    QByteArray bytes;
    if (zip_stat(archive, name, 0, &stat) == 0) {
        bytes.resize(qsizetype(stat.size));
        zip_file_t *file = zip_fopen(archive, name, 0);
        zip_fread(file, bytes.data(), stat.size);
        zip_fclose(file);
    }
    zip_discard(archive);
    return bytes;
}

QByteArray document_part(const QString &path)
{
    return part(path, "word/document.xml");
}

// The content of the written body, between its start tag and the template's section properties.
QByteArray body_paragraphs(const QByteArray &document)
{
    const qsizetype start = document.indexOf("<w:body>") + 8;
    return document.mid(start, document.indexOf("<w:sectPr") - start);
}

QByteArray t(const QByteArray &text)
{
    return "<w:t xml:space=\"preserve\">" + text + "</w:t>";
}

// A paragraph of one run with the run's content.
QByteArray paragraph(const QByteArray &properties, const QByteArray &content)
{
    return "<w:p>" + properties + "<w:r>" + content + "</w:r></w:p>";
}

// What ends a run before a check box, the box's own run, and what opens the run after it.
const QByteArray BOX_RUNS = "</w:t></w:r><w:r><w:rPr><w:rStyle w:val=\"checkbox\"/></w:rPr><w:t>\u2610</w:t></w:r><w:r>"
                            "<w:t xml:space=\"preserve\">";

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
    EXPECT_EQ(body_paragraphs(document_part(target)).toStdString(),
              (paragraph(style("tasktext"),
                         t("Fill in: Tom &amp; Jerry") + "<w:br/>" + t("") + "<w:br/>" + t("again"))  // not cut
               + paragraph(style("hints"), t("go, went")) +
               paragraph(style("kestrotext"), t("a" + BOX_RUNS + "b"))  // a check box
               + paragraph(style("kestrotext"), t("\u2B1C c"))          // a lone U+2B1C is no check box
               + paragraph("", t("- - -"))                              // the template's default style
               + paragraph(style("hints"), t("x")) + paragraph(style("berschrift21", true), t("Key")) +
               // a mark of a choice field and its word held together by a no-break space
               paragraph(style("kestrotext"), t("\u2713\u00A0go " + BOX_RUNS + "\u00A0went")))
                  .toStdString());
}

TEST_F(DocxExport, OnlyGapTextAndKeyTurnCheckBoxesIntoRunsOfTheirOwn)
{
    for (const QString tag : {"task_text", "hint_words", "gap_text", "folding_mark", "key_headline", "key"}) {
        const Paperloom::Replacement record = LXDocumentExportDocxModule::style_for_processor_output({tag, BOX});
        const bool converts = tag == "gap_text" || tag == "key";
        EXPECT_EQ(record.blocks.size(), converts ? 1u : 0u) << tag.toStdString();
        EXPECT_EQ(record.split_paragraphs, converts) << tag.toStdString();
    }
    EXPECT_EQ(LXDocumentExportDocxModule::replace_select_fields_block()("x" + BOX.toStdString() + BOX.toStdString()),
              ("x" + BOX_RUNS + BOX_RUNS).toStdString());
}

// The runs of a document part: the text of each (its w:t, a "\n" per break) and how many symbol
// elements it holds.
struct WordRun {
    QString text;
    int symbols = 0;
};

QList<WordRun> runs_of(const QByteArray &document)
{
    QList<WordRun> runs;
    QXmlStreamReader xml(document);
    bool in_text = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        const QStringView name = xml.qualifiedName();
        if (token == QXmlStreamReader::StartElement && name == QLatin1String("w:r"))
            runs.append(WordRun());
        else if (token == QXmlStreamReader::StartElement && name == QLatin1String("w:sym"))
            ++runs.back().symbols;
        else if (token == QXmlStreamReader::StartElement && name == QLatin1String("w:br"))
            runs.back().text += u'\n';
        else if (name == QLatin1String("w:t"))
            in_text = token == QXmlStreamReader::StartElement;
        else if (token == QXmlStreamReader::Characters && in_text)
            runs.back().text += xml.text();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return runs;
}

bool holds_a_box(const WordRun &run)
{
    return run.symbols > 0 || run.text.contains(QChar(0x2610)) || run.text.contains(QChar(0x2B1C));
}

// A reader draws the text of a run in the run's font: a box's symbol font must not reach a letter,
// and the box must be drawn by a font every reader has the glyph in.
TEST_F(DocxExport, EveryCheckBoxStandsInARunOfItsOwn)
{
    const Exercise exercise{{"gap_text", "Er _" + BOX + " geht " + BOX + BOX + " ging_.\nGut."},
                            {"key", BOX + "x " + LXGapHint::CORRECT_MARKER + " y"}};
    LXDocumentExportDocxModule::write_exercise(exercise, path("boxes.docx"));
    int boxes = 0;
    for (const WordRun &run : runs_of(document_part(path("boxes.docx")))) {
        if (!holds_a_box(run))
            continue;
        ++boxes;
        EXPECT_EQ(run.symbols, 0) << run.text.toStdString();
        EXPECT_EQ(run.text, QString(QChar(0x2610))) << run.text.toStdString();
    }
    EXPECT_EQ(boxes, 4);
    // The box's style sets a font that holds it, which the font table names with a fallback.
    const QByteArray styles = part(path("boxes.docx"), "word/styles.xml");
    const qsizetype style = styles.indexOf("w:styleId=\"checkbox\"");
    ASSERT_GT(style, 0);
    EXPECT_TRUE(
        styles.mid(style, styles.indexOf("</w:style>", style) - style).contains("<w:rFonts w:ascii=\"MS Gothic\""));
    EXPECT_TRUE(part(path("boxes.docx"), "word/fontTable.xml").contains("<w:font w:name=\"MS Gothic\"><w:altName"));
}

// Word checks the spelling in the text's language: in German, nearly every word of an English
// exercise is underlined.
TEST_F(DocxExport, DeclaresTheLanguageOfTheText)
{
    const QString english = "The teacher writes a short _story_ about the river and the gardens in spring.";
    const QString german = "Der Lehrer schreibt einen kurzen _Text_ über die Straße und das Wetter im Frühling.";
    struct Case {
        QLocale user;
        QString text;
        QByteArray language;
    };
    const QLocale before;
    for (const Case &c : {Case{QLocale::c(), english, "en-GB"}, Case{QLocale::c(), german, "de-DE"},
                          Case{QLocale(QLocale::English, QLocale::UnitedStates), english, "en-US"},
                          Case{QLocale(QLocale::German, QLocale::Austria), german, "de-AT"},
                          Case{QLocale(QLocale::German, QLocale::Germany), english, "en-GB"}}) {
        QLocale::setDefault(c.user);
        LXDocumentExportDocxModule::write_exercise({{"task_text", "Task"}, {"gap_text", c.text}}, path("lang.docx"));
        const QByteArray styles = part(path("lang.docx"), "word/styles.xml");
        EXPECT_TRUE(styles.contains("<w:lang w:val=\"" + c.language + "\""))
            << c.user.name().toStdString() << ": " << styles.toStdString();
    }
    QLocale::setDefault(before);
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

// The fixture exercise: a task, hints before the text, gaps with check boxes (a multiple-choice
// field), the key on a new page; umlauts, "ß", a character beyond the BMP and markup characters.
Exercise fixture_exercise()
{
    const QString correct = LXGapHint::CORRECT_MARKER;
    return {{"task_text", "Fülle die Lücken (Punkte: 3)."},
            {"hint_words", "\"Straße\" - \"Spaß\""},
            {"gap_text", "Er _" + BOX + " gehen " + BOX + " ging " + BOX +
                             " gegangen_ nach Hause.\n"
                             "Die __________(1) war lang.\n\nNoten: \U0001D11E & <Ärger> __________(1)."},
            {"key_headline", "Lösungsschlüssel"},
            {"key", "Er _" + correct + " gehen " + BOX + " ging " + BOX +
                        " gegangen_ nach Hause.\n"
                        "Die _Straße_ war lang.\n\nNoten: \U0001D11E & <Ärger> _Spaß_."}};
}

// What a reader should find: the paragraphs of the exercise with their style ids, each check box
// the box U+2610 (in a run of its own), each line break a line feed.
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
        if (record.split_paragraphs)  // the text and the key, where a choice field's mark is bound to its word
            text.replace(BOX + ' ', QString(QChar(0x2610)) + QChar(0x00A0)).replace("\u2713 ", "\u2713\u00A0");
        text.replace(BOX, QChar(0x2610));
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
    REQUIRE_PYTHON_MODULE(python, "docx");
    const Exercise exercise = fixture_exercise();
    ASSERT_TRUE(exercise.size() >= 5);
    const QString target = path("Übung 1.docx");
    LXDocumentExportDocxModule::write_exercise(exercise, target);

    // Per paragraph: its style, and how many of its runs hold a box and nothing else, and how many
    // hold a box (or a symbol element) and text too.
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
    boxes = mixed = 0
    for r in p.runs:
        symbol = r._r.find(qn("w:sym")) is not None or "☐" in r.text
        rest = r.text.replace("☐", "")
        boxes += symbol and not rest
        mixed += symbol and bool(rest)
    out.append({"style": style, "resolved": p.style.style_id, "break": brk, "text": p.text, "boxes": boxes,
                "mixed": mixed})
print(json.dumps({"ids": ids, "paragraphs": out}))
)PY";
    const QJsonObject result = export_readers::python_json(*python, script, {target}).object();
    QStringList ids;
    for (const auto &id : result["ids"].toArray())
        ids << id.toString();
    for (const QString id : {"Standard", "tasktext", "hints", "kestrotext", "berschrift21"})
        EXPECT_TRUE(ids.contains(id)) << id.toStdString();

    const QList<Expected> expected = expected_paragraphs(exercise);
    const QJsonArray paragraphs = result["paragraphs"].toArray();
    ASSERT_EQ(paragraphs.size(), expected.size());
    int box_runs = 0;
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        const QJsonObject p = paragraphs[i].toObject();
        EXPECT_EQ(p["style"].toString().toStdString(), expected[i].style.toStdString()) << i;
        // Every paragraph's style is one of the template's, the unstyled ones its default.
        EXPECT_TRUE(ids.contains(p["resolved"].toString())) << p["resolved"].toString().toStdString();
        EXPECT_EQ(p["break"].toBool(), expected[i].pagebreak) << i;
        EXPECT_EQ(p["text"].toString().toStdString(), expected[i].text.toStdString()) << i;
        box_runs += p["boxes"].toInt();
        EXPECT_EQ(p["mixed"].toInt(), 0) << "a run with a box and text in paragraph " << i;
    }
    qsizetype boxes = 0;
    for (const auto &section : exercise)
        if (section.tag == "gap_text" || section.tag == "key")
            boxes += section.text.count(BOX);
    EXPECT_GT(boxes, 0);
    EXPECT_EQ(box_runs, boxes);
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
    REQUIRE_READER(soffice, "soffice");
    const Exercise exercise = fixture_exercise();
    const QString target = path("exercise.docx");
    LXDocumentExportDocxModule::write_exercise(exercise, target);

    QFile text(export_readers::LibreOffice(*soffice).convert(target, "txt:Text (encoded):UTF8", dir.path()));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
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
