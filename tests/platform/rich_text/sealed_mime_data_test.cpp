// What leaves a sealed text (a copy, a cut, a drag) in every kind a text view offers: each kind is
// written from the text's own pictures, none read from the file a picture names.

#include "platform/rich_text/sealed_mime_data.hpp"

#include "pasted_data.hpp"
#include "pipe_guard.hpp"

#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextTable>
#include <gtest/gtest.h>
#include <sys/stat.h>

using platform::SealedMimeData;
using platform::SealedTextDocument;

TEST(SealedMimeData, EveryKindIsWrittenFromTheTextsOwnPictures)
{
    QTemporaryDir folder;
    const QString pipe = folder.filePath(QStringLiteral("notes.txt"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString carried = png_data_url(png(QSize(30, 20), qRgb(255, 0, 255)));
    SealedTextDocument text;
    QTextCursor cursor(&text);
    cursor.insertText(QStringLiteral("Bild: "));
    cursor.insertImage(carried);
    cursor.insertImage(pipe);
    cursor.insertText(QStringLiteral(" Ende"));
    PipeGuard watch({pipe}, std::chrono::seconds(0));
    const SealedMimeData data(SealedTextDocument::copyOf(text));
    EXPECT_EQ(data.formats(), QStringList({SealedMimeData::kPlainText, SealedMimeData::kHtml, SealedMimeData::kMarkdown,
                                           SealedMimeData::kOdf}));
    EXPECT_TRUE(data.text().startsWith(QStringLiteral("Bild: "))) << data.text().toStdString();
    EXPECT_TRUE(data.text().endsWith(QStringLiteral(" Ende")));
    EXPECT_TRUE(data.html().contains(carried));
    EXPECT_TRUE(data.data(SealedMimeData::kMarkdown).contains(carried.toLatin1()));
    const QByteArray odf = data.data(SealedMimeData::kOdf);
    EXPECT_TRUE(odf.startsWith("PK"));
    EXPECT_EQ(odf.count("Pictures/"), 4) << "each picture in the archive's list and in its manifest";
    EXPECT_EQ(watch.opened(), 0) << "the named pipe was opened";
}

TEST(SealedMimeData, TheMarkdownOfATableGrowsWithItsText)
{
    // Sixteen columns, each with one long cell: a writer that pads a column's cells to its widest
    // writes every row that wide.
    SealedTextDocument text;
    QTextTable *table = QTextCursor(&text).insertTable(200, 16);
    for (int row = 0; row < table->rows(); ++row) {
        for (int column = 0; column < table->columns(); ++column) {
            const QString cell = row == column ? QString(2000, u'x') : QStringLiteral("%1.%2").arg(row).arg(column);
            table->cellAt(row, column).firstCursorPosition().insertText(cell);
        }
    }
    const SealedMimeData data(SealedTextDocument::copyOf(text));
    const QByteArray markdown = data.data(SealedMimeData::kMarkdown);
    // The text, and a rule and a few signs around each cell.
    EXPECT_LT(markdown.size(), text.characterCount() + 4 * 16 * (table->rows() + 1));
}
