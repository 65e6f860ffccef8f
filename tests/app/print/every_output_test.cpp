// What the preview shows is what leaves it: a web page's kinds of content pasted into the preview
// (paragraph, heading, bold/italic/underline, superscript and subscript, lists three deep, a table
// after a list, the same picture twice, a picture not carried), then every output the preview has:
// the PDF that printing writes, the RTF file, and each kind a copy offers another program. Each
// output is read back by a program that reads it (LibreOffice for the RTF, the office text format
// and the HTML; cmark-gfm, then LibreOffice, for the Markdown; poppler for every PDF) and must hold
// the preview's text, its pictures, its list marks and its table cells.

#include "../export/export_readers.hpp"
#include "../window/window_test_support.hpp"
#include "export/lx_print_info.hpp"
#include "pasted_data.hpp"
#include "platform/app/action_dispatch.hpp"
#include "platform/app/document_interaction.hpp"
#include "platform/rich_text/sealed_text_document.hpp"
#include "preview/lx_preview_textview.hpp"
#include "preview/lx_preview_textview_controller.hpp"
#include "print/lx_export_responder.hpp"
#include "screenshot_folder.hpp"
#include "window/lx_kestro_window_controller.hpp"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>

using namespace window_test;
using export_readers::run;

namespace {

// The web page a teacher copies: every kind of content the preview takes in.
QString pasted_page()
{
    // One string fills both image places, because arg replaces every %1 in the page. The two
    // pictures are therefore the same down to the byte. The third image names a path that leads to
    // no picture, which gives the preview something it cannot carry.
    const QString picture = png_data_url(png(QSize(40, 30), qRgb(255, 0, 255)));
    return QStringLiteral(
               "<h2>Der Zahnarzt</h2>"
               "<p>Ein Absatz mit Text.</p>"
               "<p><b>fett</b> <i>schr\u00e4g</i> <u>unterstrichen</u></p>"
               "<p>Es sind 2<sup>8</sup> \u2212 1 Werte und H<sub>2</sub>O.</p>"
               "<ul><li>Eins<ul><li>Zwei<ol><li>Drei</li></ol></li></ul></li></ul>"
               "<table><tr><th>Leistung</th><th>Preis</th></tr><tr><td>Rasen</td><td>zwanzig</td></tr></table>"
               "<p>Bild <img src=\"%1\"> und <img src=\"%1\"> und <img src=\"/nirgends/bild.png\"> Ende</p>")
        .arg(picture);
}

using Word = export_readers::Word;

// What a reader shows of one output.
struct Reading {
    // Names the page images and any saved screenshots as well as the failure messages, so it must
    // differ from one reading to the next.
    QString name;
    std::vector<Word> words;      // a PDF's; none for plain text
    // Keyed by page number as in Word::page. At 72 dpi one pixel is one PDF point, so inked can
    // use word positions as pixel positions without scaling.
    std::map<int, QImage> pages;  // a PDF's pages at 72 dpi
    int pictures = 0;             // drawn in a PDF
    QStringList lines;            // the text's lines
    // The checks must ask this before they look for words, since a plain reading has lines only
    // and every word_of on it gives null.
    bool plain = false;           // text alone: no pictures, no positions
    bool rules = true;            // tables have rules (a Markdown table has none)
};

// Gathers one PDF's words, lines and picture count through poppler, then draws its pages as images
// so that marks and rules, which are not words, can be looked for as ink. The readers are
// dereferenced without a test, so the caller must have made sure that all four exist.
Reading read_pdf(const QString &name, const QString &pdf, const QString &folder)
{
    const export_readers::Poppler poppler{*export_readers::reader(QStringLiteral("pdftotext")),
                                          *export_readers::reader(QStringLiteral("pdfimages")),
                                          *export_readers::reader(QStringLiteral("pdffonts"))};
    const export_readers::PdfReading read = poppler.read(pdf);
    Reading reading;
    reading.name = name;
    reading.words = {read.words.begin(), read.words.end()};
    reading.pictures = read.pictures;
    reading.lines = read.lines;
    // The outputs share one folder, so the name in the prefix keeps the file pattern below from
    // picking up pages of another output.
    const QString prefix = QDir(folder).filePath(name + QStringLiteral("-page"));
    run(*export_readers::reader(QStringLiteral("pdftoppm")),
        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("72"), pdf, prefix});
    for (const QString &file : QDir(folder).entryList({name + QStringLiteral("-page*.png")}, QDir::Files, QDir::Name)) {
        // pdftoppm ends each file name with the page number, padded with zeros in longer
        // documents. Both "printed-page-1.png" and "printed-page-01.png" give page 1.
        static const QRegularExpression number(QStringLiteral("-(\\d+)\\.png$"));
        reading.pages[number.match(file).captured(1).toInt()] = QImage(QDir(folder).filePath(file));
    }
    // The page images otherwise vanish with the test's temporary folder. They are copied out only
    // when a screenshot folder is set.
    if (const QString shots = screenshotFolder(); !shots.isEmpty()) {
        for (const auto &[page, picture] : reading.pages)
            picture.save(QDir(shots).filePath(QStringLiteral("every-output-%1-%2.png").arg(name).arg(page)));
    }
    return reading;
}

