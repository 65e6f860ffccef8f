// The RTF of documents made as the preview makes them (HTML imported into a sealed document laid
// out on the preview's device), read back by LibreOffice and compared with what the document
// shows: the lines outside tables with their list markers (pdftotext), the pictures (pdfimages,
// and their sizes in the ODT), every table cell's text in its table, row and column, the tables'
// widths and the raised and lowered text (a flat ODT). Pictures of LibreOffice's pages, and of the documents
// beside them, are written when KESTRO_SHOTS_DIR names a folder.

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
    QStringList lines;  // of the paragraphs outside tables, list items with their markers
    QList<Cell> cells;
    QList<qreal> table_widths;  // in points, in the order tables begin
    QStringList raised;
    QStringList lowered;
    QList<QSizeF> pictures;  // in points
};

void collect(QTextFrame::iterator it, Shown &shown, int &tables, bool in_table, QStringList *cell_texts,
             const QAbstractTextDocumentLayout &layout)
{
    for (; !it.atEnd(); ++it) {
        if (auto *table = qobject_cast<QTextTable *>(it.currentFrame())) {
            const int number = tables++;
            shown.table_widths << layout.frameBoundingRect(table).width() * 72.0 / layoutDevice()->logicalDpiX();
            for (int row = 0; row < table->rows(); ++row) {
                for (int column = 0; column < table->columns(); ++column) {
                    const QTextTableCell cell = table->cellAt(row, column);
                    const qsizetype at = shown.cells.size();
                    shown.cells.append({number, row, column, {}});
                    QStringList texts;
                    collect(cell.begin(), shown, tables, true, &texts, layout);
                    shown.cells[at].text = texts.join(u'|');
                }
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
        if (!text.isEmpty() && block.textList())
            text = marker(block) + u' ' + text;
        if (in_table && !text.isEmpty())
            cell_texts->append(text);
        else if (!text.isEmpty())
            shown.lines << text;
    }
}

Shown shownBy(QTextDocument &document)
{
    Shown shown;
    int tables = 0;
    collect(document.rootFrame()->begin(), shown, tables, false, nullptr, *document.documentLayout());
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

// Whether `expected` appear in `lines` in this order, each a whole line.
bool inOrder(const QStringList &expected, const QStringList &lines)
{
    qsizetype at = 0;
    for (const QString &line : expected) {
        at = lines.indexOf(line, at);
        if (at < 0)
            return false;
        ++at;
    }
    return true;
}

TEST(RtfReadBack, LibreOfficeShowsWhatTheDocumentShows)
{
    REQUIRE_READER(soffice, "soffice");
    REQUIRE_READER(pdftotext, "pdftotext");
    REQUIRE_READER(pdfimages, "pdfimages");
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
        const QStringList lines = pdf_lines(*pdftotext, pdfs[i]);
        EXPECT_TRUE(inOrder(wanted.lines, lines)) << "wanted:\n"
                                                  << wanted.lines.join(u'\n').toStdString() << "\nshown:\n"
                                                  << lines.join(u'\n').toStdString();

        // pdfimages lists a heading and its rule, then a line per picture.
        const qsizetype images = run(*pdfimages, {QStringLiteral("-list"), pdfs[i]}).trimmed().count(u'\n') - 1;
        EXPECT_EQ(images, wanted.pictures.size());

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
