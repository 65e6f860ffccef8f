// What comes into the preview from another program, by Ctrl+V, Paste and Match Style or a drop:
// HTML is read by an HTML parser and comes in within bounds whatever its nesting, reads no file,
// device or address and brings pictures only from itself; HTML beyond what is written comes in as
// plain text; nothing makes the text longer than a document holds. What leaves the preview reads
// no file either.

#include "grabbed_picture.hpp"
#include "notice_panels.hpp"
#include "pasted_data.hpp"
#include "pipe_guard.hpp"

#include "base/lx_document_interface.hpp"
#include "platform/app/action_dispatch.hpp"
#include "platform/app/document_interaction.hpp"
#include "platform/rich_text/pasted_html.hpp"
#include "preview/lx_preview_textview_controller.hpp"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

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

// The name of the first picture in the text.
QString first_picture(const QTextDocument *document)
{
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                return it.fragment().charFormat().toImageFormat().name();
    return {};
}

}  // namespace

// A picture the HTML names is read from the HTML alone: a data: URL in it is shown, no larger than
// the page's text; a file named by its path or a file: URL is not read (its bytes were read into
// the document), nor is anything else, and the text holds the placeholder in its place: no picture
// of the text names a file.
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
        const QString name = first_picture(view->document());
        EXPECT_TRUE(name.startsWith(QStringLiteral("data:"))) << name.left(80).toStdString();
        const QSize size = view->document()->resource(QTextDocument::ImageResource, QUrl(name)).value<QPixmap>().size();
        const qreal scale = view->layout_device()->logicalDpiX() / 72.0;
        const int text_width = view->paginated_frame().width() - qRound(2 * LXPreviewTextview::TEXT_INSET * scale);
        const int widths[] = {16, 60, text_width};  // a placeholder's, the picture's own
        EXPECT_EQ(size.width(), widths[c.shown]);
    }
}

