// HTML from another program, read by the HTML parser and written anew: what a worksheet shows is
// kept, as a browser reads the HTML; whatever the HTML's nesting and length, what Qt is given stays
// within the bounds; HTML the parser cannot read within its own bounds is not read at all; and the
// plain text is the text of the same reading.

#include "platform/rich_text/pasted_html.hpp"

#include "pasted_data.hpp"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QTextTable>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <ctime>
#include <pthread.h>
#include <thread>

using platform::PastedHtml;
using Outcome = PastedHtml::Outcome;

namespace {

constexpr qsizetype LONGEST = 1 << 19;

// The written HTML as Qt imports it.
struct Imported {
    explicit Imported(const QString &html, int tablesAround = 0)
    {
        const PastedHtml::Rewritten written = PastedHtml(html).html(LONGEST, tablesAround);
        outcome = written.outcome;
        length = written.length;
        source = written.content;
        QTextCursor(&document).insertFragment(QTextDocumentFragment::fromHtml(written.content, &document));
    }

    QString text() const { return document.toPlainText(); }

    // The format of the first character of `word`.
    QTextCharFormat formatOf(const QString &word) const
    {
        const QTextCursor found = document.find(word);
        QTextCursor at(found);
        at.setPosition(found.selectionStart() + 1);
        return at.charFormat();
    }

    // How deep list items are indented.
    int listDepth() const
    {
        int deepest = 0;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            if (block.textList())
                deepest = std::max(deepest, block.textList()->format().indent());
        return deepest;
    }

    // How deep the written elements nest.
    int elementDepth() const
    {
        int depth = 0;
        int deepest = 0;
        static const QRegularExpression tag(QStringLiteral("<(/?)(\\w+)[^>]*>"));
        for (const QRegularExpressionMatch &match : tag.globalMatch(source)) {
            const QString name = match.captured(2);
            if (name == u"br" || name == u"img")
                continue;
            depth += match.captured(1).isEmpty() ? 1 : -1;
            deepest = std::max(deepest, depth);
        }
        return deepest;
    }

    Outcome outcome = Outcome::Written;
    qsizetype length = 0;
    QString source;
    QTextDocument document;
};

QString nested(const QString &open, int times, const QString &inner)
{
    return open.repeated(times) + inner;
}

}  // namespace

