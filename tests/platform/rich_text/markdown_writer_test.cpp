// The Markdown of a text as a GFM reader (cmark-gfm, with its table extension, taking inline HTML)
// shows it again: the text as it is, whatever signs of Markdown it holds; emphasis where the text
// has it and nowhere else; lists with their marks and nesting; pipe tables with what a cell holds
// flattened into it; the pictures the text carries. And its length follows the text's.

#include "platform/rich_text/markdown_writer.hpp"

#include "../../app/export/export_readers.hpp"
#include "pasted_data.hpp"
#include "platform/rich_text/pasted_html.hpp"
#include "platform/rich_text/sealed_text_document.hpp"

#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <functional>
#include <gtest/gtest.h>

using platform::MarkdownWriter;
using platform::SealedTextDocument;

namespace {

// One text and the HTML expected of it. A case sets either html or typed; if both were set, typed
// would win and html would be ignored.
struct Case {
    // Also the stem of the Markdown file, so it must be usable in a file name.
    const char *name;
    QString html = {};  // pasted as the preview takes it
    std::function<void(QTextCursor &)> typed = {};
    QString shown = {};  // the HTML cmark-gfm makes of the Markdown
};

// The same URL goes into the input and into the expected HTML, so the picture has to come through
// unchanged for a case to pass; it is encoded once and then shared.
QString tiny_picture()
{
    static const QString url = png_data_url(png(QSize(2, 2), qRgb(255, 0, 0)));
    return url;
}

// Expected strings match cmark-gfm's output to the byte, line ends included. Some differ from the
// input on purpose: the blanks inside a bold " Rand " end up outside the emphasis, since
// Markdown's closing stars may not follow a blank, and the four blanks before "kein Code" vanish,
// since they would start a code block. In the long numbered list the tenth item holds a nested
// one: "10. " takes four columns where "9. " takes three, so the nested lines need one more blank
// of indentation to stay inside it.
std::vector<Case> cases()
{
    return {
        {.name = "signs",
         .html = QStringLiteral("<p>*kein* _Stern_ `code` [link](x) ![bild](y) &lt;b&gt;tag&lt;/b&gt; &amp;amp; "
                                "a|b ~~durch~~ \\ Ende #</p>"),
         .shown = QStringLiteral("<p>*kein* _Stern_ `code` [link](x) ![bild](y) &lt;b&gt;tag&lt;/b&gt; &amp;amp; "
                                 "a|b ~~durch~~ \\ Ende #</p>\n")},
        {.name = "line-starts",
         .html = QStringLiteral("<p>1. nicht gezählt</p><p>2) auch nicht</p><p># kein Titel</p><p>- kein Punkt</p>"
                                "<p>+ plus</p><p>= gleich</p><p>***</p><p>&gt; kein Zitat</p>"
                                "<p style=\"white-space:pre-wrap\">    kein Code</p>"),
         .shown = QStringLiteral("<p>1. nicht gezählt</p>\n<p>2) auch nicht</p>\n<p># kein Titel</p>\n"
                                 "<p>- kein Punkt</p>\n<p>+ plus</p>\n<p>= gleich</p>\n<p>***</p>\n"
                                 "<p>&gt; kein Zitat</p>\n<p>kein Code</p>\n")},
        {.name = "emphasis",
         .html = QStringLiteral("<p>Wort<b>teil</b>e, <i>schräg</i>, <b><i>beides</i></b>, <b> Rand </b>, "
                                "<b>\"zitiert\"</b>s, (<b>[Klammer]</b>), <b>fett:</b>dran, <b>fett</b><i>schräg</i>, "
                                "<b>**</b></p>"),
         .shown = QStringLiteral("<p>Wort<strong>teil</strong>e, <em>schräg</em>, <em><strong>beides</strong></em>, "
                                 "<strong>Rand</strong> , <strong>&quot;zitiert&quot;</strong>s, "
                                 "(<strong>[Klammer]</strong>), <strong>fett:</strong>dran, "
                                 "<strong>fett</strong><em>schräg</em>, <strong>**</strong></p>\n")},
        {.name = "other-looks",
         .typed =
             [](QTextCursor &cursor) {
                 QTextCharFormat format;
                 cursor.insertText(QStringLiteral("E = mc"));
                 format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
                 cursor.insertText(QStringLiteral("2"), format);
                 // The empty format ends the superscript; without it the cursor would go on in the
                 // format of the text before it.
                 cursor.insertText(QStringLiteral(", H"), {});
                 // Replaces the superscript in the reused format, as a format has a single
                 // vertical alignment.
                 format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
                 cursor.insertText(QStringLiteral("2"), format);
                 cursor.insertText(QStringLiteral("O, "), {});
                 QTextCharFormat under;
                 under.setFontUnderline(true);
                 cursor.insertText(QStringLiteral("unter"), under);
                 cursor.insertText(QStringLiteral(" und "), {});
                 QTextCharFormat struck;
                 struck.setFontStrikeOut(true);
                 // Two looks on one word check their nesting as well: the strike-out is expected
                 // outside, the bold inside.
                 struck.setFontWeight(QFont::Bold);
                 cursor.insertText(QStringLiteral("durch"), struck);
             },
         .shown = QStringLiteral("<p>E = mc<sup>2</sup>, H<sub>2</sub>O, <u>unter</u> und "
                                 "<s><strong>durch</strong></s></p>\n")},
        {.name = "headings",
         .html = QStringLiteral("<h1>Titel mit # und <i>schräg</i></h1><h3>Drei</h3><p>Text</p>"),
         .shown = QStringLiteral("<h1>Titel mit # und <em>schräg</em></h1>\n<h3>Drei</h3>\n<p>Text</p>\n")},
        {.name = "line-breaks",
         .html = QStringLiteral("<p>eins<br>- zwei<br><br>vier</p><ol><li>erst<br>weiter</li><li>dann</li></ol>"),
         .shown = QStringLiteral("<p>eins<br />\n- zwei<br />\n<br />\nvier</p>\n<ol>\n<li>erst<br />\nweiter</li>\n"
                                 "<li>dann</li>\n</ol>\n")},
        {.name = "lists",
         .html = QStringLiteral("<ul><li>eins<ul><li>zwei<ol><li>drei</li><li>- vier</li></ol></li></ul></li>"
                                "<li>fünf</li></ul><ul><li>andere</li></ul><ol><li>a</li><li>b</li><li>c</li><li>d</li>"
                                "<li>e</li><li>f</li><li>g</li><li>h</li><li>i</li><li>j<ul><li>unter j</li></ul></li>"
                                "</ol><p>danach</p>"),
         .shown = QStringLiteral("<ul>\n<li>eins\n<ul>\n<li>zwei\n<ol>\n<li>drei</li>\n<li>- vier</li>\n</ol>\n</li>\n"
                                 "</ul>\n</li>\n<li>fünf</li>\n</ul>\n<ul>\n<li>andere</li>\n</ul>\n<ol>\n<li>a</li>\n"
                                 "<li>b</li>\n<li>c</li>\n<li>d</li>\n<li>e</li>\n<li>f</li>\n<li>g</li>\n<li>h</li>\n"
                                 "<li>i</li>\n<li>j\n<ul>\n<li>unter j</li>\n</ul>\n</li>\n</ol>\n<p>danach</p>\n")},
        {.name = "table",
         .html = QStringLiteral("<table><tr><th>A|B</th><th></th></tr><tr><td>x<br>y</td><td><ul><li>p</li><li>q</li>"
                                "</ul></td></tr><tr><td>außen<table><tr><td>i1</td><td>i2</td></tr><tr><td>i3</td>"
                                "<td>i4</td></tr></table></td><td><img src=\"%1\"></td></tr></table>")
                     .arg(tiny_picture()),
         .shown = QStringLiteral("<table>\n<thead>\n<tr>\n<th><strong>A|B</strong></th>\n<th></th>\n</tr>\n</thead>\n"
                                 "<tbody>\n<tr>\n<td>x<br>y</td>\n<td>• p<br>• q</td>\n</tr>\n<tr>\n"
                                 "<td>außen<br>i1 i2<br>i3 i4</td>\n<td><img src=\"%1\" alt=\"\" /></td>\n</tr>\n"
                                 "</tbody>\n</table>\n")
                      .arg(tiny_picture())},
        {.name = "pictures",
         .typed =
             [](QTextCursor &cursor) {
                 cursor.insertText(QStringLiteral("hier "));
                 cursor.insertImage(tiny_picture());
                 cursor.insertText(QStringLiteral(" und da "));
                 // A path is no picture the text carries, so the expected HTML has the
                 // placeholder's URL here and no trace of the path.
                 cursor.insertImage(QStringLiteral("/etc/hostname"));
             },
         .shown = QStringLiteral("<p>hier <img src=\"%1\" alt=\"\" /> und da <img src=\"%2\" alt=\"\" /></p>\n")
                      .arg(tiny_picture(), SealedTextDocument::placeholderUrl())},
    };
}

}  // namespace

