// What leaves a sealed text (a copy, a cut, a drag) in every kind a text view offers: each kind is
// written from the text's own pictures, none read from the file a picture names or naming it; and
// each reads, in the program that takes it, like the text: its words, lines, list marks, table
// cells and pictures.

#include "platform/rich_text/sealed_mime_data.hpp"

#include "../../app/export/export_readers.hpp"
#include "pasted_data.hpp"
#include "pipe_guard.hpp"
#include "platform/rich_text/pasted_html.hpp"

#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextTable>
#include <functional>
#include <gtest/gtest.h>
#include <string_view>
#include <sys/stat.h>

using platform::SealedMimeData;
using platform::SealedTextDocument;

// A rich text document becomes mime data, and what comes out is checked from three sides. The
// first test builds a text around a named pipe and inspects the raw bytes of each format. The
// second pushes a table of sample texts through outside programs to PDF, then compares the words,
// lines and pictures found there with what the table expects. The last bounds the size of the
// Markdown. In each, the data is built from a copy of the document, and the expectations are
// stated about the original.
TEST(SealedMimeData, EveryKindIsWrittenFromTheTextsOwnPictures)
{
    QTemporaryDir folder;
    const QString pipe = folder.filePath(QStringLiteral("notes.txt"));
    // Fatal if it fails: without a pipe at this path, the count of opens at the end would prove
    // nothing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // The one picture whose bytes travel inside the text itself, so its URL can be looked for word
    // for word in the written kinds.
    const QString carried = png_data_url(png(QSize(30, 20), qRgb(255, 0, 255)));
    SealedTextDocument text;
    QTextCursor cursor(&text);
    cursor.insertText(QStringLiteral("Bild: "));
    cursor.insertImage(carried);
    // This picture has only a path for a name, and the path leads to the pipe. Reading it would
    // mean opening the pipe.
    cursor.insertImage(pipe);
    cursor.insertText(QStringLiteral(" Ende"));
    // Set up before the copy is made, so that both the copying and the writing of each kind happen
    // while the pipe is watched.
    PipeGuard watch({pipe}, std::chrono::seconds(0));
    const SealedMimeData data(SealedTextDocument::copyOf(text));
    // List equality checks the order too: plain text first, ODF last, and no further kind.
    EXPECT_EQ(data.formats(), QStringList({SealedMimeData::kPlainText, SealedMimeData::kHtml, SealedMimeData::kMarkdown,
                                           SealedMimeData::kOdf}));
    // Only the two ends of the text are compared, which leaves open what stands where the two
    // pictures are.
    EXPECT_TRUE(data.text().startsWith(QStringLiteral("Bild: "))) << data.text().toStdString();
    EXPECT_TRUE(data.text().endsWith(QStringLiteral(" Ende")));
    EXPECT_TRUE(data.html().contains(carried));
    // A data URL holds ASCII only, so its Latin-1 bytes are the same as those in the written
    // Markdown.
    EXPECT_TRUE(data.data(SealedMimeData::kMarkdown).contains(carried.toLatin1()));
    for (const QString &kind : data.formats())
        EXPECT_FALSE(data.data(kind).contains(QFile::encodeName(pipe))) << kind.toStdString() << " names the pipe";
    const QByteArray odf = data.data(SealedMimeData::kOdf);
    // An ODF file is a zip archive, and those begin with the letters PK.
    EXPECT_TRUE(odf.startsWith("PK"));
    // Two pictures, each named twice, give 4. The one named by the pipe counts as well: it must
    // still have an entry of its own, and leaving it out would give 2.
    EXPECT_EQ(odf.count("Pictures/"), 4) << "each picture in the archive's list and in its manifest";
    // Asked last, once every kind has been fetched, because a kind might be written only when its
    // data is requested.
    EXPECT_EQ(watch.opened(), 0) << "the named pipe was opened";
}