TEST(PastedHtml, KeepsWhatAWorksheetShows)
{
    struct Case {
        const char *name;
        QString html;
        QString text;
        QString word;  // one whose look is looked at
        bool bold, italic, underline;
        QTextCharFormat::VerticalAlignment script = QTextCharFormat::AlignNormal;
    };
    const Case cases[] = {
        {"paragraphs and a bold word", "<p>Ein <b>fetter</b> Satz.</p><p>Noch einer.</p>",
         "Ein fetter Satz.\nNoch einer.", "fetter", true, false, false},
        {"strong, em and u", "<strong>stark</strong> <em>betont</em> <u>unten</u>", "stark betont unten", "betont",
         false, true, false},
        {"a style's weight, style and underline",
         "<span style=\"font-weight: 700; text-decoration: underline\">x "
         "<span style=\"FONT-STYLE:italic !important\">quer</span></span>",
         "x quer", "quer", true, true, true},
        {"a bold element a style makes normal (as a word processor's clipboard has it)",
         "<b style=\"font-weight:normal\"><span style=\"font-style:italic\">normal</span></b>", "normal", "normal",
         false, true, false},
        {"the blank before an underlined word in the look of the text it stands in", "bis <u>unten</u>", "bis unten",
         " unten", false, false, false},
        {"white space folded, entities read, no-break spaces kept", "<p>  Fisch &amp;\n\t Chips&nbsp;&lt;3 </p>",
         "Fisch & Chips <3", "Chips", false, false, false},
        {"line breaks", "eins<br>zwei<br/>drei", "eins\nzwei\ndrei", "zwei", false, false, false},
        {"preformatted text keeps its blanks and lines", "<pre>a  b\n  c</pre>", "a  b\n  c", "c", false, false, false},
        {"scripts, styles, the head, comments and hidden elements left out",
         "<html><head><title>T</title><style>p{}</style></head><body><script>if (a<b) x();</script><!-- c -->"
         "<p hidden>weg</p>Text<svg><text>Bild</text></svg></body></html>",
         "Text", "Text", false, false, false},
        {"a \"<\" that starts no tag", "1 < 2 und < b>", "1 < 2 und < b>", "und", false, false, false},
        {"a quote inside an unquoted attribute, read as a browser reads it", "<b x\">fett</b> <i y='>'>schräg</i>",
         "fett schräg", "schräg", false, true, false},
        {"a superscript", "2<sup>8</sup> − 1", "28 − 1", "8", false, false, false, QTextCharFormat::AlignSuperScript},
        {"a subscript", "H<sub>2</sub>O", "H2O", "2O", false, false, false, QTextCharFormat::AlignSubScript},
        {"a style's vertical-align", "x<span style=\"Vertical-Align: sub\">i</span>", "xi", "i", false, false, false,
         QTextCharFormat::AlignSubScript},
        {"a raised bold word", "<b style=\"vertical-align:super\">hoch</b>", "hoch", "hoch", true, false, false,
         QTextCharFormat::AlignSuperScript},
        {"the baseline ends a raised text (as a word processor's clipboard has it)",
         "<sup>n<span style=\"vertical-align:baseline\">Basis</span></sup>", "nBasis", "Basis", false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Imported imported(c.html);
        EXPECT_EQ(imported.outcome, Outcome::Written);
        EXPECT_EQ(imported.text(), c.text);
        const QTextCharFormat look = imported.formatOf(c.word);
        EXPECT_EQ(look.fontWeight() >= QFont::Bold, c.bold);
        EXPECT_EQ(look.fontItalic(), c.italic);
        EXPECT_EQ(look.fontUnderline(), c.underline);
        EXPECT_EQ(look.verticalAlignment(), c.script);
    }
}

TEST(PastedHtml, KeepsHeadingsListsAndTables)
{
    const Imported heading("<h2>Titel</h2><p>Text</p>");
    EXPECT_EQ(heading.text(), "Titel\nText");
    EXPECT_EQ(heading.document.begin().blockFormat().headingLevel(), 2);
    EXPECT_EQ(heading.document.begin().next().blockFormat().headingLevel(), 0);

    const Imported list("<ol><li>eins<li>zwei<ul><li>drei</ul></ol>");
    EXPECT_EQ(list.text(), "eins\nzwei\ndrei");
    EXPECT_EQ(list.listDepth(), 2);
    EXPECT_EQ(list.document.begin().textList()->format().style(), QTextListFormat::ListDecimal);

    const Imported table("<table><caption>Wörter</caption><tr><th>de<td>en</tr><tr><td>Hund<td>dog</table>");
    EXPECT_EQ(platform::PastedHtml::tableDepth(table.document), 1);
    const QTextTable *grid = table.document.find(QStringLiteral("Hund")).currentTable();
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->rows(), 3);
    EXPECT_EQ(grid->columns(), 2);
    EXPECT_EQ(grid->cellAt(2, 0).firstCursorPosition().block().text(), "Hund");
}

