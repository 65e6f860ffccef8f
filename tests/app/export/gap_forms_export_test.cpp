// The sheet of every gap form (gap_forms.hpp), in both languages, every hint mode and both sizings,
// as the preview sets it in type and as the readers show the exports: pdftotext for the PDF,
// LibreOffice for the RTF and the Word file, python-docx for the Word file too. Each is held to the
// sheet written out by hand, not to the generator's own output.

#include "../base/fake_document.hpp"
#include "export/lx_exercise_export.hpp"
#include "export/lx_print_info.hpp"
#include "formats/lx_exercise_typesetter.hpp"
#include "gap_forms.hpp"
#include "text_processor/lx_exercise_settings.hpp"
#include "text_processor/lx_text_processor.hpp"

#include "export_readers.hpp"
#include "platform/foundation/random_source.hpp"

#include <QFile>
#include <QJsonArray>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace export_readers;

namespace {

using Exercise = LXTextProcessor::Exercise;

// One document holding every form of a language, each in a paragraph of its own.
QString all_forms_text(const QString &language)
{
    QStringList paragraphs;
    for (const gap_forms::Form &form : gap_forms::forms()) {
        if (form.language == language)
            paragraphs << gap_forms::sentence(form, form.markup);
    }
    return paragraphs.join("\n\n");
}

struct Case {
    QString language;
    qint64 hint_mode;
    qint64 sizing;
    std::string name() const
    {
        return language.toStdString() + ", hint mode " + std::to_string(hint_mode) + ", sizing " +
               std::to_string(sizing);
    }
    QString file(const QString &suffix) const
    {
        return QString("forms-%1-%2-%3.%4").arg(language).arg(hint_mode).arg(sizing).arg(suffix);
    }
};

QList<Case> all_cases()
{
    QList<Case> cases;
    for (const QString &language : gap_forms::LANGUAGES) {
        for (const qint64 hint_mode : gap_forms::HINT_MODES) {
            for (const qint64 sizing : {gap_forms::PROPORTIONAL, gap_forms::EQUAL})
                cases.append({language, hint_mode, sizing});
        }
    }
    return cases;
}

Exercise exercise_of(const Case &c, LXTextProcessor::OutputMode mode)
{
    FakeDocument doc(all_forms_text(c.language));
    doc.set("hint_show_mode", c.hint_mode);
    doc.set("gap_sizing_mode", c.sizing);
    platform::RandomSource random(5);
    return LXTextProcessor().process(doc.text, LXExerciseSettings::read(*doc.config), mode, random);
}

// Lines as a reader shows them: white space simplified, empty lines left out.
QStringList lines_of(const QString &text)
{
    QStringList lines;
    for (const QString &line : text.split(QRegularExpression("[\\n\\f\\x{2029}\\x{2028}]"))) {
        const QString simple = line.simplified();
        if (!simple.isEmpty())
            lines << simple;
    }
    return lines;
}

// Every form's line of the exercise, then every form's line of the key, in this order among the
// shown lines; and the word bank's entries, in any order (they are drawn at random).
void expect_sheet(QStringList shown, const Case &c, const std::string &reader)
{
    for (QString &line : shown)
        line = gap_forms::canonical(line).simplified();
    QList<gap_forms::Form> forms;
    for (const gap_forms::Form &form : gap_forms::forms()) {
        if (form.language == c.language)
            forms << form;
    }
    QStringList expected;
    QStringList bank;
    for (const gap_forms::Form &form : forms) {
        const gap_forms::Sheet sheet = gap_forms::sheet(form, c.hint_mode, c.sizing);
        expected << gap_forms::canonical(gap_forms::sentence(form, sheet.gap)).simplified();
        if (sheet.bank)
            bank << *sheet.bank;
    }
    for (const gap_forms::Form &form : forms)
        expected << gap_forms::canonical(gap_forms::sentence(form, gap_forms::sheet(form, c.hint_mode, c.sizing).key))
                        .simplified();
    qsizetype at = 0;
    QStringList rest;  // the lines of neither the exercise nor the key: the word bank's among them
    for (const QString &line : expected) {
        const qsizetype found = shown.indexOf(line, at);
        EXPECT_GE(found, 0) << reader << ", " << c.name() << ": no line \"" << line.toStdString()
                            << "\" in order among:\n"
                            << shown.join('\n').toStdString();
        if (found < 0)
            return;
        rest << shown.mid(at, found - at);
        at = found + 1;
    }
    rest << shown.mid(at);
    static const QRegularExpression list(QStringLiteral("\"[^\"]*\"(?: - \"[^\"]*\")*"));
    QStringList entries;
    QString longest;
    for (auto it = list.globalMatch(rest.join(' ')); it.hasNext();) {
        const QString match = it.next().captured();
        if (match.size() > longest.size())
            longest = match;
    }
    if (!longest.isEmpty())
        entries = longest.split(" - ");
    entries.sort();
    bank.sort();
    EXPECT_EQ(entries, bank) << reader << ", " << c.name();
}

}  // namespace

