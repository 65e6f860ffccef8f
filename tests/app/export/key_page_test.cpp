// A sheet that can be handed out without its answers: in the printout (the PDF printing writes)
// and in the RTF and Word files as LibreOffice prints them, the key, from its headline on, starts
// on the page after the exercise's last one, for an exercise of one page and one of several, and
// printed, at every length, with no blank page between. The exercise's last page and the key's
// first are written as pictures when KESTRO_SHOTS_DIR names a folder.

#include "export/lx_exercise_export.hpp"
#include "export/lx_print_info.hpp"

#include "export_readers.hpp"
#include "screenshot_folder.hpp"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using export_readers::LibreOffice;

const QString HEADLINE = QStringLiteral("Answers");

// An exercise of `lines` short paragraphs (none wraps, in any of the formats) and its key of ten,
// each line saying which it belongs to.
LXTextProcessor::Exercise exercise_of(int lines)
{
    QStringList text;
    for (int i = 1; i <= lines; ++i)
        text << QStringLiteral("Line %1 of the exercise: we __________ every day.").arg(i);
    QStringList key;
    for (int i = 1; i <= 10; ++i)
        key << QStringLiteral("Line %1 of the key: we _walk_ every day.").arg(i);
    return {{"task_text", "Fill in the gaps."},
            {"gap_text", text.join(u'\n')},
            {"key_headline", HEADLINE},
            {"key", key.join(u'\n')}};
}

// Pages counted from 1; 0 for none.
struct KeyPages {
    int exercise_first = 0;
    int exercise_last = 0;
    int exercise_lines = 0;
    int headline = 0;
    int key_first = 0;
    int key_lines = 0;
};

KeyPages key_pages(const QList<QStringList> &pages)
{
    KeyPages found;
    for (int page = 1; page <= int(pages.size()); ++page) {
        for (const QString &line : pages[page - 1]) {
            if (line == QLatin1String("Fill in the gaps.") || line.contains(QLatin1String("of the exercise"))) {
                found.exercise_first = found.exercise_first ? found.exercise_first : page;
                found.exercise_last = page;
                found.exercise_lines += line.contains(QLatin1String("of the exercise"));
            } else if (line == HEADLINE) {
                found.headline = found.headline ? found.headline : page;
            } else if (line.contains(QLatin1String("of the key"))) {
                found.key_first = found.key_first ? found.key_first : page;
                ++found.key_lines;
            }
        }
    }
    return found;
}

TEST(KeyPage, TheKeyStartsOnThePageAfterTheExercise)
{
    REQUIRE_READER(soffice, "soffice");
    REQUIRE_READER(pdftotext, "pdftotext");
    REQUIRE_READER(pdftoppm, "pdftoppm");
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QPageLayout page = LXPrintInfo::default_page_layout();
    const struct {
        const char *name;
        int lines;
    } exercises[] = {{"short", 3}, {"long", 120}};

    QStringList office_files;
    for (const auto &[name, lines] : exercises) {
        QString error;
        const LXTextProcessor::Exercise exercise = exercise_of(lines);
        ASSERT_TRUE(
            LXExerciseExport::write_pdf(exercise, page, "Key", folder.filePath(QString(name) + "-print.pdf"), &error))
            << error.toStdString();
        ASSERT_TRUE(LXExerciseExport::write_rtf(exercise, page, folder.filePath(QString(name) + "-rtf.rtf"), &error))
            << error.toStdString();
        ASSERT_TRUE(LXExerciseExport::write_docx(exercise, folder.filePath(QString(name) + "-word.docx"), &error))
            << error.toStdString();
        office_files << folder.filePath(QString(name) + "-rtf.rtf") << folder.filePath(QString(name) + "-word.docx");
    }
    LibreOffice(*soffice).convert(office_files, "pdf", folder.path());

    for (const auto &[name, lines] : exercises) {
        for (const char *kind : {"print", "rtf", "word"}) {
            const QString pdf = folder.filePath(QString("%1-%2.pdf").arg(name, kind));
            SCOPED_TRACE(pdf.toStdString());
            const QList<QStringList> pages = export_readers::pdf_pages(*pdftotext, pdf);
            QString shown;
            for (qsizetype p = 0; p < pages.size(); ++p)
                shown += QString("--- page %1\n").arg(p + 1) + pages[p].join(u'\n') + u'\n';
            const KeyPages found = key_pages(pages);
            ASSERT_EQ(found.exercise_lines, lines) << shown.toStdString();
            ASSERT_EQ(found.key_lines, 10) << shown.toStdString();
            EXPECT_EQ(found.exercise_first, 1);
            if (lines > 50)
                EXPECT_GE(found.exercise_last, 3) << "the exercise runs over several pages";
            else
                EXPECT_EQ(found.exercise_last, 1);
            // The headline opens the page after the exercise's last, and the key follows it there.
            EXPECT_EQ(found.headline, found.exercise_last + 1) << shown.toStdString();
            EXPECT_EQ(pages.value(found.headline - 1).value(0).toStdString(), HEADLINE.toStdString())
                << shown.toStdString();
            EXPECT_EQ(found.key_first, found.headline) << shown.toStdString();
            if (const QString pictures = screenshotFolder(); !pictures.isEmpty()) {
                for (const int number : {found.exercise_last, found.headline})
                    if (number > 0)
                        export_readers::page_picture(
                            *pdftoppm, pdf, number,
                            QString("%1/key-page-%2-%3-page%4").arg(pictures, name, kind).arg(number));
            }
        }
    }
}

// Printed at every length from one line to several pages: when the exercise's last line ends a
// page, or the blank line behind it no longer fits there, the key still starts on the very next
// page.
TEST(KeyPage, PrintedTheKeyFollowsTheExercisesLastPageAtEveryLength)
{
    const QPageLayout page = LXPrintInfo::default_page_layout();
    int lengths_filling_the_page = 0;
    for (int lines = 1; lines <= 150; ++lines) {
        SCOPED_TRACE(lines);
        const std::unique_ptr<QTextDocument> printed = LXExerciseExport::printable(exercise_of(lines), page);
        ASSERT_NE(printed, nullptr);
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        QPdfWriter writer(&pdf);
        writer.setPageLayout(page);
        LXExerciseExport::print_onto(*printed, writer);
        // The page (from 0) each paragraph's first line is printed on.
        const qreal height = printed->pageSize().height();
        int exercise_last = -1;
        int headline = -1;
        qreal last_line_bottom = 0;
        for (QTextBlock block = printed->begin(); block.isValid(); block = block.next()) {
            const QTextLine line = block.layout()->lineAt(0);
            const qreal top = block.layout()->position().y() + line.y();
            if (block.text().contains(QLatin1String("of the exercise"))) {
                exercise_last = int(top / height);
                last_line_bottom = top + line.height();
            } else if (block.text() == HEADLINE) {
                headline = int(top / height);
            }
        }
        EXPECT_EQ(headline, exercise_last + 1) << printed->pageCount() << " pages";
        // The exercise's last line within a line's height of its page's foot.
        lengths_filling_the_page += (exercise_last + 1) * height - last_line_bottom < 2 * 20.0;
    }
    EXPECT_GE(lengths_filling_the_page, 3) << "exercises that fill their last page";
}

}  // namespace