namespace {

using Reading = export_readers::PdfReading;

// Content as the preview holds it: pasted HTML, imported as the preview imports it, or typed.
struct Content {
    // Also the trace shown on failure and the stem of the files written for this content, so it
    // must be unique and fit for a file name.
    const char *name;
    // Used only where `typed` is empty.
    QString html = {};
    // Builds what the HTML cases do not, such as merged cells, straight through a cursor. When
    // set, it wins over `html`.
    std::function<void(QTextCursor &)> typed = {};
    // The plain text, whole.
    QString plain;
    // What every other kind shows: these lines, whole, in this order (regular expressions) …
    QStringList lines = {};
    // Compared for every content, so the default of 0 is itself a claim that no picture shows up.
    int pictures = 0;
    // … a table's rows, each of words side by side, left to right (a cell may stand lower than
    // the one before: HTML's cells are centred on the row) …
    QList<QStringList> rows = {};
    // … words each further right than the one before (a list's levels) …
    QStringList deeper = {};
    // … a word above or below another's middle, a word taller than another …
    QList<std::pair<QString, QString>> raised = {};
    // Pairs as in `raised`: the moved word first, then the word it is measured against.
    QList<std::pair<QString, QString>> lowered = {};
    // The taller word first. An empty first word skips the check.
    std::pair<QString, QString> taller = {};
    // … fonts whose names match these, and in the kinds that say which font a text is in (not the
    // Markdown's) these …
    QStringList fonts = {};
    // Compared for ODF and HTML only; `fonts` holds for all three.
    QStringList statedFonts = {};
    // … and words that stand apart from the mark before them (a list's bullet or number).
    QStringList apart = {};
};

// Accepts any one of six marks, since the kinds may draw a list level's bullet differently. The
// plain text is stricter: it is compared with "•" itself.
const QString kBullet = QStringLiteral("[•●◦○▪■]");

// Hands back a document on the heap, because a QTextDocument can be neither copied nor moved.
std::unique_ptr<SealedTextDocument> preview_holding(const Content &content)
{
    auto preview = std::make_unique<SealedTextDocument>();
    QTextCursor cursor(preview.get());
    if (content.typed) {
        content.typed(cursor);
    } else {
        const QString html = platform::PastedHtml(content.html).html(1 << 20).content;
        // The preview is passed as the resource provider, so whatever the HTML names during import
        // is asked of the sealed document.
        cursor.insertFragment(QTextDocumentFragment::fromHtml(html, preview.get()));
    }
    return preview;
}

// A content fills in only the expectations that apply to it; the empty lists left over make their
// loops in `expect_shows` run zero times. Plain text and picture count are the exceptions,
// compared for each content.
std::vector<Content> contents()
{
    // Stands twice in one content below, which must show 2 pictures although both have the same
    // source.
    const QString picture = png_data_url(png(QSize(40, 30), qRgb(0, 128, 255)));
    return {
        {.name = "paragraphs",
         .html = QStringLiteral("<p>Ein Absatz mit Text.</p><p>Noch ein Absatz.</p>"),
         .plain = QStringLiteral("Ein Absatz mit Text.\nNoch ein Absatz."),
         .lines = {QStringLiteral("Ein Absatz mit Text\\."), QStringLiteral("Noch ein Absatz\\.")}},
        {.name = "heading",
         .html = QStringLiteral("<h1>Große Überschrift</h1><p>Darunter der Text.</p>"),
         .plain = QStringLiteral("Große Überschrift\nDarunter der Text."),
         .lines = {QStringLiteral("Große Überschrift"), QStringLiteral("Darunter der Text\\.")},
         .taller = {QStringLiteral("Große"), QStringLiteral("Darunter")},
         // The heading in the text's family, as the preview shows it, not a reader's heading font.
         .statedFonts = {QStringLiteral("^DejaVuSans-Bold$")}},
        {.name = "looks",
         .html = QStringLiteral("<p>Ein <b>fettes</b>, <i>schräges</i> und <u>unterstrichenes</u> Wort.</p>"),
         .plain = QStringLiteral("Ein fettes, schräges und unterstrichenes Wort."),
         .lines = {QStringLiteral("Ein fettes, schräges und unterstrichenes Wort\\.")},
         .fonts = {QStringLiteral("Bold"), QStringLiteral("Oblique|Italic")}},
        {.name = "superscript",
         .typed =
             [](QTextCursor &cursor) {
                 QTextCharFormat raised;
                 raised.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
                 QTextCharFormat lowered;
                 lowered.setVerticalAlignment(QTextCharFormat::AlignSubScript);
                 cursor.insertText(QStringLiteral("Basis "));
                 cursor.insertText(QStringLiteral("hoch"), raised);
                 cursor.insertText(QStringLiteral(" und Boden "));
                 cursor.insertText(QStringLiteral("tief"), lowered);
                 // Given a plain format outright, because text inserted without one takes the
                 // format of the character before the cursor, here the subscript of "tief".
                 cursor.insertText(QStringLiteral(" Ende"), QTextCharFormat());
             },
         .plain = QStringLiteral("Basis hoch und Boden tief Ende"),
         .raised = {{QStringLiteral("hoch"), QStringLiteral("Basis")}},
         .lowered = {{QStringLiteral("tief"), QStringLiteral("Boden")}}},
        {.name = "lists",
         .html = QStringLiteral("<ul><li>eins</li><li>zwei<ul><li>drei<ol><li>vier</li><li>fünf</li></ol></li>"
                                "</ul></li><li>sechs</li></ul><p>Danach</p>"),
         .plain = QStringLiteral("• eins\n• zwei\n\t• drei\n\t\t1. vier\n\t\t2. fünf\n• sechs\nDanach"),
         .lines = {kBullet + QStringLiteral(" ?eins"), kBullet + QStringLiteral(" ?zwei"),
                   kBullet + QStringLiteral(" ?drei"), QStringLiteral("1\\. ?vier"), QStringLiteral("2\\. ?fünf"),
                   kBullet + QStringLiteral(" ?sechs"), QStringLiteral("Danach")},
         .deeper = {QStringLiteral("zwei"), QStringLiteral("drei"), QStringLiteral("vier")},
         .apart = {QStringLiteral("eins"), QStringLiteral("drei"), QStringLiteral("vier")}},
        {.name = "table-after-list",
         .html = QStringLiteral("<ol><li>erstens</li><li>zweitens</li></ol><table><tr><td>Name</td><td>Alter</td>"
                                "</tr><tr><td>Anna</td><td>zwölf</td></tr></table><p>Ende</p>"),
         .plain = QStringLiteral("1. erstens\n2. zweitens\nName\tAlter\nAnna\tzwölf\n\nEnde"),
         .lines = {QStringLiteral("1\\. ?erstens"), QStringLiteral("2\\. ?zweitens"), QStringLiteral("Ende")},
         .rows = {{QStringLiteral("Name"), QStringLiteral("Alter")},
                  {QStringLiteral("Anna"), QStringLiteral("zwölf")}}},
        {.name = "table-in-table",
         .html = QStringLiteral("<table><tr><td>links<table><tr><td>innen</td><td>daneben</td></tr></table></td>"
                                "<td>rechts</td></tr><tr><td>unten</td><td>zuletzt</td></tr></table>"),
         .plain = QStringLiteral("\nlinks innen daneben\trechts\nunten\tzuletzt\n"),
         .rows = {{QStringLiteral("links"), QStringLiteral("rechts")},
                  {QStringLiteral("innen"), QStringLiteral("daneben")},
                  {QStringLiteral("unten"), QStringLiteral("zuletzt")}}},
        {.name = "cell-paragraphs",
         .typed =
             [](QTextCursor &cursor) {
                 // Qt keeps a paragraph before and after a table. Both are empty here, hence the
                 // line break at each end of the expected plain text.
                 QTextTable *table = cursor.insertTable(2, 2);
                 QTextCursor cell = table->cellAt(0, 0).firstCursorPosition();
                 cell.insertText(QStringLiteral("oben"));
                 // A second paragraph inside the same cell. In plain text it must not break the
                 // row, so the two are joined by a space: "oben darunter".
                 cell.insertBlock();
                 cell.insertText(QStringLiteral("darunter"));
                 table->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("rechts"));
                 // Row 1, column 0, spanning 1 row and 2 columns. The plain text still keeps the
                 // tab of the column merged away: "breit" is followed by one.
                 table->mergeCells(1, 0, 1, 2);
                 table->cellAt(1, 0).firstCursorPosition().insertText(QStringLiteral("breit"));
             },
         .plain = QStringLiteral("\noben darunter\trechts\nbreit\t\n"),
         .rows = {{QStringLiteral("oben"), QStringLiteral("rechts")},
                  {QStringLiteral("darunter")},
                  {QStringLiteral("breit")}}},
        {.name = "same-picture-twice",
         .html = QStringLiteral("<p>Bild <img src=\"%1\"> und <img src=\"%1\"> Ende</p>").arg(picture),
         .plain = QStringLiteral("Bild  und  Ende"),
         .lines = {QStringLiteral("Bild und Ende")},
         .pictures = 2},
        {.name = "placeholder",
         .html = QStringLiteral("<p>Vorher <img src=\"file:///etc/hostname\"> nachher</p>"),
         .plain = QStringLiteral("Vorher  nachher"),
         .lines = {QStringLiteral("Vorher nachher")},
         .pictures = 1},
    };
}

