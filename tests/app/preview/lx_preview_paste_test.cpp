// What comes into the preview from another program, by Ctrl+V, Paste and Match Style or a drop:
// HTML reads no file, device or address and brings pictures only from itself; HTML that Qt cannot
// import in a moment comes in as its plain text; nothing makes the text longer than a document
// holds.

#include "notice_panels.hpp"
#include "pasted_data.hpp"

#include "base/lx_document_interface.hpp"
#include "platform/app/action_dispatch.hpp"
#include "platform/app/document_interaction.hpp"
#include "preview/lx_preview_textview_controller.hpp"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Exercise = LXTextProcessor::Exercise;

void paste(LXPreviewTextview *view, QMimeData *data)
{
    QApplication::clipboard()->setMimeData(data);
    QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
}

void paste_matching_style(LXPreviewTextview *view, QMimeData *data)
{
    QApplication::clipboard()->setMimeData(data);
    platform::sendActionAlongChain(QStringLiteral("pasteAsPlainText:"), nullptr, view);
}

// A drag from another program dropped at the end of the text.
void drop(LXPreviewTextview *view, QMimeData *data)
{
    const std::unique_ptr<QMimeData> dropped(data);
    QWidget *target = view->viewport();
    const QPoint at = view->cursorRect(view->textCursor()).center();
    QDragEnterEvent enter(at, Qt::CopyAction, dropped.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent event(at, Qt::CopyAction, dropped.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

// A preview showing `text`, its caret at the end.
struct Preview {
    explicit Preview(const QString &text)
    {
        controller.setString(Exercise{{"gap_text", text}});
        view()->moveCursor(QTextCursor::End);
    }
    LXPreviewTextview *view() { return controller.view(); }
    QString text() { return view()->document()->toPlainText(); }

    LXPreviewTextviewController controller;
};

const QRgb MAGENTA = qRgb(255, 0, 255);

qint64 magenta_pixels(QWidget *widget)
{
    const QImage shot = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    qint64 found = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            found += shot.pixel(x, y) == MAGENTA;
    return found;
}

}  // namespace

// A picture the HTML names is read from the HTML alone: a data: URL in it is shown, no larger than
// the page's text; a file named by its path or a file: URL is not read (its bytes were read into
// the document), nor is anything else.
TEST(PreviewPaste, PicturesComeOnlyFromThePastedHtmlItself)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("magenta.png"));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.write(png(QSize(60, 40), MAGENTA));
    written.close();
    const QString inline_url = png_data_url(png({60, 40}, MAGENTA));
    const QString wide_url = png_data_url(png({3000, 40}, MAGENTA));
    enum Shown { NOTHING, AS_IT_IS, AS_WIDE_AS_THE_TEXT };
    struct Case {
        const char *name;
        QString source;
        Shown shown;
    };
    const Case cases[] = {
        {"a path", file, NOTHING},
        {"a file URL", QUrl::fromLocalFile(file).toString(), NOTHING},
        {"a data URL", inline_url, AS_IT_IS},
        {"a data URL wider than the page", wide_url, AS_WIDE_AS_THE_TEXT},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Preview preview(QStringLiteral("Vorher"));
        LXPreviewTextview *view = preview.view();
        view->show();
        paste(view, with_html(QStringLiteral("<p>Bild <img src=\"%1\"> da</p>").arg(c.source)));
        EXPECT_TRUE(preview.text().endsWith(QStringLiteral("Bild \uFFFC da"))) << preview.text().toStdString();
        EXPECT_EQ(magenta_pixels(view->viewport()) > 0, c.shown != NOTHING);
        const QSize size =
            view->document()->resource(QTextDocument::ImageResource, QUrl(c.source)).value<QPixmap>().size();
        const qreal scale = view->layout_device()->logicalDpiX() / 72.0;
        const int text_width = view->paginated_frame().width() - qRound(2 * LXPreviewTextview::TEXT_INSET * scale);
        const int widths[] = {16, 60, text_width};  // a placeholder's, the picture's own
        EXPECT_EQ(size.width(), widths[c.shown]);
    }
}

