// The exports as real readers lay them out: in the PDF, and in the RTF and Word files as
// LibreOffice prints them, no line ends with a choice field's mark while its word starts the next.
// Their first pages are written as pictures when KESTRO_SHOTS_DIR names a folder.

#include "export/lx_exercise_export.hpp"
#include "export/lx_print_info.hpp"
#include "text_processor/lx_gap_hint.hpp"

#include "export_readers.hpp"
#include "screenshot_folder.hpp"

#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using export_readers::LibreOffice;
using export_readers::pdf_lines;

const QString BOX = LXGapHint::CHECKBOX;
const QString TICK = LXGapHint::CORRECT_MARKER;

// A long paragraph of multiple-choice gaps with options of many lengths, so that lines end at
// many places in and between the fields, and its key with a check mark in each field.
LXTextProcessor::Exercise long_choices()
{
    const QStringList forms[] = {
        {"arrived", "arrive", "arriving"},           {"went", "goes", "gone"}, {"was", "were", "be"},
        {"understood", "understand", "understands"}, {"ate", "eat", "eaten"},  {"is", "are", "am"}};
    const QStringList fillers{"then", "after a long and rainy afternoon", "at home", "quite unexpectedly", "so"};
    QString text;
    QString key;
    for (int i = 0; i < 30; ++i) {
        const QStringList &options = forms[i % 6];
        const QString &filler = fillers[i % 5];
        text += QStringLiteral("They __________ %1 %2 %1 %3 %1 %4 %5. ")
                    .arg(BOX, options[i % 3], options[(i + 1) % 3], options[(i + 2) % 3], filler);
        key +=
            QStringLiteral("They _%1 %2 %3 %4 %3 %5_ %6. ").arg(TICK, options[0], BOX, options[1], options[2], filler);
    }
    return {{"task_text", "Choose the right form."},
            {"gap_text", text.trimmed()},
            {"key_headline", "Key"},
            {"key", key.trimmed()}};
}

TEST(ExerciseExport, NoExportEndsALineWithAChoiceFieldsMark)
{
    REQUIRE_READER(soffice, "soffice");
    REQUIRE_READER(pdftotext, "pdftotext");
    REQUIRE_READER(pdftoppm, "pdftoppm");
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const LXTextProcessor::Exercise exercise = long_choices();
    const QPageLayout page = LXPrintInfo::default_page_layout();
    QString error;
    const QString pdf = folder.filePath("print.pdf");
    ASSERT_TRUE(LXExerciseExport::write_pdf(exercise, page, "Choices", pdf, &error)) << error.toStdString();
    ASSERT_TRUE(LXExerciseExport::write_rtf(exercise, page, folder.filePath("rich.rtf"), &error))
        << error.toStdString();
    ASSERT_TRUE(LXExerciseExport::write_docx(exercise, folder.filePath("word.docx"), &error)) << error.toStdString();
    const QStringList office_pdfs = LibreOffice(*soffice).convert(
        {folder.filePath("rich.rtf"), folder.filePath("word.docx")}, "pdf", folder.filePath("office"));

    for (const QString &file : QStringList{pdf} + office_pdfs) {
        SCOPED_TRACE(file.toStdString());
        if (const QString pictures = screenshotFolder(); !pictures.isEmpty())
            export_readers::page_one_picture(*pdftoppm, file,
                                             pictures + "/choice-fields-" + QFileInfo(file).completeBaseName());
        const QStringList lines = pdf_lines(*pdftotext, file);
        int boxes = 0;
        int ticks = 0;
        for (const QString &line : lines) {
            boxes += int(line.count(QChar(0x2610)));
            ticks += int(line.count(QChar(0x2713)));
            EXPECT_FALSE(line.endsWith(QChar(0x2610)) || line.endsWith(QChar(0x2713))) << line.toStdString();
        }
        EXPECT_EQ(boxes, 30 * 3 + 30 * 2) << lines.join(u'\n').toStdString();
        EXPECT_EQ(ticks, 30);
        EXPECT_GT(lines.size(), 20) << "the fields run over many lines";
    }
}