// The first word that is `text`.
const Word *word_of(const Reading &reading, const QString &text)
{
    // The whole word must match, punctuation included: "Text" does not find "Text.". The pointer
    // returned points into reading.words and holds only while that vector is unchanged.
    const auto found = std::find_if(reading.words.begin(), reading.words.end(),
                                    [&text](const Word &word) { return word.text == text; });
    return found == reading.words.end() ? nullptr : &*found;
}

bool on_one_line(const Word &a, const Word &b)
{
    // The middles must lie closer than half the smaller height. For words 12 and 8 points high the
    // limit is 4, so a small raised character can still count as on the line while the line below
    // does not.
    return a.page == b.page && std::abs(a.middle() - b.middle()) < std::min(a.height(), b.height()) / 2;
}

// Whether anything is drawn on the page within the rectangle (a mark, a rule).
bool inked(const Reading &reading, int page, const QRectF &area)
{
    const auto found = reading.pages.find(page);
    // A page that was not drawn counts as empty, so a failed rendering shows up as a missing mark
    // or rule and does not pass.
    if (found == reading.pages.end())
        return false;
    const QImage &image = found->second;
    // The rectangle is widened to whole pixels, then cut to the page so that no pixel outside the
    // image is read. If nothing is left, the loops do not run and the answer is false.
    const QRect pixels = area.toAlignedRect().intersected(image.rect());
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            // Gray runs from 0 for black to 255 for white. Below 160 only fairly dark strokes
            // count, so a pale cell shade of 220 is not taken for a rule.
            if (qGray(image.pixel(x, y)) < 160)
                return true;
        }
    }
    return false;
}