// Whatever the HTML's nesting, and however its bytes hide it from a reader that guesses (each of
// these crashed the program in Qt's layout, or froze it for minutes), the preview takes tables at
// most two deep, also where a paste goes into a table's cell, with the text the HTML holds, and
// lays them out.
TEST(PreviewPaste, HtmlOfAnyNestingComesInWithinTheBounds)
{
    const QString tables = QStringLiteral("<table><tr><td>");
    struct Case {
        const char *name;
        QString html;
        QString word;
    };
    const Case cases[] = {
        {"3,000 tables, a blank after each \"<\"", QStringLiteral("< table>< tr>< td>").repeated(3000) + "Tief",
         "Tief"},
        {"3,000 tables behind a quote in an unquoted attribute", "<b x\">" + tables.repeated(3000) + "Tief", "Tief"},
        {"3,000 tables behind a quote in a name", "<tab'e>" + tables.repeated(3000) + "Tief", "Tief"},
        {"3,000 tables behind a declaration with a quote", "<!x\">" + tables.repeated(3000) + "Tief", "Tief"},
        {"3,000 tables behind an end tag's quoted value", "</b x=\">" + tables.repeated(3000) + "\">Tief", "Tief"},
        {"22 tables behind an open quote", "<p>Text <b a\">" + tables.repeated(22) + "Wort\">", "Text"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Preview preview(QStringLiteral("Text: "));
        preview.view()->show();
        paste(preview.view(), with_html(c.html));
        EXPECT_TRUE(preview.text().contains(c.word)) << preview.text().left(100).toStdString();
        EXPECT_LE(platform::PastedHtml::tableDepth(*preview.view()->document()), 2);
        EXPECT_FALSE(preview.view()->viewport()->grab().isNull());
    }
    // A table of two pasted into the inner cell of the last one, again and again.
    Preview preview(QStringLiteral("Text: "));
    preview.view()->show();
    for (int paste_count = 0; paste_count < 5; ++paste_count) {
        paste(preview.view(), with_html(tables.repeated(2) + QStringLiteral("Innen")));
        QTextCursor inner = preview.view()->document()->find(QStringLiteral("Innen"), QTextDocument::FindBackward);
        inner.clearSelection();
        preview.view()->setTextCursor(inner);
    }
    EXPECT_EQ(preview.text().count(QStringLiteral("Innen")), 5);
    EXPECT_EQ(platform::PastedHtml::tableDepth(*preview.view()->document()), 2);
}

// HTML with more elements than are written, or that shows nothing, comes in as its plain text, the
// other program's where it offers one; HTML that cannot be read at all (here: nested beyond the time its parse is given)
// comes in as the other program's text, or not at all, with a notice; HTML of a page comes in with
// its look.
TEST(PreviewPaste, HtmlBeyondWhatIsWrittenComesInAsPlainText)
{
    const QString many = QStringLiteral("<p>a <b>b</b></p>").repeated(int(platform::PastedHtml::kMaxElements / 2) + 1);
    const QString deep = QStringLiteral("<div>").repeated(100000) + QStringLiteral("tief");
    struct Case {
        const char *name;
        std::function<QMimeData *()> data;
        QString ends;  // the text's end after the paste
        bool bold;
        int notices;
    };
    const Case cases[] = {
        {"more elements than are written, HTML alone", [&] { return with_html(many); }, "a b\n\na b", false, 0},
        {"more elements than are written, and a text", [&] { return with_html(many, QStringLiteral("Text")); },
         "Text: Text", false, 0},
        {"HTML that cannot be read, and a text", [&] { return with_html(deep, QStringLiteral("Text")); }, "Text: Text",
         false, 0},
        {"HTML that cannot be read, alone", [&] { return with_html(deep); }, "Text: ", false, 1},
        {"HTML that shows nothing, and a text",
         [] { return with_html(QStringLiteral("<script>zeige();</script>"), QStringLiteral("Text")); }, "Text: Text",
         false, 0},
        {"HTML of a page", [] { return with_html(QStringLiteral("<p>Das ist <b>fett</b></p>"), "Das ist fett"); },
         "Text: Das ist fett", true, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        NoticePanels panels;
        Preview preview(QStringLiteral("Text: "));
        paste(preview.view(), c.data());
        EXPECT_TRUE(preview.text().endsWith(c.ends)) << preview.text().right(40).toStdString();
        QTextCursor last(preview.view()->document());
        last.movePosition(QTextCursor::End);
        EXPECT_EQ(last.charFormat().fontWeight() == QFont::Bold, c.bold);
        ASSERT_EQ(panels.notices.size(), c.notices);
        if (c.notices)
            EXPECT_TRUE(panels.notices[0].startsWith(QStringLiteral("The HTML cannot be read.")));
    }
    // Paste and Match Style of HTML alone brings its text.
    Preview preview(QStringLiteral("Text: "));
    paste_matching_style(preview.view(), with_html(QStringLiteral("<p>Das ist <b>fett</b></p>")));
    EXPECT_EQ(preview.text(), QStringLiteral("Text: Das ist fett"));
}

// What leaves the preview (a copy, a cut, as the Edit menu gives them) is every kind a text view offers another program, written
// from the preview's own pictures: the picture a pasted HTML carried goes along as its bytes, and
// a picture whose name stands in the text is never read, not even when another program asks for
// the office text format (a named pipe here, which an open would wait on).
TEST(PreviewPaste, WhatLeavesThePreviewReadsNoFile)
{
    QTemporaryDir folder;
    const QString pipe = folder.filePath(QStringLiteral("notes.txt"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString carried = png_data_url(png({60, 40}, MAGENTA));
    const QStringList kinds = {QStringLiteral("text/plain"), QStringLiteral("text/html"),
                               QStringLiteral("text/markdown"),
                               QStringLiteral("application/vnd.oasis.opendocument.text")};
    PipeGuard watch({pipe}, std::chrono::seconds(0));
    for (const QString &command : {QStringLiteral("copy:"), QStringLiteral("cut:")}) {
        SCOPED_TRACE(command.toStdString());
        Preview preview(QStringLiteral("Vorher "));
        LXPreviewTextview *view = preview.view();
        view->show();
        paste(view, with_html(QStringLiteral("<p>Bild <img src=\"%1\"> da</p>").arg(carried)));
        // A name standing in the text, as one stood there before pasted HTML was written anew.
        QTextCursor end(view->document());
        end.movePosition(QTextCursor::End);
        end.insertImage(pipe);
        view->selectAll();
        platform::sendActionAlongChain(command, nullptr, view);
        const QMimeData *copied = QApplication::clipboard()->mimeData();
        ASSERT_TRUE(copied);
        for (const QString &kind : kinds) {
            SCOPED_TRACE(kind.toStdString());
            EXPECT_TRUE(copied->hasFormat(kind));
            EXPECT_FALSE(copied->data(kind).isEmpty());
        }
        EXPECT_TRUE(copied->html().contains(carried));
        EXPECT_TRUE(copied->text().startsWith(QStringLiteral("Vorher Bild ")));
        EXPECT_EQ(preview.text().isEmpty(), command == QStringLiteral("cut:"));
    }
    EXPECT_EQ(watch.opened(), 0) << "the named pipe was opened";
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

namespace {

// The texts of the sheet's paragraphs (a table's cells each one), in order.
QStringList block_texts(const QTextDocument *document)
{
    QStringList texts;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        texts << block.text();
    return texts;
}

const QStringList kSheet = {QStringLiteral("Der Zahnarzt kommt heute nicht."), QStringLiteral("Die Praxis ist zu.")};

// A preview of the sheet's paragraphs, the caret at `place` (a position, -1 for the end).
struct Sheet : Preview {
    explicit Sheet(int place) : Preview(kSheet.join(u'\n'))
    {
        QTextCursor caret(view()->document());
        caret.setPosition(place < 0 ? view()->document()->characterCount() - 1 : place);
        view()->setTextCursor(caret);
    }
};

}  // namespace

// Paragraphs of their own (several, a heading, a list) pasted at the start or the end of a
// paragraph stay paragraphs of their own, a heading in its looks: the first was glued onto the
// sheet's last line ("…nicht.Der Zahnarzt"), the last onto its first. Pasted inside a paragraph,
// and text of one paragraph anywhere, goes into the line.
TEST(PreviewPaste, PastedParagraphsStayApartFromTheLineTheyArePastedAt)
{
    const int second = int(kSheet[0].size()) + 1;
    struct Place {
        const char *name;
        int position;
        int at;  // the paragraph the pasted ones come before
    };
    const Place places[] = {
        {"the sheet's start", 0, 0}, {"a paragraph's start", second, 1}, {"the sheet's end", -1, 2}};
    struct Case {
        const char *name;
        QString html;
        QStringList paragraphs;
        int heading;  // the first pasted paragraph's level
    };
    const Case cases[] = {
        {"two paragraphs", "<p>Eins</p><p>Zwei</p>", {"Eins", "Zwei"}, 0},
        {"a heading", "<h2>Titel</h2>", {"Titel"}, 2},
        {"a heading and a paragraph", "<h1>Titel</h1><p>Text</p>", {"Titel", "Text"}, 1},
        {"a list", "<ul><li>a</li><li>b</li></ul>", {"a", "b"}, 0},
        {"a table", "<table><tr><td>x</td><td>y</td></tr></table>", {"x", "y"}, 0},
    };
    for (const Place &place : places) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(place.name) + ", " + c.name);
            Sheet sheet(place.position);
            sheet.view()->show();
            paste(sheet.view(), with_html(c.html));
            picture::grab(sheet.view(),
                          QStringLiteral("preview-pasted-%1-at-%2")
                              .arg(c.name, place.name)
                              .replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-")));
            QStringList expected = kSheet;
            for (qsizetype i = 0; i < c.paragraphs.size(); ++i)
                expected.insert(place.at + i, c.paragraphs[i]);
            // A table stands between paragraphs, empty ones where there are no others.
            QStringList blocks = block_texts(sheet.view()->document());
            if (c.html.startsWith(QLatin1String("<table")))
                blocks = blocks.filter(QRegularExpression(QStringLiteral(".")));
            EXPECT_EQ(blocks, expected);
            const QTextCursor first = sheet.view()->document()->find(
                c.paragraphs[0], 0, QTextDocument::FindWholeWords | QTextDocument::FindCaseSensitively);
            EXPECT_EQ(first.blockFormat().headingLevel(), c.heading);
        }
    }
    // Inside a paragraph, and a paragraph's text alone.
    Sheet inside(4);
    paste(inside.view(), with_html(QStringLiteral("<p>Eins</p><p>Zwei</p>")));
    EXPECT_EQ(block_texts(inside.view()->document()),
              QStringList({"Der Eins", "ZweiZahnarzt kommt heute nicht.", "Die Praxis ist zu."}));
    Sheet end(-1);
    paste(end.view(), with_html(QStringLiteral("<p>und <b>fett</b></p>")));
    EXPECT_EQ(block_texts(end.view()->document()).last(), QStringLiteral("Die Praxis ist zu.und fett"));
}

// Text typed into a pasted heading, a large one or a small one, at the sheet's start or its end,
// takes the heading's looks and the heading stays one (typed in the text font, it stood tiny in
// front of the heading's large letters); a line break typed at its start makes a paragraph of the
// sheet before it, and the heading stays.
TEST(PreviewPaste, TextTypedIntoAPastedHeadingTakesItsLooks)
{
    for (const int place : {0, -1}) {
        SCOPED_TRACE(place);
        Sheet sheet(place);
        LXPreviewTextview *view = sheet.view();
        view->show();
        paste(view, with_html(QStringLiteral("<h1>Titel</h1><h6>Klein</h6><p>Text</p>")));
        for (const QString &heading : {QStringLiteral("Titel"), QStringLiteral("Klein")}) {
            SCOPED_TRACE(heading.toStdString());
            QTextCursor caret = view->document()->find(heading);
            const QTextBlock block = caret.block();
            const int level = block.blockFormat().headingLevel();
            ASSERT_GT(level, 0);
            caret.setPosition(caret.selectionStart() + 1);
            const QFont looks = caret.charFormat().font();
            caret.setPosition(block.position());
            view->setTextCursor(caret);
            QTest::keyClicks(view, QStringLiteral("Neu "));
            QTextCursor typed = view->document()->find(QStringLiteral("Neu ") + heading);
            ASSERT_FALSE(typed.isNull());
            EXPECT_EQ(typed.block().blockFormat().headingLevel(), level);
            typed.setPosition(typed.selectionStart() + 1);
            const QFont font = typed.charFormat().font();
            EXPECT_EQ(font.pointSizeF(), looks.pointSizeF());
            EXPECT_EQ(font.weight(), looks.weight());
            EXPECT_EQ(font.family(), looks.family());

            view->setTextCursor(QTextCursor(typed.block()));
            QTest::keyClick(view, Qt::Key_Return);
            const QTextBlock moved = view->document()->find(QStringLiteral("Neu ") + heading).block();
            EXPECT_EQ(moved.blockFormat().headingLevel(), level) << "the heading stays one";
            EXPECT_EQ(moved.previous().text(), QString());
            EXPECT_EQ(moved.previous().blockFormat().headingLevel(), 0) << "the paragraph before is the sheet's";
        }
        picture::grab(view, QStringLiteral("preview-typed-into-headings-%1").arg(place < 0 ? "end" : "start"));
    }
}