// Whatever the nesting of the HTML, and however its bytes hide elements from a reader that guesses
// (a quote inside an unquoted attribute, a blank after "<", a quote in a name), Qt is given tables
// at most two deep counted from where the HTML goes, lists at most three deep, no row of more than
// sixteen cells, elements a few deep; the text is all there.
TEST(PastedHtml, WhatQtIsGivenStaysWithinItsBoundsWhateverTheNesting)
{
    const QString tables = QStringLiteral("<table><tr><td>");
    struct Case {
        const char *name;
        QString html;
        QString word;  // in the text
        int tablesAround = 0;
    };
    const Case cases[] = {
        {"3,000 nested tables", nested(tables, 3000, "Tief"), "Tief"},
        {"behind a blank after \"<\"", nested("< table>< tr>< td>", 3000, "Tief") + nested(tables, 3000, "Tiefer"),
         "Tiefer"},
        {"behind a quote in an unquoted attribute", "<b x\">" + nested(tables, 3000, "Tief"), "Tief"},
        {"behind a quote in a name", "<tab'e>" + nested(tables, 3000, "Tief"), "Tief"},
        {"behind a declaration with a quote", "<!x\">" + nested(tables, 3000, "Tief"), "Tief"},
        {"behind an end tag with a quoted value", "</b x=\">" + nested(tables, 3000, "\">Ende"), "Ende"},
        {"22 tables behind an open quote", "<p>Text <b a\">" + nested(tables, 22, "Wort\">"), "Text"},
        {"a table pasted into a table's cell", nested(tables, 3, "Innen"), "Innen", 2},
        {"80,000 bold elements in a title, a style and a script",
         "<title>" + nested("<b>", 80000, "</title>") + "<style>" + nested("<b>", 80000, "</style>") + "<script>" +
             nested("<b>", 80000, "</script>") + "Text",
         "Text"},
        {"60,000 processing instructions", nested("<?x>", 60000, "Text"), "Text"},
        {"nested wbr, input, option and \"< b>\"",
         nested("<wbr>", 20000, nested("<input>", 20000, nested("<option>", 20000, nested("< b>", 20000, "Text")))),
         "Text"},
        {"5,000 nested lists", nested("<ul><li>", 5000, "Punkt"), "Punkt"},
        {"5,000 nested spans and bold elements", nested("<span><b>", 5000, "fett"), "fett"},
        {"a row of 40 cells", "<table><tr>" + nested("<td>Zelle", 40, "<td>Ende"), "Ende"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Imported imported(c.html, c.tablesAround);
        ASSERT_EQ(imported.outcome, Outcome::Written);
        EXPECT_TRUE(imported.text().contains(c.word)) << imported.text().left(200).toStdString();
        EXPECT_LE(platform::PastedHtml::tableDepth(imported.document) + c.tablesAround, PastedHtml::kMaxTableDepth);
        EXPECT_LE(imported.listDepth(), PastedHtml::kMaxListDepth);
        EXPECT_LE(imported.elementDepth(), 2 * PastedHtml::kMaxTableDepth * 3 + PastedHtml::kMaxListDepth * 2 + 4);
        for (QTextFrame *frame : imported.document.rootFrame()->childFrames())
            if (const auto *table = qobject_cast<QTextTable *>(frame))
                EXPECT_LE(table->columns(), PastedHtml::kMaxColumns);
    }
    // The cells past the sixteenth go into the sixteenth.
    const Imported row("<table><tr>" + nested("<td>Zelle", 40, "<td>Ende"));
    EXPECT_EQ(row.text().count(QStringLiteral("Zelle")), 40);
}

// Pictures: those a data: URL carries, within bounds; every other one the placeholder's data: URL,
// so that no picture of what is written names a file, a device or an address.
TEST(PastedHtml, PicturesAreThoseTheHtmlCarriesOrThePlaceholder)
{
    const QString carried = png_data_url(png({30, 20}, qRgb(255, 0, 255)));
    const QString large = png_data_url(png_header({4096, 4096}, qRgb(255, 0, 255)));
    const QString placeholder = platform::SealedTextDocument::placeholderUrl();
    struct Case {
        const char *name;
        QString sources;  // the img elements' src, blank-separated
        QStringList written;
    };
    const Case cases[] = {
        {"a data: URL", carried, {carried}},
        {"a path, a file: URL, a device, an address",
         "/tmp/a.png file:///tmp/a.png /dev/zero https://example.org/a.png",
         {placeholder, placeholder, placeholder, placeholder}},
        {"a data: URL that is no picture", "data:text/plain,Hallo", {placeholder}},
        {"one picture five times, counted once",
         (large + u' ').repeated(5).trimmed(),
         {large, large, large, large, large}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString html;
        for (const QString &source : c.sources.split(u' '))
            html += QStringLiteral("<img src=\"%1\">").arg(source);
        const QString written = PastedHtml(html).html(LONGEST).content;
        QStringList sources;
        static const QRegularExpression src(QStringLiteral("<img src=\"([^\"]*)\">"));
        for (const QRegularExpressionMatch &match : src.globalMatch(written))
            sources << match.captured(1);
        EXPECT_EQ(sources, c.written);
    }
    // Four different pictures of 4,096 x 4,096 are all the pixels of one paste; a fifth is not decoded.
    QString five;
    for (int i = 0; i < 5; ++i)
        five += QStringLiteral("<img src=\"%1\">").arg(png_data_url(png_header({4096, 4096}, qRgb(0, 0, i))));
    EXPECT_EQ(PastedHtml(five).html(LONGEST).content.count(placeholder), 1);
}

// The text is written up to the longest asked for and counted past it, as Qt counts the imported
// text; more elements than are written give up the HTML, never the plain text.
TEST(PastedHtml, LengthAndElementsAreBoundedWhileWriting)
{
    const QString lines = QStringLiteral("<p>Zeile <b>fett</b></p>").repeated(3000);
    const PastedHtml pasted(lines);
    const PastedHtml::Rewritten whole = pasted.html(LONGEST);
    ASSERT_EQ(whole.outcome, Outcome::Written);
    const qsizetype length = QTextDocumentFragment::fromHtml(whole.content).toPlainText().size();
    EXPECT_EQ(whole.length, length);
    const PastedHtml::Rewritten cut = pasted.html(length - 1);
    EXPECT_EQ(cut.outcome, Outcome::TooLong);
    EXPECT_EQ(cut.length, length);
    EXPECT_TRUE(cut.content.isEmpty());
    EXPECT_EQ(pasted.text(length - 1).outcome, Outcome::TooLong);

    // Three elements a paragraph (p, b, i): one paragraph more than are written.
    const int paragraphs = int(PastedHtml::kMaxElements / 3) + 1;
    const PastedHtml many(QStringLiteral("<p>a <b>b</b> <i>c</i></p>").repeated(paragraphs));
    EXPECT_EQ(many.html(LONGEST).outcome, Outcome::TooManyElements);
    const PastedHtml::Rewritten text = many.text(LONGEST);
    EXPECT_EQ(text.outcome, Outcome::Written);
    EXPECT_EQ(text.content.count(u'\n'), paragraphs - 1);
}

// HTML longer than is parsed, or whose parse passes its time or memory, is not read at all: the
// parser's work grows faster than its input (with the nesting depth, with a tag's attributes) and
// its tree is many times the input.
TEST(PastedHtml, HtmlTheParserCannotReadWithinItsBoundsIsNotRead)
{
    struct Case {
        const char *name;
        QString html;
    };
    QString attributes = QStringLiteral("<b");
    for (int i = 0; i < 100000; ++i)
        attributes += QStringLiteral(" a%1").arg(i);
    const Case cases[] = {
        {"longer than is parsed", QString(platform::HtmlTree::kMaxBytes + 1, u'x')},
        {"100,000 nested elements", nested("<div>", 100000, "x")},
        {"a tag of 100,000 attributes", attributes + ">x"},
        {"a tree larger than is kept: 2 million line breaks", nested("<br>", 2000000, "")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const PastedHtml pasted(c.html);
        EXPECT_FALSE(pasted.isReadable());
        EXPECT_TRUE(pasted.html(LONGEST).content.isEmpty());
    }
}

// Whether HTML is read is the HTML's own matter, not that of what else the machine runs: a parse
// whose thread stands still for longer than the whole time a parse may take (as a thread does on a
// busy machine, or when a debugger or the system holds it) is read all the same.
TEST(PastedHtml, WhatElseTheMachineRunsDoesNotDecideWhetherHtmlIsRead)
{
    // A signal that holds the thread it reaches for longer than any parse may take.
    static constexpr std::chrono::milliseconds held = platform::HtmlTree::kParseBase + std::chrono::milliseconds(300);
    struct sigaction hold {};
    hold.sa_handler = [](int) {
        const timespec time{std::time_t(held.count() / 1000), long(held.count() % 1000 * 1000000)};
        nanosleep(&time, nullptr);
    };
    struct sigaction before {};
    ASSERT_EQ(sigaction(SIGUSR1, &hold, &before), 0);

    // Nesting the parser takes some tens of milliseconds of its thread's time on.
    const QByteArray html = nested("<ul><li>", 3000, "Punkt").toUtf8();
    std::atomic<bool> parsing = false;
    bool read = false;
    std::thread parser([&] {
        parsing = true;
        read = platform::HtmlTree(html).read();
    });
    while (!parsing)
        std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    pthread_kill(parser.native_handle(), SIGUSR1);
    parser.join();
    sigaction(SIGUSR1, &before, nullptr);
    EXPECT_TRUE(read);
}

TEST(PastedHtml, PlainTextIsTheTextOfTheSameReading)
{
    struct Case {
        const char *name;
        QString html;
        QString text;
    };
    const Case cases[] = {
        {"paragraphs and line breaks", "<p>eins</p>\n<p>zwei<br>drei</p>", "eins\nzwei\ndrei"},
        {"a table's rows, its cells side by side", "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>",
         "a b\nc"},
        {"list items", "<ul><li>a<li>b<ol><li>c</ol></ul>d", "a\nb\nc\nd"},
        {"entities, folded white space, no-break spaces as blanks", "<b>Fisch &amp;\n  Chips</b>&nbsp;&lt;3",
         "Fisch & Chips <3"},
        {"scripts, styles, titles, comments and pictures left out",
         "<title>T</title><style>p{}</style><script>if (a<b) x();</script><!-- c -->Text<img src=x>", "Text"},
        {"3,000 nested tables", nested("<table><tr><td>", 3000, "tief"), "tief"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const PastedHtml::Rewritten text = PastedHtml(c.html).text(LONGEST);
        EXPECT_EQ(text.content, c.text);
        EXPECT_EQ(text.length, c.text.size());
    }
}