// The text comes by value, so removing its blanks leaves the caller's string as it was.
QString without_blanks(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

// Blanks are dropped on both sides because readers space words differently, above all around
// raised or styled text: "2 8" and "28" are the same here. The text must still stand within one
// line; a wrapped sentence is not found.
bool holds_line(const Reading &reading, const QString &text)
{
    for (const QString &line : reading.lines) {
        if (without_blanks(line).contains(without_blanks(text)))
            return true;
    }
    return false;
}

// The line of a text that holds `word`.
std::optional<QString> text_line_with(const Reading &reading, const QString &word)
{
    // Unlike holds_line this keeps the blanks and returns the line untouched, since the list and
    // table checks need its tabs and the gap after a mark. The first line that holds the word
    // wins.
    for (const QString &line : reading.lines) {
        if (line.contains(word))
            return line;
    }
    return std::nullopt;
}

// Each check says what is missing, or nothing when the output holds it.
using Check = std::function<QString(const Reading &)>;

// The text is captured by value, here and in the checks below, because the checks sit in a static
// table and run long after the arguments are gone.
Check text_check(const QString &text)
{
    return [text](const Reading &reading) {
        return holds_line(reading, text) ? QString() : QStringLiteral("no line holds \"%1\"").arg(text);
    };
}

// `word` begins a line of its own, not the line of `other` (a paste's paragraphs stay paragraphs).
Check own_line_check(const QString &word, const QString &other)
{
    return [=](const Reading &reading) -> QString {
        if (reading.plain) {
            const std::optional<QString> line = text_line_with(reading, word);
            return line && !line->contains(other) ? QString()
                                                  : QStringLiteral("\"%1\" is on the line of \"%2\"").arg(word, other);
        }
        // The word is looked up whole, so the caller must give a single word as the reader splits
        // it: "Zahnarzt", not "Der Zahnarzt".
        const Word *shown = word_of(reading, word);
        if (!shown)
            return QStringLiteral("no \"%1\"").arg(word);
        // Every piece of the other text is tried, not just the first, as it may occur on several
        // lines. It need only be contained in a word, so attached punctuation does no harm.
        for (const Word &piece : reading.words) {
            if (piece.text.contains(other) && on_one_line(piece, *shown))
                return QStringLiteral("\"%1\" is on the line of \"%2\"").arg(word, other);
        }
        return QString();
    };
}

// `shifted` stands right after `base`, raised (superscript) or lowered (subscript).
Check shifted_check(const QString &base, const QString &shifted, bool up)
{
    // Plain text cannot show a shift, so there it is enough that the two stand together, as in
    // "28" or "H2".
    return [=](const Reading &reading) {
        if (reading.plain)
            return holds_line(reading, base + shifted) ? QString() : QStringLiteral("no \"%1\"").arg(base + shifted);
        // Every word equal to the base is tried, because a short one such as "2" can occur more
        // than once, and only one of them has the shifted text after it.
        for (const Word &low : reading.words) {
            if (low.text != base)
                continue;
            for (const Word &high : reading.words) {
                // The shifted text must start from 1 point before to 3 points after the base's
                // right edge: for a base ending at 100, from 99 to 103. It may be the start of a
                // longer word such as "2O.", and its middle may be at most one base height away,
                // which keeps other lines out.
                if (high.page != low.page || !high.text.startsWith(shifted) || high.left < low.right - 1 ||
                    high.left > low.right + 3 || std::abs(high.middle() - low.middle()) > low.height())
                    continue;
                // Positions grow downwards, so a smaller middle is higher. With the base's middle
                // at 100, a word at 97 is raised, while one at 99.7 is within the half point of
                // tolerance and counts as neither.
                const bool higher = high.middle() < low.middle() - 0.5;
                const bool lower = high.middle() > low.middle() + 0.5;
                if (up ? higher : lower)
                    return QString();
                // The first neighbour found decides; a wrong shift is reported at once and no
                // later pair is tried.
                return QStringLiteral("\"%1\" after \"%2\" is not %3").arg(shifted, base, up ? "raised" : "lowered");
            }
        }
        return QStringLiteral("no \"%1\" right after a word \"%2\"").arg(shifted, base);
    };
}

// A list's items, one a line, each with its mark before it (`number` for an item of a numbered
// list; for a bullet, whatever is drawn there) and each further in than the one before.
Check list_check(const std::vector<std::pair<QString, QString>> &items)
{
    return [items](const Reading &reading) -> QString {
        // Local to each call, so one check can be run on one reading after another without
        // carrying an item over.
        const Word *before = nullptr;
        for (const auto &[item, number] : items) {
            if (reading.plain) {
                // A line must be a mark, blanks and a single word, with nothing after it. "    1.
                // Drei" gives the mark "1." and the item "Drei". The depth of the indent is not
                // compared in plain text.
                static const QRegularExpression marked(QStringLiteral("^\\s*(\\S+)\\s+(\\S+)$"));
                const QRegularExpressionMatch match = marked.match(text_line_with(reading, item).value_or(QString()));
                // A missing line became an empty string above and fails the match. That test must
                // come first, since only a match guarantees a first character to look at. A mark
                // that begins with a letter is refused, as it would be ordinary text before the
                // item.
                if (!match.hasMatch() || match.captured(2) != item || match.captured(1).at(0).isLetter())
                    return QStringLiteral("no line of a mark and \"%1\"").arg(item);
                if (!number.isEmpty() && match.captured(1) != number)
                    return QStringLiteral("\"%1\" has the mark \"%2\"").arg(item, match.captured(1));
                continue;
            }
            const Word *word = word_of(reading, item);
            if (!word)
                return QStringLiteral("no item \"%1\"").arg(item);
            if (before && on_one_line(*before, *word))
                return QStringLiteral("\"%1\" is on the line of \"%2\"").arg(item, before->text);
            // Depth is judged by the left edge alone, so the items must be listed from the
            // outermost to the innermost.
            if (before && word->left <= before->left)
                return QStringLiteral("\"%1\" is not further in than \"%2\"").arg(item, before->text);
            // A number is compared as text. A bullet is only looked for as ink, because its
            // character differs between readers and may not come out as a word.
            if (!number.isEmpty()) {
                // The number must be a word of its own on the item's line. For an item starting at
                // 120 it must start after 80 and end by 121, so the same number elsewhere on the
                // page does not count.
                const auto mark = std::find_if(reading.words.begin(), reading.words.end(), [&](const Word &p) {
                    return p.text == number && on_one_line(p, *word) && p.right <= word->left + 1 &&
                           p.left > word->left - 40;
                });
                if (mark == reading.words.end())
                    return QStringLiteral("no \"%1\" before \"%2\"").arg(number, item);
            } else if (!inked(reading, word->page, QRectF(word->left - 30, word->top, 28, word->height()))) {
                // The strip searched runs from 30 to 2 points left of the item: from 90 to 118 for
                // an item at 120. The gap of 2 keeps the item's own first letter from passing as
                // its mark.
                return QStringLiteral("no mark before \"%1\"").arg(item);
            }
            before = word;
        }
        return QString();
    };
}

// Each row's cells side by side in order, and a rule between neighbours where the reader draws tables with rules.
Check table_check(const std::vector<QStringList> &rows)
{
    return [rows](const Reading &reading) -> QString {
        for (const QStringList &row : rows) {
            if (reading.plain) {
                // The whole line must split into exactly the row's cells, so an extra cell or a
                // space in place of the tab fails. Only blanks around the line are forgiven.
                if (text_line_with(reading, row.first()).value_or(QString()).trimmed().split(u'\t') != row)
                    return QStringLiteral("no line \"%1\" with a tab between the cells").arg(row.join(u'|'));
                continue;
            }
            // Starts afresh with each row, so cells are compared with neighbours in their own row
            // and never with the row above.
            const Word *before = nullptr;
            for (const QString &cell : row) {
                const Word *word = word_of(reading, cell);
                if (!word)
                    return QStringLiteral("no cell \"%1\"").arg(cell);
                if (before) {
                    if (!on_one_line(*before, *word) || word->left <= before->right)
                        return QStringLiteral("\"%1\" is not beside \"%2\"").arg(cell, before->text);
                    // The gap is drawn in by 1 point on each side to leave out the edges of the
                    // letters. Between a cell ending at 100 and one starting at 150, ink is sought
                    // from 101 to 149.
                    const QRectF between(before->right + 1, word->top, word->left - before->right - 2, word->height());
                    if (reading.rules && !inked(reading, word->page, between))
                        return QStringLiteral("no rule between \"%1\" and \"%2\"").arg(before->text, cell);
                }
                before = word;
            }
        }
        return QString();
    };
}

// The pasted picture twice and the placeholder of the one not carried: three pictures drawn.
Check pictures_check()
{
    return [](const Reading &reading) -> QString {
        if (reading.plain || reading.pictures == 3)
            return QString();
        return QStringLiteral("%1 pictures, not 3").arg(reading.pictures);
    };
}

// The name appears in the failure message beside the reading's name. The check must keep no state,
// since the same one runs on every output.
struct ContentKind {
    const char *name;
    Check check;
};

const std::vector<ContentKind> &content_kinds()
{
    // These texts must agree with pasted_page and with the sheet the test opens; a change in one
    // place needs the same change here. Words given to the position checks have to be unique
    // enough that their first occurrence is the one meant.
    static const std::vector<ContentKind> kinds = {
        {"the sheet", text_check(QStringLiteral("Die Stra\u00dfe ist"))},
        {"a heading", text_check(QStringLiteral("Der Zahnarzt"))},
        {"a heading pasted behind the sheet's last line",
         own_line_check(QStringLiteral("Zahnarzt"), QStringLiteral("gr\u00fcn."))},
        {"a paragraph", text_check(QStringLiteral("Ein Absatz mit Text."))},
        {"bold, italic, underline", text_check(QStringLiteral("fett schr\u00e4g unterstrichen"))},
        {"superscript", shifted_check(QStringLiteral("2"), QStringLiteral("8"), true)},
        {"subscript", shifted_check(QStringLiteral("H"), QStringLiteral("2"), false)},
        {"lists three deep", list_check({{QStringLiteral("Eins"), {}},
                                         {QStringLiteral("Zwei"), {}},
                                         {QStringLiteral("Drei"), QStringLiteral("1.")}})},
        {"a table after a list", table_check({{QStringLiteral("Leistung"), QStringLiteral("Preis")},
                                              {QStringLiteral("Rasen"), QStringLiteral("zwanzig")}})},
        {"the same picture twice, and a placeholder", pictures_check()},
    };
    return kinds;
}

// The panels: no dialog waits for an answer.
class QuietPanels : public platform::Panels {
public:
    // Each question is answered at once with nothing chosen, cancel or no, so that the test cannot
    // hang on a modal dialog.
    QStringList chooseDocumentsToOpen(QWidget *) override { return {}; }
    QString chooseSaveLocation(QWidget *, const QString &, const QString &) override { return {}; }
    SaveChoice askToSaveChanges(QWidget *, const QString &) override { return SaveChoice::Cancel; }
    bool confirmRevert(QWidget *, const QString &) override { return false; }
    // Errors and notices land in one list, which the test requires to be empty at the end. Only
    // the headline is kept, not the detail.
    void showError(QWidget *, const QString &what, const QString &) override { errors << what; }
    void showNotice(QWidget *, const QString &what, const QString &) override { errors << what; }
    void showAbout(QWidget *) override {}
    QStringList errors;
};

void write_file(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A failed assertion leaves only this function; the test itself goes on with the file missing.
    // On success the file is flushed and closed when it goes out of scope, so another program can
    // read it right after the call.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}  // namespace

TEST(EveryOutput, HoldsWhatThePreviewShows)
{
    // Each reader is required before any work starts, also those not used by name below, because
    // read_pdf looks them up again and relies on finding them.
    REQUIRE_READER(soffice, "soffice");
    REQUIRE_READER(cmark, "cmark-gfm");
    REQUIRE_READER(pdftotext, "pdftotext");
    REQUIRE_READER(pdfimages, "pdfimages");
    REQUIRE_READER(pdftoppm, "pdftoppm");
    REQUIRE_READER(pdffonts, "pdffonts");
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto path = [&folder](const QString &name) { return folder.filePath(name); };

    DelegateScope delegate_scope;
    MainMenuScope menu_scope;
    QuietPanels panels;
    // Only a pointer is handed over, so the panels must outlive their installation. The document
    // lives in the inner block and is gone before the former panels return, so anything it asks
    // while closing still gets a quiet answer.
    platform::Panels *former_panels = platform::Panels::install(&panels);
    {
        WindowedDocument made(QStringLiteral("Die Stra\u00dfe ist _sch\u00f6n_ und gr\u00fcn."),
                              &delegate_scope.delegate);
        made.controller->change_view_mode(LXViewMode::Preview);
        LXPreviewTextview *view = made.controller->preview_text_controller()->view();
        // A window becomes active only some time after the request, and a widget in an inactive
        // window does not really hold the focus. Hence the wait before setFocus.
        view->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view->window()));
        view->setFocus();
        view->moveCursor(QTextCursor::End);
        // The clipboard takes ownership of the data, so nothing is deleted here.
        QApplication::clipboard()->setMimeData(with_html(pasted_page()));
        // As the Edit menu's items send them.
        platform::sendActionAlongChain(QStringLiteral("paste:"), nullptr, view);
        // Without the table in the preview every later check would fail for the same reason, so
        // the test stops here and shows what did arrive.
        ASSERT_TRUE(view->document()->toPlainText().contains(QStringLiteral("Leistung")))
            << "the paste came in: " << view->document()->toPlainText().toStdString();

        LXExportResponder *responder = LXExportResponder::of(made.document.get());
        QString error;
        ASSERT_TRUE(responder->print_pdf(path(QStringLiteral("printed.pdf")), &error)) << error.toStdString();
        ASSERT_TRUE(responder->write_rtf(path(QStringLiteral("exported.rtf")), &error)) << error.toStdString();

        // Selecting everything brings the sheet's own sentence into the copy along with the paste.
        // The copy then replaces the pasted page on the clipboard, so what is read below is the
        // preview's own output.
        platform::sendActionAlongChain(QStringLiteral("selectAll:"), nullptr, view);
        platform::sendActionAlongChain(QStringLiteral("copy:"), nullptr, view);
        // The data still belongs to the clipboard and is good only until its contents change, so
        // every kind is written to a file straight away.
        const QMimeData *copied = QApplication::clipboard()->mimeData();
        ASSERT_TRUE(copied);
        // A missing kind is reported without ending the test, so one run names all that are
        // missing. Its file is then empty and fails the content checks too.
        const QStringList kinds = copied->formats();
        for (const char *kind : {"text/plain", "text/html", "text/markdown", "application/vnd.oasis.opendocument.text"})
            EXPECT_TRUE(kinds.contains(QString::fromLatin1(kind))) << "the copy offers no " << kind;
        write_file(path(QStringLiteral("copied.txt")), copied->data(QStringLiteral("text/plain")));
        write_file(path(QStringLiteral("copied-html.html")), copied->data(QStringLiteral("text/html")));
        write_file(path(QStringLiteral("copied-markdown.md")), copied->data(QStringLiteral("text/markdown")));
        write_file(path(QStringLiteral("copied-office.odt")),
                   copied->data(QStringLiteral("application/vnd.oasis.opendocument.text")));
        EXPECT_TRUE(panels.errors.isEmpty()) << panels.errors.join(u'\n').toStdString();
    }
    platform::Panels::install(former_panels);

    // The Markdown as a reader of it shows it: its HTML.
    write_file(path(QStringLiteral("copied-markdown.html")),
               run(*cmark, {QStringLiteral("-e"), QStringLiteral("table"), QStringLiteral("--unsafe"),
                            path(QStringLiteral("copied-markdown.md"))})
                   .toUtf8());
    // LibreOffice names each result after its source with the ending .pdf, and the readings below
    // find them by that name. Sources converted into this folder therefore need different base
    // names, whatever their endings.
    const export_readers::LibreOffice office(*soffice);
    const QString pdfs = path(QStringLiteral("pdf"));
    QDir().mkpath(pdfs);
    office.convert({path(QStringLiteral("exported.rtf")), path(QStringLiteral("copied-office.odt"))},
                   QStringLiteral("pdf"), pdfs);
    // HTML read as an office suite reads HTML pasted into a text, not as a web page.
    office.convert({path(QStringLiteral("copied-html.html")), path(QStringLiteral("copied-markdown.html"))},
                   QStringLiteral("pdf:writer_pdf_Export"), pdfs, QStringLiteral("HTML (StarWriter)"));

    std::vector<Reading> readings;
    readings.push_back(read_pdf(QStringLiteral("printed"), path(QStringLiteral("printed.pdf")), folder.path()));
    // The Markdown must stay last in this list, because the line after the loop picks it out as
    // the last reading.
    for (const char *name : {"exported", "copied-office", "copied-html", "copied-markdown"})
        readings.push_back(read_pdf(QString::fromLatin1(name),
                                    QDir(pdfs).filePath(QString::fromLatin1(name) + QStringLiteral(".pdf")),
                                    folder.path()));
    // Turns off only the search for a rule between cells; the Markdown's cells must still stand
    // side by side in order.
    readings.back().rules = false;
    Reading plain;
    plain.name = QStringLiteral("copied-text");
    plain.plain = true;
    QFile text(path(QStringLiteral("copied.txt")));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    // The text goes straight into lines with no reader between, and words and pages stay empty.
    // That is why each check has its own branch for plain text.
    plain.lines = QString::fromUtf8(text.readAll()).split(u'\n');
    readings.push_back(plain);

    // Six readings times ten kinds of content make 60 checks. None of them ends the loop, so one
    // run shows every output that lost something and what it lost.
    for (const Reading &reading : readings) {
        for (const ContentKind &kind : content_kinds()) {
            const QString missing = kind.check(reading);
            EXPECT_TRUE(missing.isEmpty())
                << reading.name.toStdString() << ", " << kind.name << ": " << missing.toStdString();
        }
    }
}
