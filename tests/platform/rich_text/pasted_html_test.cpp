// HTML from another program, measured before Qt's import takes it: what Qt imports and lays out in
// a moment passes, what would take it seconds, minutes or the whole stack does not; and the plain
// text of any HTML, without Qt's import of its structure.

#include "platform/rich_text/pasted_html.hpp"

#include <gtest/gtest.h>

using platform::PastedHtml;

namespace {

QString nested(const QString &open, const QString &inner, int times)
{
    return open.repeated(times) + inner;
}

}  // namespace

TEST(PastedHtml, PassesWhatQtImportsInAMoment)
{
    const QString picture = QStringLiteral("<img src=\"data:image/png;base64,%1\">").arg(QString(1'500'000, u'A'));
    struct Case {
        const char *name;
        QString html;
        bool importable;
    };
    const Case cases[] = {
        {"a page of paragraphs", QStringLiteral("<p>Ein <b>Satz</b> mit <i>Wörtern</i>.</p>\n").repeated(2000), true},
        {"more paragraphs than a moment's work", QStringLiteral("<p>Ein <b>Satz</b>.</p>").repeated(20000), false},
        {"a picture of a megabyte and a half in a data: URL", picture, true},
        {"a page in 8 nested tables", nested("<table><tr><td>", QString(800, u'x'), 8), true},
        {"a page in 12 nested tables", nested("<table><tr><td>", QString(800, u'x'), 12), false},
        {"3,000 nested tables", nested("<table><tr><td>", "x", 3000), false},
        {"200 nested elements", nested("<span>", "x", 198), true},
        {"300 nested elements", nested("<span>", "x", 300), false},
        {"list items and paragraphs without end tags",
         QStringLiteral("<ul>") + QStringLiteral("<li>Punkt").repeated(500) +
             QStringLiteral("<p>eins<p>zwei").repeated(500),
         true},
        {"void and self-closed elements", QStringLiteral("a<br>b<img src=x><hr/><o:p/>").repeated(500), true},
        {"a \">\" inside a quoted value and a comment",
         QStringLiteral("<a title=\"1 > 0\">x</a><!-- <div> -->").repeated(500), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const PastedHtml::Measure measure = PastedHtml::measure(c.html);
        EXPECT_EQ(PastedHtml::importable(c.html), c.importable)
            << "weight " << measure.weight << ", depth " << measure.depth;
    }
}

TEST(PastedHtml, PlainTextIsTheTextWithoutItsMarkup)
{
    struct Case {
        const char *name;
        QString html;
        QString text;
    };
    const Case cases[] = {
        {"paragraphs and line breaks", "<p>eins</p>\n<p>zwei<br>drei</p>", "eins\nzwei\ndrei"},
        {"a table's cells", "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>", "a b\nc"},
        {"entities and folded white space", "<b>Fisch &amp;\n  Chips</b>&nbsp;&lt;3", "Fisch & Chips <3"},
        {"scripts, styles, titles and comments",
         "<title>T</title><style>p{}</style><script>if (a<b) x();</script><!-- c -->Text", "Text"},
        {"a \"<\" that starts no tag", "1 < 2", "1 < 2"},
        {"3,000 nested tables", nested("<table><tr><td>", "tief", 3000), "tief"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PastedHtml::plainText(c.html), c.text);
    }
}