// Takes each case from document to Markdown to a file to cmark-gfm's HTML, and compares only that
// last step, so the writer may change how it escapes or marks something as long as the reader
// shows the same.
TEST(MarkdownWriter, AGfmReaderShowsTheText)
{
    REQUIRE_READER(cmark, "cmark-gfm");
    // Holds the Markdown files of all cases and removes them when the test ends, also when an
    // assertion leaves it early.
    const QTemporaryDir folder;
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.name);
        // A new document for each case, so that no text, list or format of the case before it
        // reaches the next.
        SealedTextDocument text;
        QTextCursor cursor(&text);
        if (c.typed) {
            c.typed(cursor);
        } else {
            // The limit of 1,048,576 lies far above the text of any case. The outcome is not
            // looked at: HTML given up would leave the content empty and fail the comparison
            // below.
            const QString html = platform::PastedHtml(c.html).html(1 << 20).content;
            // The document is passed as the resource provider too, so pictures named in the HTML
            // are looked up through it.
            cursor.insertFragment(QTextDocumentFragment::fromHtml(html, &text));
        }
        const QString markdown = MarkdownWriter::write(text);
        QFile file(folder.filePath(QString::fromLatin1(c.name) + QStringLiteral(".md")));
        // Ends the whole test, not just this case, whereas a mismatch below lets the remaining
        // cases run.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(markdown.toUtf8());
        // Closing flushes what is buffered; the reader is another process and would otherwise find
        // the file empty or cut short.
        file.close();
        // Pipe tables are an extension that has to be switched on. Without --unsafe, cmark-gfm
        // drops raw HTML, and the expected u, sup, sub and s elements, which core Markdown has no
        // signs for, would be missing.
        const QString shown = export_readers::run(
            *cmark, {QStringLiteral("-e"), QStringLiteral("table"), QStringLiteral("--unsafe"), file.fileName()});
        // Compared as std::string so that a failure prints readable text; the Markdown is added
        // because it shows whether the writer or the expectation is off.
        EXPECT_EQ(shown.toStdString(), c.shown.toStdString()) << "from\n" << markdown.toStdString();
    }
}
