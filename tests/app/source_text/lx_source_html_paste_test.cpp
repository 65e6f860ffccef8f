// HTML alone on the clipboard comes into the source as a browser's plain-text copy of the page
// reads, so the paragraph scrambler, which parts the source at its blank lines, finds the page's
// blocks: its paragraphs and headings, each list and each table as a whole. HTML with a plain text
// beside it brings the other program's text.

#include "editor_fixture.hpp"
#include "pasted_data.hpp"
#include "platform/foundation/random_source.hpp"
#include "text_processor/lx_paragraph_scrambler.hpp"

#include <QApplication>
#include <QClipboard>
#include <QMap>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The paragraphs the scrambler finds in `text`, in the text's order: its key holds each behind a
// field with the paragraph's number in the text.
QStringList scrambled_paragraphs(const QString &text)
{
    platform::RandomSource random(62);
    LXParagraphScrambler scrambler(LXTextProcessor::PLAIN_TEXT_MODE, {}, &random);
    scrambler.scramble(text);
    QMap<int, QString> paragraphs;
    for (const QString &entry : scrambler.key_text().split(QStringLiteral("\n\n"), Qt::SkipEmptyParts)) {
        const qsizetype field_end = entry.indexOf(u'\n');
        paragraphs.insert(entry.left(field_end).section(u' ', -1).toInt(), entry.mid(field_end + 1));
    }
    return paragraphs.values();
}

QString pasted(QMimeData *data)
{
    Editor editor(QString{});
    QApplication::clipboard()->setMimeData(data);
    QTest::keyClick(editor.view(), Qt::Key_V, Qt::ControlModifier);
    editor.settle();
    return editor.text();
}

}  // namespace

TEST(SourceHtmlPaste, TheScramblersParagraphsAreThePagesBlocks)
{
    struct Case {
        const char *name;
        QString html;
        QStringList blocks;
    };
    const Case cases[] = {
        {"headings and paragraphs",
         "<h1>Unser Angebot</h1><p>Wir bieten <b>viel</b>.</p><h2>Preise</h2><p>Sie sind\nklein.</p>",
         {"Unser Angebot", "Wir bieten viel.", "Preise", "Sie sind klein."}},
        {"empty lines between paragraphs (as an office suite on the web writes them)",
         "<p>Eins</p><br><p>Zwei</p><div><br></div><p>Drei</p>",
         {"Eins", "Zwei", "Drei"}},
        {"a list as a whole, its items on lines of their own",
         "<p>Bitte mitbringen:</p><ul><li>Hefte<ul><li>liniert</li><li>kariert</li></ul></li><li>Stifte</li></ul>"
         "<ol start=\"3\"><li>drei</li><li>vier</li></ol><p>Danke!</p>",
         {"Bitte mitbringen:", "• Hefte\n  • liniert\n  • kariert\n• Stifte", "3. drei\n4. vier", "Danke!"}},
        {"a table as a whole, its cells apart",
         "<p>Die Preise:</p><table><tr><th>Leistung</th><th>Preis</th></tr><tr><td><p>Kurs</p></td>"
         "<td>40 €</td></tr></table><p>Stand 2024</p>",
         {"Die Preise:", "Leistung\tPreis\nKurs\t40 €", "Stand 2024"}},
        {"preformatted text, a quotation and lines",
         "<pre>a  b\nc</pre><blockquote><p>Zitat</p></blockquote><div>Zeile</div><div>Zeile<br></div>",
         {"a  b\nc", "Zitat", "Zeile\nZeile"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(scrambled_paragraphs(pasted(with_html(c.html))), c.blocks);
    }
    // The other program's plain text, where it offers one, is taken as it is.
    EXPECT_EQ(pasted(with_html(cases[0].html, QStringLiteral("Angebot\nPreise"))), QStringLiteral("Angebot\nPreise"));
}
