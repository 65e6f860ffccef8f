// A text document that reads nothing from outside: the pictures its text names come from data:
// URLs in the text alone, within bounds, and every other name is answered without opening it; so
// does a copy of it.

#include "platform/rich_text/sealed_text_document.hpp"

#include "pasted_data.hpp"
#include "pipe_guard.hpp"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QUrl>
#include <gtest/gtest.h>
#include <sys/stat.h>

using platform::SealedTextDocument;

namespace {

const QRgb BLUE = qRgb(0, 0, 255);

}  // namespace

TEST(SealedTextDocument, PicturesComeFromDataUrlsWithinBoundsAndNothingIsOpened)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("picture.png"));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.write(png(QSize(40, 30), BLUE));
    written.close();
    const QSize placeholder = SealedTextDocument::placeholder().size();
    struct Case {
        const char *name;
        QString source;
        QSize size;  // of the picture the document gives
    };
    const Case cases[] = {
        {"a data URL", png_data_url(png(QSize(40, 30), BLUE)), QSize(40, 30)},
        {"a data URL, percent-encoded",
         QStringLiteral("data:image/png;base64,") +
             QString::fromLatin1(QUrl::toPercentEncoding(png(QSize(7, 5), BLUE).toBase64())),
         QSize(7, 5)},
        {"a data URL larger than the box", png_data_url(png(QSize(1000, 100), BLUE)), QSize(500, 50)},
        {"a data URL with more pixels than are decoded", png_data_url(png_header(QSize(20000, 20000), BLUE)),
         placeholder},
        {"a data URL that is no picture", QStringLiteral("data:text/plain,Hallo"), placeholder},
        {"a path", file, placeholder},
        {"a file URL", QUrl::fromLocalFile(file).toString(), placeholder},
        {"a name beside the document's base", QStringLiteral("picture.png"), placeholder},
        {"a network address", QStringLiteral("https://example.org/picture.png"), placeholder},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SealedTextDocument document;
        document.setBaseUrl(QUrl::fromLocalFile(folder.path() + QLatin1Char('/')));
        document.setImageBox(QSize(500, 500));
        document.setHtml(QStringLiteral("<p>Bild <img src=\"%1\"></p>").arg(c.source));
        const QVariant picture = document.resource(QTextDocument::ImageResource, QUrl(c.source));
        EXPECT_EQ(picture.value<QPixmap>().size(), c.size);
    }
    SealedTextDocument document;
    const QString style = QUrl::fromLocalFile(folder.filePath(QStringLiteral("style.css"))).toString();
    QFile css(folder.filePath(QStringLiteral("style.css")));
    ASSERT_TRUE(css.open(QIODevice::WriteOnly));
    css.write("p { color: red }");
    css.close();
    EXPECT_EQ(document.resource(QTextDocument::StyleSheetResource, QUrl(style)).toString(), QString());
}

// A copy is sealed as its original: laid out, printed or written out apart from it, it reads no
// file a picture names (a named pipe here, which an open would wait on) and shows the pictures
// the original carries as the original shows them.
TEST(SealedTextDocument, ACopyReadsNoFileAndShowsThePicturesOfTheOriginal)
{
    QTemporaryDir folder;
    const QString pipe = folder.filePath(QStringLiteral("picture.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString carried = png_data_url(png(QSize(30, 20), BLUE));
    SealedTextDocument original;
    original.setImageBox(QSize(20, 20));
    QTextCursor cursor(&original);
    cursor.insertText(QStringLiteral("Bild "));
    cursor.insertImage(carried);
    cursor.insertImage(pipe);
    cursor.insertText(QStringLiteral(" Ende"));
    PipeGuard watch({pipe}, std::chrono::seconds(0));
    for (const bool whole : {true, false}) {
        SCOPED_TRACE(whole ? "the whole text" : "a selection");
        QTextCursor selection(&original);
        selection.setPosition(whole ? 0 : 2);
        selection.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        const std::unique_ptr<SealedTextDocument> copy =
            whole ? SealedTextDocument::copyOf(original) : SealedTextDocument::copyOf(selection);
        EXPECT_EQ(copy->toPlainText(), selection.selectedText().replace(QChar::ParagraphSeparator, u'\n'));
        copy->setTextWidth(300);
        EXPECT_GT(copy->documentLayout()->documentSize().height(), 0);
        EXPECT_EQ(copy->imageBox(), QSize(20, 20));
        EXPECT_EQ(copy->resource(QTextDocument::ImageResource, QUrl(carried)).value<QPixmap>().size(), QSize(20, 13));
        EXPECT_EQ(copy->resource(QTextDocument::ImageResource, QUrl(pipe)).value<QPixmap>().size(),
                  SealedTextDocument::placeholder().size());
    }
    EXPECT_EQ(watch.opened(), 0) << "the named pipe was opened";
}

// A copy that begins where a paragraph begins shows that paragraph in its alignment, line height
// and character looks, also when it is empty (a line break typed at the top of a sheet): what is
// printed or copied out of it starts as the original does.
TEST(SealedTextDocument, ACopyKeepsTheLooksOfItsFirstParagraph)
{
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    centred.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
    QTextCharFormat large;
    large.setFontPointSize(22);
    for (const QString &first : {QString(), QStringLiteral("Titel")}) {
        SCOPED_TRACE(first.isEmpty() ? "an empty first paragraph" : "a first paragraph with text");
        SealedTextDocument original;
        QTextCursor cursor(&original);
        cursor.setBlockFormat(centred);
        cursor.setBlockCharFormat(large);
        cursor.insertText(first, large);
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        cursor.insertText(QStringLiteral("Text"));
        QTextCursor fromSecond(&original);
        fromSecond.setPosition(original.begin().next().position());
        fromSecond.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        const struct {
            const char *name;
            std::unique_ptr<SealedTextDocument> copy;
            QTextBlock from;
        } copies[] = {{"the whole text", SealedTextDocument::copyOf(original), original.begin()},
                      {"from the second paragraph", SealedTextDocument::copyOf(fromSecond), original.begin().next()}};
        for (const auto &[name, copy, from] : copies) {
            SCOPED_TRACE(name);
            EXPECT_EQ(copy->begin().blockFormat(), from.blockFormat());
            EXPECT_EQ(copy->begin().charFormat(), from.charFormat());
        }
    }
}