// Compares one PDF's reading with what its content promises. All checks are non-fatal, so a single
// run lists everything that differs. `statesFonts` is false for a kind that cannot say which font
// its text is in.
void expect_shows(const Content &content, const Reading &reading, bool statesFonts)
{
    // Index from which the next line is searched; it enforces the order. If the first line is
    // found at 0, the second is looked for from 1 on. Other lines may stand in between.
    qsizetype at = 0;
    for (const QString &line : content.lines) {
        // Anchored so that the whole line must match: "Ende" is not satisfied by "Bild und Ende".
        const QRegularExpression whole(QRegularExpression::anchoredPattern(line));
        const qsizetype found = reading.lines.indexOf(whole, at);
        EXPECT_GE(found, 0) << "no line " << line.toStdString() << " after line " << at << " of\n"
                            << reading.lines.join(u'\n').toStdString();
        // A missing line leaves the position where it was, so the lines after it are still judged
        // on their own.
        at = found >= 0 ? found + 1 : at;
    }
    EXPECT_EQ(reading.pictures, content.pictures);
    // Looks a word up and reports it when absent, but still returns the null pointer. Each caller
    // must test it before reading a position.
    const auto word = [&](const QString &text) {
        const export_readers::Word *found = reading.word(text);
        EXPECT_TRUE(found) << "no word " << text.toStdString() << " in\n" << reading.lines.join(u'\n').toStdString();
        return found;
    };
    for (const QStringList &row : content.rows) {
        // Looks up each cell first, because the loop over neighbours does nothing for a row of one
        // word, such as "breit".
        for (const QString &cell : row)
            word(cell);
        for (qsizetype i = 1; i < row.size(); ++i) {
            const export_readers::Word *left = word(row[i - 1]);
            const export_readers::Word *right = word(row[i]);
            if (!left || !right)
                continue;
            // The vertical spans must overlap; tops and bottoms need not agree. Spans 100 to 112
            // and 106 to 118 pass, since 100 < 118 and 106 < 112. Spans 100 to 112 and 112 to 124
            // do not, as they merely touch.
            EXPECT_TRUE(left->top < right->bottom && right->top < left->bottom)
                << row[i - 1].toStdString() << " and " << row[i].toStdString() << " are not side by side";
            // Strict, and checked for each pair of neighbours, which orders the whole row from
            // left to right.
            EXPECT_LT(left->right, right->left) << row[i - 1].toStdString() << " and " << row[i].toStdString();
        }
    }
    // Each word is measured against the one before it, so "vier" must stand further in than
    // "drei", and "drei" further than "zwei".
    for (qsizetype i = 1; i < content.deeper.size(); ++i) {
        const export_readers::Word *outer = word(content.deeper[i - 1]);
        const export_readers::Word *inner = word(content.deeper[i]);
        // Smaller shifts do not count as a level: with the outer word at 50, the inner one must
        // start beyond 55.
        if (outer && inner)
            EXPECT_LT(outer->left + 5, inner->left) << content.deeper[i].toStdString() << " is not further in";
    }
    for (const auto &[text, base] : content.raised) {
        const export_readers::Word *moved = word(text);
        const export_readers::Word *still = word(base);
        // Positions grow downwards, so a raised word has the smaller middle. Against a middle of
        // 100 it must lie above 99; the mirrored check below asks for more than 101.
        if (moved && still)
            EXPECT_LT(moved->middle(), still->middle() - 1) << text.toStdString() << " is not raised";
    }
    for (const auto &[text, base] : content.lowered) {
        const export_readers::Word *moved = word(text);
        const export_readers::Word *still = word(base);
        if (moved && still)
            EXPECT_GT(moved->middle(), still->middle() + 1) << text.toStdString() << " is not lowered";
    }
    if (!content.taller.first.isEmpty()) {
        const export_readers::Word *tall = word(content.taller.first);
        const export_readers::Word *small = word(content.taller.second);
        // A fifth taller at least: beside a word of height 10, the other must exceed 12.
        if (tall && small)
            EXPECT_GT(tall->height(), small->height() * 1.2) << content.taller.first.toStdString() << " is no taller";
    }
    // The line patterns allow a mark with or without a space after it, so "•eins" would pass
    // there. Here the word must equal "eins" exactly, which fails if the mark is glued to it.
    for (const QString &text : content.apart) {
        EXPECT_TRUE(std::any_of(reading.words.begin(), reading.words.end(),
                                [&](const export_readers::Word &word) { return word.text == text; }))
            << text.toStdString() << " is not a word apart from its mark";
    }
    for (const QString &font : content.fonts + (statesFonts ? content.statedFonts : QStringList())) {
        // A pattern may match any part of a font's name, so "Bold" accepts every bold face. A
        // pattern that means the whole name has to carry its own anchors.
        EXPECT_TRUE(std::any_of(reading.fonts.begin(), reading.fonts.end(),
                                [&](const QString &name) { return name.contains(QRegularExpression(font)); }))
            << "no font " << font.toStdString() << " among " << reading.fonts.join(u' ').toStdString();
    }
}

}  // namespace

