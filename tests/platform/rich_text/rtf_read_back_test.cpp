// The RTF of documents made as the preview makes them (HTML imported into a sealed document laid
// out on the preview's device), read back by LibreOffice and compared with what the document
// shows: the lines outside tables (a table's rows among them) with their list markers, the size
// of their letters and the distances between them, and the pictures (poppler), the pictures'
// sizes, every table cell's text in its table, row and column, the tables' widths and the raised
// and lowered text (a flat ODT). Pictures of LibreOffice's pages, and of the documents beside
// them, are written when KESTRO_SHOTS_DIR names a folder.

#include "../../app/export/export_readers.hpp"
#include "platform/rich_text/rtf_writer.hpp"
#include "platform/rich_text/sealed_text_document.hpp"
#include "screenshot_folder.hpp"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QTextTable>
#include <QXmlStreamReader>
#include <optional>

using namespace export_readers;

namespace {

QString pictureUrl(QColor colour)
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(colour);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    image.save(&png, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.data().toBase64());
}

struct Case {
    const char *name;
    QString html;
};

const QList<Case> &cases()
{
    static const QString red = pictureUrl(Qt::red);
    static const QString table = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">");
    static const QList<Case> all = {
        {"paragraphs", QStringLiteral("<p>A paragraph of text.</p><h2>A heading</h2>"
                                      "<p><b>bold</b> <i>italic</i> <u>underlined</u> plain</p>")},
        {"raised", QStringLiteral("<p>2<sup>8</sup> \u2212 1 is odd, H<sub>2</sub>O is water.</p>")},
        {"bullets",
         QStringLiteral("<ul><li>first level<ul><li>second level<ul><li>third level</li>"
                        "<li>third again</li></ul></li></ul></li><li>first again</li></ul>"
                        "<ul type=\"circle\"><li>a circle</li></ul><ul type=\"square\"><li>a square</li></ul>")},
        {"numbers", QStringLiteral("<ol><li>one<ol type=\"a\"><li>alpha<ol type=\"i\"><li>roman one</li>"
                                   "<li>roman two</li></ol></li><li>beta</li></ol></li><li>two</li></ol>"
                                   "<ol type=\"A\"><li>upper</li><li>upper again</li></ol>"
                                   "<ol type=\"I\"><li>big roman</li><li>big roman again</li></ol>")},
        {"table after a list",
         QStringLiteral("<ol><li>listed</li></ol>") + table +
             QStringLiteral("<tr><th>Word</th><th>Meaning</th></tr><tr><td>cat</td><td>an animal</td></tr>"
                            "<tr><td>to run</td><td>to move fast</td></tr></table><p>After the table.</p>")},
        {"table in a cell",
         table + QStringLiteral("<tr><td>outer one</td><td>outer two</td></tr><tr><td>outer three</td><td>before") +
             table +
             QStringLiteral("<tr><td>inner one</td><td>inner two</td></tr><tr><td>inner three</td>"
                            "<td>inner four</td></tr></table></td></tr></table>")},
        {"pictures", QStringLiteral("<p>Twice: <img src=\"%1\"><img src=\"%1\"> wider: <img width=\"80\" src=\"%1\">"
                                    " none: <img src=\"missing.png\"></p>")
                         .arg(red)},
    };
    return all;
}

// The device the preview lays its text out on: 72 dots per inch, a pixel a point.
QPaintDevice *layoutDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.setDotsPerMeterX(2835);
        image.setDotsPerMeterY(2835);
        return image;
    }();
    return &device;
}

const QPageLayout kPage(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(56, 56, 56, 56), QPageLayout::Point);

std::unique_ptr<platform::SealedTextDocument> previewDocument(const QString &html)
{
    auto document = std::make_unique<platform::SealedTextDocument>();
    document->setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 12));
    document->documentLayout()->setPaintDevice(layoutDevice());
    document->setDocumentMargin(0);
    QTextCursor(document.get()).insertFragment(QTextDocumentFragment::fromHtml(html, document.get()));
    document->setTextWidth(kPage.paintRectPoints().width());
    return document;
}