// Entries of several words, English and German; the bank lists each five times, so that its lines
// end at many places. Each entry stands between quotation marks.
const QStringList BANK_ENTRIES = {"do not",          "ein Stück Kuchen",       "in the morning", "zum Beispiel",
                                  "New York City",   "am Ende des Tages",      "as soon as",     "nach Hause",
                                  "a piece of cake", "so schnell wie möglich", "at last",        "vor allem"};
constexpr int BANK_REPEATS = 5;

LXTextProcessor::Exercise word_bank_exercise()
{
    QStringList quoted;
    for (int i = 0; i < BANK_REPEATS; ++i) {
        for (const QString &entry : BANK_ENTRIES)
            quoted << u'"' + entry + u'"';
    }
    return {{"task_text", "Fill the gaps with the following words."},
            {"hint_words", quoted.join(" - ")},
            {"gap_text", "He did __________(1cr) come. Sie aß __________(1cr)."}};
}

TEST(ExerciseExport, NoExportBreaksAWordBankEntry)
{
    REQUIRE_READER(soffice, "soffice");
    REQUIRE_READER(pdftotext, "pdftotext");
    REQUIRE_READER(pdftoppm, "pdftoppm");
    REQUIRE_PYTHON_MODULE(python, "docx");
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const LXTextProcessor::Exercise exercise = word_bank_exercise();
    const QPageLayout page = LXPrintInfo::default_page_layout();
    QString error;
    const QString pdf = folder.filePath("print.pdf");
    ASSERT_TRUE(LXExerciseExport::write_pdf(exercise, page, "Bank", pdf, &error)) << error.toStdString();
    ASSERT_TRUE(LXExerciseExport::write_rtf(exercise, page, folder.filePath("rich.rtf"), &error))
        << error.toStdString();
    const QString docx = folder.filePath("word.docx");
    ASSERT_TRUE(LXExerciseExport::write_docx(exercise, docx, &error)) << error.toStdString();
    const QStringList office_pdfs =
        LibreOffice(*soffice).convert({folder.filePath("rich.rtf"), docx}, "pdf", folder.filePath("office"));

    for (const QString &file : QStringList{pdf} + office_pdfs) {
        SCOPED_TRACE(file.toStdString());
        if (const QString pictures = screenshotFolder(); !pictures.isEmpty())
            export_readers::page_one_picture(*pdftoppm, file,
                                             pictures + "/word-bank-" + QFileInfo(file).completeBaseName());
        const QStringList lines = pdf_lines(*pdftotext, file);
        // Every entry is found whole on a line as often as the bank holds it only when none is
        // broken across two lines.
        for (const QString &entry : BANK_ENTRIES) {
            qsizetype whole = 0;
            for (const QString &line : lines)
                whole += line.count(u'"' + entry + u'"');
            EXPECT_EQ(whole, BANK_REPEATS) << entry.toStdString() << " in\n" << lines.join(u'\n').toStdString();
        }
        EXPECT_GT(lines.size(), 6) << "the bank runs over several lines";
    }

    // The Word file itself holds no breakable blank inside an entry.
    const char *script = R"PY(
import json, sys, docx
print(json.dumps([p.text for p in docx.Document(sys.argv[1]).paragraphs]))
)PY";
    const QJsonArray paragraphs = export_readers::python_json(*python, script, {docx}).array();
    QString bank;
    for (const auto &paragraph : paragraphs) {
        if (paragraph.toString().contains(u'"'))
            bank = paragraph.toString();
    }
    for (const QString &entry : BANK_ENTRIES)
        EXPECT_TRUE(bank.contains(u'"' + QString(entry).replace(u' ', QChar(QChar::Nbsp)) + u'"'))
            << entry.toStdString();
}

}  // namespace