// HTML nested deeper than Qt's import takes in a moment (or at all: 3,000 nested tables crashed
// the program) comes in as its plain text, the other program's where it offers one; HTML that
// Qt takes comes in with its look.
TEST(PreviewPaste, HtmlBeyondWhatTheImportTakesComesInAsItsPlainText)
{
    QString tables;
    for (int i = 0; i < 3000; ++i)
        tables += QStringLiteral("<table><tr><td>");
    tables += QStringLiteral("tief &amp; innen");
    QString spans = QStringLiteral("<span>").repeated(5000) + QStringLiteral("fett");
    struct Case {
        const char *name;
        std::function<QMimeData *()> data;
        QString brings;
        bool bold;
    };
    const Case cases[] = {
        {"3,000 nested tables, HTML alone", [&] { return with_html(tables); }, "tief & innen", false},
        {"3,000 nested tables and their text", [&] { return with_html(tables, QStringLiteral("Text")); }, "Text",
         false},
        {"5,000 nested elements", [&] { return with_html(spans); }, "fett", false},
        {"HTML of a page", [] { return with_html(QStringLiteral("<p>Das ist <b>fett</b></p>"), "Das ist fett"); },
         "Das ist fett", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Preview preview(QStringLiteral("Text: "));
        paste(preview.view(), c.data());
        EXPECT_EQ(preview.text(), QStringLiteral("Text: ") + c.brings);
        QTextCursor last(preview.view()->document());
        last.movePosition(QTextCursor::End);
        EXPECT_EQ(last.charFormat().fontWeight() == QFont::Bold, c.bold);
    }
}

// What is pasted or dropped into the preview keeps its text to the longest a document holds, with
// the source editor's notice; what fits comes in. (Each paste of 10 MB took seconds and 150 MB.)
TEST(PreviewPaste, NothingPastedMakesTheTextLongerThanADocumentHolds)
{
    constexpr qsizetype LIMIT = LXDocumentInterface::MAX_TEXT_LENGTH;
    struct Way {
        const char *name;
        std::function<void(LXPreviewTextview *, QMimeData *)> insert;  // takes the data
    };
    const Way ways[] = {{"Ctrl+V", paste}, {"Paste and Match Style", paste_matching_style}, {"drop", drop}};
    struct Case {
        const char *name;
        QMimeData *(*data)(const QString &);
        bool admitted;
    };
    const Case cases[] = {
        {"text up to the limit", [](const QString &t) { return with_text(t); }, true},
        {"text one past the limit", [](const QString &t) { return with_text(t + u'x'); }, false},
        {"HTML one past the limit", [](const QString &t) { return with_html(t + u'x', t + u'x'); }, false},
    };
    for (const Way &way : ways) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(way.name) + ", " + c.name);
            Preview preview(QStringLiteral("Lücke"));
            preview.view()->show();
            const QString before = preview.text();
            // Lines, which Qt lays out quickly.
            const QString pasted = QStringLiteral("Zeile für Zeile\n").repeated(LIMIT / 16).left(LIMIT - before.size());
            NoticePanels panels;
            way.insert(preview.view(), c.data(pasted));
            if (c.admitted) {
                EXPECT_EQ(preview.text().size(), LIMIT);
                EXPECT_TRUE(panels.notices.isEmpty());
            } else {
                EXPECT_TRUE(preview.text() == before) << "the text is " << preview.text().size() << " long";
                ASSERT_EQ(panels.notices.size(), 1);
                EXPECT_TRUE(panels.notices[0].startsWith(
                    QStringLiteral("The text cannot be longer than %1 characters.").arg(LIMIT)))
                    << panels.notices[0].toStdString();
            }
        }
    }
}