// Runs in three passes: write the files of all contents, convert them in two batches, then read
// the PDFs back. The passes are tied together only by position in the lists, so nothing may be
// skipped or reordered in between.
TEST(SealedMimeData, EveryKindReadsLikeThePreview)
{
    REQUIRE_READER(soffice, "soffice");
    REQUIRE_READER(cmark, "cmark-gfm");
    REQUIRE_READER(pdftotext, "pdftotext");
    REQUIRE_READER(pdfimages, "pdfimages");
    REQUIRE_READER(pdffonts, "pdffonts");
    // Holds sources and PDFs alike and deletes them when it goes out of scope, so it has to
    // outlive the last reading.
    const QTemporaryDir folder;
    // The file is closed when the lambda returns, which flushes it before another program opens
    // the path. A short write is reported, not only a failed open.
    const auto save = [&](const QString &name, const QByteArray &bytes) {
        QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        return path;
    };
    const std::vector<Content> table = contents();
    QStringList odf;
    // Two entries for each content: its HTML at 2 * i and its Markdown, turned into HTML, at 2 * i
    // + 1. The content at index 3 has 6 and 7 here, and 3 in `odf`.
    QStringList html;
    for (const Content &content : table) {
        SCOPED_TRACE(content.name);
        // The preview is a temporary and is gone after this statement, so all that is read from
        // `data` below must come from the copy.
        const SealedMimeData data(SealedTextDocument::copyOf(*preview_holding(content)));
        EXPECT_EQ(data.formats(), QStringList({SealedMimeData::kPlainText, SealedMimeData::kHtml,
                                               SealedMimeData::kMarkdown, SealedMimeData::kOdf}));
        EXPECT_EQ(data.text(), content.plain);
        const QString name = QString::fromLatin1(content.name);
        odf << save(name + QStringLiteral(".odt"), data.data(SealedMimeData::kOdf));
        html << save(name + QStringLiteral(".html"), data.data(SealedMimeData::kHtml));
        const QString markdown = save(name + QStringLiteral(".md"), data.data(SealedMimeData::kMarkdown));
        // Tables are an extension in cmark-gfm and must be switched on. `--unsafe` lets raw HTML
        // in the Markdown through, which is left out otherwise. The suffix keeps this file from
        // overwriting the content's own HTML.
        html << save(name + QStringLiteral("-markdown.html"),
                     export_readers::run(
                         *cmark, {QStringLiteral("-e"), QStringLiteral("table"), QStringLiteral("--unsafe"), markdown})
                         .toUtf8());
    }
    // HTML read as a word processor reads a text, not as a web page.
    const export_readers::LibreOffice office(*soffice);
    const QStringList odf_pdfs = office.convert(odf, QStringLiteral("pdf"), folder.filePath(QStringLiteral("odf")));
    // Goes to a folder of its own, as the ODF and the HTML of one content share a stem and their
    // PDFs would otherwise collide. Both filters are named outright, the one that loads the HTML
    // and the one that exports it.
    const QStringList html_pdfs =
        office.convert(html, QStringLiteral("pdf:writer_pdf_Export"), folder.filePath(QStringLiteral("html")),
                       QStringLiteral("HTML (StarWriter)"));
    const export_readers::Poppler poppler{*pdftotext, *pdfimages, *pdffonts};
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(table[i].name);
        // `value` gives an empty path when a conversion returned too few files, where indexing
        // would run past the end. The content then fails under its own name.
        for (const auto &[kind, pdf] :
             {std::pair{"ODF", odf_pdfs.value(qsizetype(i))}, std::pair{"HTML", html_pdfs.value(qsizetype(2 * i))},
              std::pair{"Markdown", html_pdfs.value(qsizetype(2 * i + 1))}}) {
            SCOPED_TRACE(kind);
            // Compared as a string view because `kind` is a plain C string, and comparing two of
            // those would compare addresses.
            expect_shows(table[i], poppler.read(pdf), kind != std::string_view("Markdown"));
        }
    }
}

TEST(SealedMimeData, TheMarkdownOfATableGrowsWithItsText)
{
    // Sixteen columns, each with one long cell: a writer that pads a column's cells to its widest
    // writes every row that wide.
    SealedTextDocument text;
    QTextTable *table = QTextCursor(&text).insertTable(200, 16);
    for (int row = 0; row < table->rows(); ++row) {
        for (int column = 0; column < table->columns(); ++column) {
            // Only rows 0 to 15 meet the diagonal, so 16 cells hold 2000 letters each, 32,000 in
            // all. The other 3184 hold six characters at most, such as "199.15".
            const QString cell = row == column ? QString(2000, u'x') : QStringLiteral("%1.%2").arg(row).arg(column);
            table->cellAt(row, column).firstCursorPosition().insertText(cell);
        }
    }
    const SealedMimeData data(SealedTextDocument::copyOf(text));
    const QByteArray markdown = data.data(SealedMimeData::kMarkdown);
    // The text, and a rule and a few signs around each cell.
    EXPECT_LT(markdown.size(), text.characterCount() + 4 * 16 * (table->rows() + 1));
}