TEST(GapFormsShown, ThePreviewSetsEveryFormAsItsSheet)
{
    for (const Case &c : all_cases()) {
        const std::unique_ptr<QTextDocument> preview =
            LXExerciseTypesetter::typeset(exercise_of(c, LXTextProcessor::PLAIN_TEXT_MODE), 595.0);
        expect_sheet(lines_of(preview->toPlainText()), c, "preview");
    }
}

// The paragraphs of each Word file as python-docx reads them, line breaks kept.
const char *const kWordParagraphs = R"PY(
import json, sys, docx
print(json.dumps([[p.text for p in docx.Document(f).paragraphs] for f in sys.argv[1:]]))
)PY";

TEST(GapFormsShown, TheReadersShowEveryFormAsItsSheet)
{
    REQUIRE_READER(pdftotext, "pdftotext");
    REQUIRE_READER(soffice, "soffice");
    REQUIRE_PYTHON_MODULE(python, "docx");
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QPageLayout layout = LXPrintInfo::default_page_layout();
    QStringList office_files;
    for (const Case &c : all_cases()) {
        QString error;
        const Exercise plain = exercise_of(c, LXTextProcessor::PLAIN_TEXT_MODE);
        const QString pdf = folder.filePath(c.file("pdf"));
        ASSERT_TRUE(LXExerciseExport::write_pdf(plain, layout, "forms", pdf, &error)) << error.toStdString();
        expect_sheet(pdf_lines(*pdftotext, pdf), c, "pdftotext");
        const QString rtf = folder.filePath(c.file("rtf"));
        ASSERT_TRUE(LXExerciseExport::write_rtf(plain, layout, rtf, &error)) << error.toStdString();
        const QString docx = folder.filePath(c.file("docx"));
        ASSERT_TRUE(LXExerciseExport::write_docx(exercise_of(c, LXTextProcessor::DOCX_MODE), docx, &error))
            << error.toStdString();
        office_files << rtf << docx;
    }
    QStringList word_files;
    for (const QString &file : office_files) {
        if (file.endsWith(QStringLiteral(".docx")))
            word_files << file;
    }
    const QJsonArray word = python_json(*python, kWordParagraphs, word_files).array();
    ASSERT_EQ(word.size(), all_cases().size());
    for (qsizetype i = 0; i < word.size(); ++i) {
        QStringList paragraphs;
        for (const QJsonValue paragraph : word[i].toArray())
            paragraphs << paragraph.toString();
        expect_sheet(lines_of(paragraphs.join('\n')), all_cases()[i], "python-docx");
    }
    // One conversion per format: both files of a case share a base name.
    for (const char *suffix : {"rtf", "docx"}) {
        QStringList files;
        for (const QString &file : office_files) {
            if (file.endsWith(QString::fromLatin1(suffix)))
                files << file;
        }
        const QString out = folder.filePath(QString("text-") + suffix);
        QDir().mkpath(out);
        const QStringList converted = LibreOffice(*soffice).convert(files, "txt:Text (encoded):UTF8", out);
        for (qsizetype i = 0; i < converted.size(); ++i) {
            QFile text(converted[i]);
            ASSERT_TRUE(text.open(QIODevice::ReadOnly)) << converted[i].toStdString();
            expect_sheet(lines_of(QString::fromUtf8(text.readAll())), all_cases()[i],
                         std::string("LibreOffice ") + suffix);
        }
    }
}
