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
#include <random>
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

// Whether the written HTML closes every element in the order it opened them and holds each where
// Qt reads it as meant: text, line breaks and pictures in a paragraph, a cell or an item (inside
// bold, italic and the like or not); paragraphs in the body; rows in tables, cells in rows, items
// in lists; tables and lists in the body, a cell or an item.
::testing::AssertionResult nestsInOrder(const QString &html)
{
    static const QRegularExpression token(QStringLiteral("<(/?)([a-z0-9]+)[^>]*>|[^<]+"));
    static const QStringList inlines = {"b", "i", "u", "sup", "sub"};
    static const QStringList paragraphs = {"p", "h1", "h2", "h3", "h4", "h5", "h6"};
    static const QStringList holders = paragraphs + QStringList{"td", "th", "li"};
    QStringList open;
    for (const QRegularExpressionMatch &match : token.globalMatch(html)) {
        const QString name = match.captured(2);
        const QString parent = open.isEmpty() ? QStringLiteral("body") : open.last();
        QString block = QStringLiteral("body");  // the innermost element not inline
        for (auto element = open.crbegin(); element != open.crend(); ++element) {
            if (!inlines.contains(*element)) {
                block = *element;
                break;
            }
        }
        const auto fault = [&](const char *what) {
            return ::testing::AssertionFailure()
                   << what << " in <" << parent.toStdString() << ">: " << match.captured(0).left(40).toStdString()
                   << " of " << html.left(300).toStdString();
        };
        if (match.captured(1) == u"/") {
            if (open.isEmpty() || open.takeLast() != name)
                return fault("an element closed that is not the innermost open");
            continue;
        }
        bool placed = true;
        if (name.isEmpty() || name == u"br" || name == u"img" || inlines.contains(name))
            placed = holders.contains(block);
        else if (paragraphs.contains(name))
            placed = open.isEmpty();
        else if (name == u"table" || name == u"ul" || name == u"ol")
            placed = parent == u"body" || parent == u"td" || parent == u"th" || parent == u"li";
        else if (name == u"tr")
            placed = parent == u"table";
        else if (name == u"td" || name == u"th")
            placed = parent == u"tr";
        else if (name == u"li")
            placed = parent == u"ul" || parent == u"ol";
        else
            return fault("an element that is not written");
        if (!placed)
            return fault(name.isEmpty() ? "text" : "an element");
        if (!name.isEmpty() && name != u"br" && name != u"img")
            open << name;
    }
    if (!open.isEmpty())
        return ::testing::AssertionFailure() << "left open: " << open.join(u' ').toStdString();
    return ::testing::AssertionSuccess();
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

// Whatever blocks, tables and lists the HTML nests in what, the written HTML closes what it opens in
// order and holds its text where Qt reads it as a browser shows it, without a paragraph a browser
// does not show; Qt's text is never longer than counted.
TEST(PastedHtml, WhatIsWrittenNestsInOrderWhateverTheHtmlNests)
{
    struct Case {
        const char *name;
        QString html;
        QString text;  // as Qt imports it: a table's start and end are line ends in it
    };
    const Case cases[] = {
        {"a table in preformatted text", "<pre><table>\n<tr><td>x</td></tr>\n</table></pre>", "\nx\n"},
        {"a table in preformatted text, after its text", "<pre>a<table>\n<tr><td>x</td></tr>\n</table>b</pre>",
         "a\nx\n\nb"},
        {"a table in preformatted text in a cell",
         "<table><tr><td><pre>x<table>\n<tr><td>y</td></tr></table></pre></td></tr></table>", "\nx\ny\n\n"},
        {"a list in a list, after its item", "<ul><li>a</li><ol>b</ol></ul>c", "a\nb\nc"},
        {"a list in a list, after its item and text", "<ol><li>a</li><ul>b<li>c</ul></ol>", "a\nb\nc"},
        {"paragraphs in a list item", "<ul><li><p>a</p><p>b</p></li></ul>", "a\nb"},
        {"preformatted text in a list item", "<ul><li><pre>x  y</pre></li></ul>", "x  y"},
        {"a heading holding a list", "<h2>Titel<ul><li>a</ul>mehr</h2>", "Titel\na\nmehr"},
        {"a line break that ends a paragraph", "<p>a<br></p><p>b</p>", "a\nb"},
        {"a line break alone in a block", "<div>a</div><div><br></div><div>b</div>", "a\n\nb"},
        {"a paragraph after a table", "<table><tr><td>x</td></tr></table><p>y</p>", "\nx\n\ny"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Imported imported(c.html);
        EXPECT_TRUE(nestsInOrder(imported.source));
        EXPECT_EQ(imported.text(), c.text);
        EXPECT_GE(imported.length, imported.text().size());
    }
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
    EXPECT_EQ(text.content.count(QStringLiteral("\n\n")), paragraphs - 1);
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
        // Neither kind reads as written, empty: that would paste nothing without a word.
        EXPECT_EQ(pasted.html(LONGEST).outcome, Outcome::Unread);
        EXPECT_EQ(pasted.text(LONGEST).outcome, Outcome::Unread);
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

// The plain text reads as a browser's plain-text copy of the page: what the page shows as its
// paragraphs (a list or a table as a whole among them) are a blank line apart, as the source's
// paragraphs are; lines, items and rows are lines of their own.
TEST(PastedHtml, PlainTextReadsAsABrowsersCopyOfThePage)
{
    struct Case {
        const char *name;
        QString html;
        QString text;
    };
    const Case cases[] = {
        {"paragraphs a blank line apart, line breaks line ends", "<p>eins</p>\n<p>zwei<br>drei</p>",
         "eins\n\nzwei\ndrei"},
        {"other blocks on lines of their own, quotations and headings paragraphs",
         "<div>eins</div><div>zwei</div><blockquote>Zitat</blockquote><h3>Titel</h3>", "eins\nzwei\n\nZitat\n\nTitel"},
        {"preformatted text with its blanks and lines", "<p>Code:</p><pre>  a\n\tb\n</pre>", "Code:\n\n  a\n\tb"},
        {"a line break that ends a block makes no empty line", "<div>a<br></div><div>b<br><br></div><div>c</div>",
         "a\nb\n\nc"},
        {"empty lines a page writes between its paragraphs make no paragraph of their own",
         "<p>a</p><br><p>b</p><pre>c\n\n</pre><div>d<br><br></div><div><br></div><p>e</p>", "a\n\nb\n\nc\n\nd\n\ne"},
        {"a table's rows on lines, its cells a tab apart, an empty one too",
         "<table><tr><td>a</td><td></td><td> c </td></tr><tr><td>d</td></tr></table>", "a\t\tc\nd"},
        {"a cell's paragraphs keep its row on its line",
         "<table><tr><td><p>a</p></td><td><p>b</p><p>c</p></td><td>d</td></tr></table>", "a\tb\nc\td"},
        {"preformatted white space between a table's rows",
         "<pre><table>\n<tr><td>a</td>\n<td>b</td></tr>\n</table></pre>", "a\tb"},
        {"list items after their bullets and numbers, nested ones indented", "<ul><li>a<li>b<ol><li>c</ol></ul>d",
         "• a\n• b\n  1. c\n\nd"},
        {"numbers from the list's start and an item's value",
         "<ol start=\" 9\"><li>neun<li value=\"20.\">zwanzig<li>einundzwanzig</ol>",
         "9. neun\n20. zwanzig\n21. einundzwanzig"},
        {"an item's further lines under its text", "<ol><li><p>eins</p><p>weiter<br>und weiter</p></li></ol>",
         "1. eins\n   weiter\n   und weiter"},
        {"entities, folded white space, no-break spaces as blanks", "<b>Fisch &amp;\n  Chips</b>&nbsp;&lt;3",
         "Fisch & Chips <3"},
        {"scripts, styles, titles, comments and pictures left out",
         "<title>T</title><style>p{}</style><script>if (a<b) x();</script><!-- c -->Text<img src=x>", "Text"},
        {"3,000 nested tables", nested("<table><tr><td>", 3000, "tief"), "tief"},
        {"a page",
         "<html><head><title>Kurse</title></head><body><header><nav><a href=\"/\">Start</a></nav></header>"
         "<h1>Unsere Kurse</h1><p>Wir bieten <b>drei</b> Kurse an:</p>"
         "<ul><li>Deutsch<ul><li>A1</li><li>A2</li></ul></li><li>Englisch</li></ul>"
         "<h2>Preise</h2><table><thead><tr><th>Leistung</th><th>Preis</th></tr></thead>"
         "<tbody><tr><td>Kurs</td><td>40&nbsp;€</td></tr></tbody></table>"
         "<p>Stand: 2024<br>Änderungen vorbehalten.</p><footer><p>© Schule</p></footer></body></html>",
         "Start\n\nUnsere Kurse\n\nWir bieten drei Kurse an:\n\n• Deutsch\n  • A1\n  • A2\n• Englisch\n\n"
         "Preise\n\nLeistung\tPreis\nKurs\t40 €\n\nStand: 2024\nÄnderungen vorbehalten.\n\n© Schule"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const PastedHtml::Rewritten text = PastedHtml(c.html).text(LONGEST);
        EXPECT_EQ(text.content, c.text);
        EXPECT_EQ(text.length, c.text.size());
    }
}

// Nestings drawn from the blocks, tables, lists, looks and text of pages, thousands of them: the
// written HTML nests in order, Qt's text is never longer than counted, and the plain text is as
// long as counted.
TEST(PastedHtml, NestingsOfEveryKindAreWrittenInOrderAndCounted)
{
    const QStringList opens = {"<p>",  "<pre>", "<h2>", "<div>", "<blockquote>", "<ul>", "<ol>",  "<li>",   "<table>",
                               "<tr>", "<td>",  "<th>", "<dd>",  "<caption>",    "<b>",  "<sup>", "<span>", "<dl>"};
    const QStringList content = {"x", " ", "\n", "<br>", "y z", "\n\n", "<hr>"};
    std::mt19937 random(62);
    const auto draw = [&](qsizetype count) { return qsizetype(random() % quint32(count)); };
    for (int i = 0; i < 6000; ++i) {
        QString html;
        QStringList open;
        for (qsizetype step = 3 + draw(12); step > 0; --step) {
            const qsizetype kind = draw(10);
            if (kind < 5) {
                const QString &element = opens[draw(opens.size())];
                html += element;
                open << element.mid(1, element.size() - 2);
            } else if (kind < 8) {
                html += content[draw(content.size())];
            } else if (!open.isEmpty()) {
                html += QStringLiteral("</%1>").arg(open.takeLast());
            }
        }
        SCOPED_TRACE(html.toStdString());
        const Imported imported(html);
        ASSERT_TRUE(nestsInOrder(imported.source));
        ASSERT_GE(imported.length, imported.text().size());
        const PastedHtml::Rewritten text = PastedHtml(html).text(LONGEST);
        ASSERT_EQ(text.length, text.content.size());
    }
}