// The document drawn as on a page of LibreOffice's pictures (80 dots per inch), for comparing.
void savePicture(QTextDocument &document, const QString &path)
{
    constexpr qreal kScale = 80.0 / 72.0;
    const QRectF page = kPage.fullRectPoints();
    QImage picture((page.size() * kScale).toSize(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.scale(kScale, kScale);
    painter.translate(kPage.paintRectPoints().topLeft());
    document.drawContents(&painter);
    painter.end();
    picture.save(path);
}

// ---- what the document shows ----

QString shownText(QString text)
{
    return text.remove(QChar::ObjectReplacementCharacter).simplified();
}

QString marker(const QTextBlock &block)
{
    const QTextList *list = block.textList();
    switch (list->format().style()) {
    case QTextListFormat::ListDisc:
        return QStringLiteral("\u2022");
    case QTextListFormat::ListCircle:
        return QStringLiteral("\u25E6");
    case QTextListFormat::ListSquare:
        return QStringLiteral("\u25AA");
    default:
        return list->itemText(block);
    }
}

// A table cell's text: its own paragraphs', not those of a table in it.
struct Cell {
    int table = 0;  // in the order tables begin
    int row = 0;
    int column = 0;
    QString text;
    bool operator==(const Cell &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Cell &cell)
{
    return out << "table " << cell.table << " (" << cell.row << ", " << cell.column << ") \"" << cell.text.toStdString()
               << '"';
}

struct Shown {
    QStringList lines;     // outside tables, list items with their markers, and tables' rows
    QList<qreal> tops;     // of the lines, in points
    QList<qreal> heights;  // of the lines' letters: in the document their ascent, in a PDF their boxes
    QList<Cell> cells;
    QList<qreal> table_widths;  // in points, in the order tables begin
    QStringList raised;
    QStringList lowered;
    QList<QSizeF> pictures;  // in points
};

void addLine(Shown &shown, const QString &text, const QTextBlock &block, qreal top)
{
    shown.lines << text;
    shown.tops << top * 72.0 / layoutDevice()->logicalDpiX();
    shown.heights << block.layout()->lineAt(0).ascent();
}

// Walks the paragraphs and tables from `it` on. Outside tables each paragraph is a line, and so
// is each row of a table with the first line of each cell's text; in a table the cell's texts
// and their paragraphs are handed to the caller.
void collect(QTextFrame::iterator it, Shown &shown, int &tables, bool in_table, QStringList *cell_texts,
             QList<QTextBlock> *cell_blocks, const QAbstractTextDocumentLayout &layout)
{
    for (; !it.atEnd(); ++it) {
        if (auto *table = qobject_cast<QTextTable *>(it.currentFrame())) {
            const int number = tables++;
            shown.table_widths << layout.frameBoundingRect(table).width() * 72.0 / layoutDevice()->logicalDpiX();
            for (int row = 0; row < table->rows(); ++row) {
                QStringList row_text;
                QTextBlock row_block;
                qreal row_top = 0;
                for (int column = 0; column < table->columns(); ++column) {
                    const QTextTableCell cell = table->cellAt(row, column);
                    if (cell.row() != row || cell.column() != column)
                        continue;
                    const qsizetype at = shown.cells.size();
                    shown.cells.append({number, row, column, {}});
                    QStringList texts;
                    QList<QTextBlock> blocks;
                    collect(cell.begin(), shown, tables, true, &texts, &blocks, layout);
                    shown.cells[at].text = texts.join(u'|');
                    if (texts.isEmpty())
                        continue;
                    row_text << texts.front();
                    const qreal top = layout.blockBoundingRect(blocks.front()).top();
                    if (!row_block.isValid() || top < row_top)
                        row_top = top;
                    if (!row_block.isValid())
                        row_block = blocks.front();
                }
                if (!in_table && row_block.isValid())
                    addLine(shown, row_text.join(u' '), row_block, row_top);
            }
            continue;
        }
        const QTextBlock block = it.currentBlock();
        QString text = shownText(block.text());
        for (QTextBlock::iterator fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
                shown.raised << fragment.fragment().text();
            else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
                shown.lowered << fragment.fragment().text();
            if (format.isImageFormat()) {
                const QSizeF size = layout.handlerForObject(QTextFormat::ImageObject)
                                        ->intrinsicSize(const_cast<QTextDocument *>(block.document()),
                                                        fragment.fragment().position(), format);
                for (int i = 0; i < fragment.fragment().length(); ++i)
                    shown.pictures << size * 72.0 / layoutDevice()->logicalDpiX();
            }
        }
        if (text.isEmpty())
            continue;
        if (block.textList())
            text = marker(block) + u' ' + text;
        if (in_table) {
            cell_texts->append(text);
            cell_blocks->append(block);
        } else {
            addLine(shown, text, block, layout.blockBoundingRect(block).top());
        }
    }
}

Shown shownBy(QTextDocument &document)
{
    Shown shown;
    int tables = 0;
    collect(document.rootFrame()->begin(), shown, tables, false, nullptr, nullptr, *document.documentLayout());
    return shown;
}

// ---- what LibreOffice shows ----

// "0.5in", "1.27cm", "12.7mm", "36pt" in points.
qreal points(const QString &length)
{
    static const QHash<QString, qreal> kUnits = {{QStringLiteral("in"), 72.0},
                                                 {QStringLiteral("cm"), 72.0 / 2.54},
                                                 {QStringLiteral("mm"), 72.0 / 25.4},
                                                 {QStringLiteral("pt"), 1.0}};
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^([0-9.]+)([a-z]+)$")).match(length.trimmed());
    return match.hasMatch() ? match.captured(1).toDouble() * kUnits.value(match.captured(2), qQNaN()) : qQNaN();
}

// The cells, the raised and lowered text and the pictures' sizes of a flat ODT.
Shown odtShown(const QByteArray &content)
{
    Shown shown;
    QHash<QString, QString> positions;  // automatic text style -> text-position
    QHash<QString, qreal> widths;       // automatic table style -> width
    QStringList table_styles;
    QXmlStreamReader xml(content);
    struct OpenCell {
        qsizetype index;
        QStringList texts;
    };
    struct OpenTable {
        int number;
        int row = -1;
        int column = 0;
    };
    QList<OpenTable> tables;
    QList<OpenCell> cells;
    int table_count = 0;
    QString style;
    QString paragraph;
    int paragraph_depth = 0;  // text:p or text:h open
    QStringList span_styles;
    while (!xml.atEnd()) {
        xml.readNext();
        const QStringView name = xml.name();
        if (xml.isStartElement()) {
            if (name == u"style" && xml.namespaceUri().endsWith(u":style:1.0")) {
                style = xml.attributes().value(QStringLiteral("style:name")).toString();
            } else if (name == u"table-properties") {
                widths.insert(style, points(xml.attributes().value(QStringLiteral("style:width")).toString()));
            } else if (name == u"text-properties") {
                const QString position = xml.attributes().value(QStringLiteral("style:text-position")).toString();
                if (!style.isEmpty() && !position.isEmpty())
                    positions.insert(style, position);
            } else if (name == u"table" && xml.namespaceUri().endsWith(u":table:1.0")) {
                tables.append(OpenTable{table_count++});
                table_styles << xml.attributes().value(QStringLiteral("table:style-name")).toString();
            } else if (name == u"table-row") {
                ++tables.back().row;
                tables.back().column = 0;
            } else if (name == u"table-cell") {
                shown.cells.append({tables.back().number, tables.back().row, tables.back().column, {}});
                cells.append(OpenCell{shown.cells.size() - 1, {}});
                tables.back().column +=
                    qMax(1, xml.attributes().value(QStringLiteral("table:number-columns-spanned")).toInt());
            } else if (name == u"covered-table-cell") {
                ++tables.back().column;
            } else if (name == u"p" || name == u"h") {
                if (paragraph_depth++ == 0)
                    paragraph.clear();
            } else if (name == u"span") {
                span_styles.append(xml.attributes().value(QStringLiteral("text:style-name")).toString());
            } else if (name == u"s") {
                paragraph += QString(qMax(1, xml.attributes().value(QStringLiteral("text:c")).toInt()), u' ');
            } else if (name == u"tab" || name == u"line-break") {
                paragraph += u' ';
            } else if (name == u"frame" && xml.namespaceUri().endsWith(u":drawing:1.0")) {
                shown.pictures << QSizeF(points(xml.attributes().value(QStringLiteral("svg:width")).toString()),
                                         points(xml.attributes().value(QStringLiteral("svg:height")).toString()));
            }
        } else if (xml.isCharacters() && paragraph_depth > 0) {
            paragraph += xml.text();
            if (!span_styles.isEmpty()) {
                const QString position = positions.value(span_styles.back());
                if (position.startsWith(u"super") ||
                    (!position.isEmpty() && position.front().isDigit() && !position.startsWith(u"0%")))
                    shown.raised << xml.text().toString();
                else if (position.startsWith(u"sub") || position.startsWith(u'-'))
                    shown.lowered << xml.text().toString();
            }
        } else if (xml.isEndElement()) {
            if (name == u"style")
                style.clear();
            else if (name == u"table" && xml.namespaceUri().endsWith(u":table:1.0"))
                tables.removeLast();
            else if (name == u"table-cell") {
                shown.cells[cells.back().index].text = cells.back().texts.join(u'|');
                cells.removeLast();
            } else if (name == u"span")
                span_styles.removeLast();
            else if ((name == u"p" || name == u"h") && --paragraph_depth == 0) {
                const QString text = paragraph.simplified();
                if (!cells.isEmpty() && !text.isEmpty())
                    cells.back().texts << text;
            }
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // The automatic styles come before the text.
    for (const QString &table_style : table_styles)
        shown.table_widths << widths.value(table_style, qQNaN());
    return shown;
}

// The lines of a PDF's first page, with the tops and heights of their words' boxes, from the words
// pdftotext -bbox-layout finds: a word belongs to a line when most of its height lies beside the
// line's first word (a raised or lowered one too). pdftotext makes a word of every run of a font,
// so words that touch are joined.
Shown pdfLines(const QString &pdftotext, const QString &pdf)
{
    struct Word {
        QRectF box;
        QString text;
    };
    QList<QList<Word>> lines;
    QXmlStreamReader xml(run(pdftotext, {QStringLiteral("-bbox-layout"), QStringLiteral("-l"), QStringLiteral("1"), pdf,
                                         QStringLiteral("-")}));
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != u"word")
            continue;
        const auto at = [&xml](const char *name) { return xml.attributes().value(QLatin1String(name)).toDouble(); };
        const Word word{QRectF(QPointF(at("xMin"), at("yMin")), QPointF(at("xMax"), at("yMax"))), {}};
        const QString text = xml.readElementText();
        const auto beside = [&word](const QList<Word> &line) {
            const QRectF first = line.front().box;
            const qreal shared = std::min(first.bottom(), word.box.bottom()) - std::max(first.top(), word.box.top());
            return shared > 0.5 * std::min(first.height(), word.box.height());
        };
        const auto line = std::find_if(lines.begin(), lines.end(), beside);
        (line != lines.end() ? *line : lines.emplace_back()).append({word.box, text});
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    Shown shown;
    for (QList<Word> &line : lines) {
        std::sort(line.begin(), line.end(), [](const Word &a, const Word &b) { return a.box.left() < b.box.left(); });
        QString text;
        qreal top = line.front().box.top();
        qreal height = 0;
        for (qsizetype w = 0; w < line.size(); ++w) {
            if (w > 0 && line[w].box.left() - line[w - 1].box.right() > 1.0)
                text += u' ';
            text += line[w].text;
            top = std::min(top, line[w].box.top());
            height = std::max(height, line[w].box.height());
        }
        shown.lines << text;
        shown.tops << top;
        shown.heights << height;
    }
    return shown;
}

// `wanted`'s lines as `shown` has them, in this order, each a whole line; none when it does not.
std::optional<Shown> linesInOrder(const Shown &wanted, const Shown &shown)
{
    Shown found;
    qsizetype at = 0;
    for (const QString &line : wanted.lines) {
        at = shown.lines.indexOf(line, at);
        if (at < 0)
            return std::nullopt;
        found.lines << line;
        found.tops << shown.tops[at];
        found.heights << shown.heights[at++];
    }
    return found;
}

TEST(RtfReadBack, LibreOfficeShowsWhatTheDocumentShows)
{
    REQUIRE_READER(soffice, "soffice");
    REQUIRE_READER(pdftotext, "pdftotext");
    REQUIRE_READER(pdfimages, "pdfimages");
    REQUIRE_READER(pdffonts, "pdffonts");
    REQUIRE_READER(pdftoppm, "pdftoppm");
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    platform::text::RtfOptions options;
    options.page_layout = kPage;
    QStringList files;
    QList<Shown> expected;
    for (const Case &c : cases()) {
        const std::unique_ptr<platform::SealedTextDocument> document = previewDocument(c.html);
        expected << shownBy(*document);
        files << folder.filePath(QString::fromLatin1(c.name).replace(u' ', u'-') + QStringLiteral(".rtf"));
        ASSERT_TRUE(platform::text::writeRtfFile(*document, files.back(), nullptr, options));
    }
    const LibreOffice office(*soffice);
    const QStringList pdfs = office.convert(files, QStringLiteral("pdf"), folder.filePath(QStringLiteral("pdf")));
    const QStringList odts = office.convert(files, QStringLiteral("fodt"), folder.filePath(QStringLiteral("odt")));
    const QString pictures = screenshotFolder();

    for (qsizetype i = 0; i < cases().size(); ++i) {
        SCOPED_TRACE(cases()[i].name);
        const Shown &wanted = expected[i];
        if (!pictures.isEmpty()) {
            const QString name = pictures + QStringLiteral("/rtf-") + QFileInfo(files[i]).baseName();
            page_one_picture(*pdftoppm, pdfs[i], name);
            savePicture(*previewDocument(cases()[i].html), name + QStringLiteral("-preview.png"));
        }
        // The lines, their letters as large as the first line's as in the document, and each as
        // far below the one before with letters of the same size (the top of a word's box lies as
        // far above the line's as its letters are high).
        const Shown all_lines = pdfLines(*pdftotext, pdfs[i]);
        const std::optional<Shown> lines = linesInOrder(wanted, all_lines);
        ASSERT_TRUE(lines) << "wanted:\n"
                           << wanted.lines.join(u'\n').toStdString() << "\nshown:\n"
                           << all_lines.lines.join(u'\n').toStdString();
        for (qsizetype l = 1; l < lines->lines.size(); ++l) {
            EXPECT_NEAR(lines->heights[l] / lines->heights[0], wanted.heights[l] / wanted.heights[0], 0.05)
                << '"' << wanted.lines[l].toStdString() << '"';
            qsizetype before = l - 1;
            while (before > 0 && wanted.heights[before] != wanted.heights[l])
                --before;
            if (wanted.heights[before] == wanted.heights[l])
                EXPECT_NEAR(lines->tops[l] - lines->tops[before], wanted.tops[l] - wanted.tops[before], 2.0)
                    << "from \"" << wanted.lines[before].toStdString() << "\" to \"" << wanted.lines[l].toStdString()
                    << '"';
        }

        const export_readers::Poppler poppler{*pdftotext, *pdfimages, *pdffonts};
        EXPECT_EQ(poppler.read(pdfs[i]).pictures, wanted.pictures.size());

        QFile odt(odts[i]);
        ASSERT_TRUE(odt.open(QIODevice::ReadOnly));
        const Shown shown = odtShown(odt.readAll());
        EXPECT_EQ(shown.cells, wanted.cells);
        ASSERT_EQ(shown.table_widths.size(), wanted.table_widths.size());
        for (qsizetype t = 0; t < shown.table_widths.size(); ++t)
            EXPECT_NEAR(shown.table_widths[t], wanted.table_widths[t], 1.0) << "table " << t;
        EXPECT_EQ(shown.raised, wanted.raised);
        EXPECT_EQ(shown.lowered, wanted.lowered);
        ASSERT_EQ(shown.pictures.size(), wanted.pictures.size());
        for (qsizetype p = 0; p < shown.pictures.size(); ++p) {
            EXPECT_NEAR(shown.pictures[p].width(), wanted.pictures[p].width(), 0.5) << "picture " << p;
            EXPECT_NEAR(shown.pictures[p].height(), wanted.pictures[p].height(), 0.5) << "picture " << p;
        }
    }
}

}  // namespace
