// The RTF writer on a document built from the input: blocks and runs with every format the
// writer reads (fonts named by the input, sizes, weights, colours, letter spacing, alignment,
// indents, spacing, line heights, page breaks), any UTF-16 text including lone surrogates and
// control characters, list items of any style, indent, prefix and suffix, tables with any border,
// padding, widths and merged cells, nested in each other, pictures of any size named by data:
// URLs, files, devices or anything, and a page layout. The document is a sealed one, sometimes
// laid out, or a plain one, which must never be asked for a resource: it would read the file a
// picture names.
//
// Faults: a crash, a sanitizer report; output that is not 7-bit, whose braces do not balance, or
// that is not one RTF group; a plain document asked for a resource.

#include "fuzz_support.hpp"

#include "platform/rich_text/rtf_writer.hpp"
#include "platform/rich_text/sealed_text_document.hpp"

#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <fuzzer/FuzzedDataProvider.h>

#include <limits>

namespace {

qreal draw_length(FuzzedDataProvider &data)
{
    switch (data.ConsumeIntegralInRange(0, 9)) {
    case 0:
        return data.ConsumeFloatingPoint<double>();
    case 1:
        return data.PickValueInArray({0.0, -1.0, 1e9, -1e9, 1e-9, std::numeric_limits<double>::infinity(),
                                      std::numeric_limits<double>::quiet_NaN()});
    default:
        return data.ConsumeFloatingPointInRange<double>(-50.0, 200.0);
    }
}

QString draw_text(FuzzedDataProvider &data, std::size_t most)
{
    const std::string bytes = data.ConsumeRandomLengthString(most * 2);
    // Raw UTF-16 units, so lone surrogates and any control character can occur.
    return QString(reinterpret_cast<const QChar *>(bytes.data()), qsizetype(bytes.size() / 2));
}

QTextCharFormat draw_char_format(FuzzedDataProvider &data)
{
    QTextCharFormat format;
    if (data.ConsumeBool())
        format.setFontFamilies(
            {data.ConsumeBool() ? draw_text(data, 12) : QString::fromStdString(data.ConsumeRandomLengthString(12))});
    if (data.ConsumeBool()) {
        const qreal size = draw_length(data);
        if (size > 0 && std::isfinite(size))
            format.setFontPointSize(size);
    }
    if (data.ConsumeBool())
        format.setFontWeight(data.ConsumeIntegralInRange(1, 1000));
    format.setFontItalic(data.ConsumeBool());
    format.setFontUnderline(data.ConsumeBool());
    format.setFontStrikeOut(data.ConsumeBool());
    if (data.ConsumeBool())
        format.setVerticalAlignment(data.PickValueInArray(
            {QTextCharFormat::AlignSuperScript, QTextCharFormat::AlignSubScript, QTextCharFormat::AlignNormal}));
    if (data.ConsumeBool())
        format.setForeground(QColor::fromRgba(data.ConsumeIntegral<quint32>()));
    if (data.ConsumeBool()) {
        format.setFontLetterSpacingType(data.ConsumeBool() ? QFont::AbsoluteSpacing : QFont::PercentageSpacing);
        format.setFontLetterSpacing(draw_length(data));
    }
    return format;
}

QTextBlockFormat draw_block_format(FuzzedDataProvider &data)
{
    QTextBlockFormat format;
    format.setAlignment(data.PickValueInArray({Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignJustify}));
    if (data.ConsumeBool())
        format.setIndent(data.ConsumeIntegralInRange(-3, 100));
    if (data.ConsumeBool())
        format.setLeftMargin(draw_length(data));
    if (data.ConsumeBool())
        format.setRightMargin(draw_length(data));
    if (data.ConsumeBool())
        format.setTextIndent(draw_length(data));
    if (data.ConsumeBool())
        format.setTopMargin(draw_length(data));
    if (data.ConsumeBool())
        format.setBottomMargin(draw_length(data));
    if (data.ConsumeBool())
        format.setLineHeight(draw_length(data), data.ConsumeIntegralInRange(0, 4));
    if (data.ConsumeBool())
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    return format;
}

QTextListFormat draw_list_format(FuzzedDataProvider &data)
{
    QTextListFormat format;
    format.setStyle(QTextListFormat::Style(data.ConsumeIntegralInRange(int(QTextListFormat::ListUpperRoman), 0)));
    format.setIndent(data.ConsumeIntegralInRange(0, 12));
    if (data.ConsumeBool())
        format.setNumberPrefix(draw_text(data, 8));
    if (data.ConsumeBool())
        format.setNumberSuffix(draw_text(data, 8));
    return format;
}

QTextLength draw_text_length(FuzzedDataProvider &data)
{
    const auto type =
        data.PickValueInArray({QTextLength::VariableLength, QTextLength::FixedLength, QTextLength::PercentageLength});
    return QTextLength(type, draw_length(data));
}

QTextTableFormat draw_table_format(FuzzedDataProvider &data, int columns)
{
    QTextTableFormat format;
    format.setBorder(draw_length(data));
    format.setBorderStyle(QTextFrameFormat::BorderStyle(data.ConsumeIntegralInRange(
        int(QTextFrameFormat::BorderStyle_None), int(QTextFrameFormat::BorderStyle_Outset))));
    if (data.ConsumeBool())
        format.setBorderBrush(QColor::fromRgba(data.ConsumeIntegral<quint32>()));
    format.setCellPadding(draw_length(data));
    format.setCellSpacing(draw_length(data));
    format.setHeaderRowCount(data.ConsumeIntegralInRange(-1, 3));
    format.setAlignment(data.PickValueInArray({Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter}));
    if (data.ConsumeBool())
        format.setWidth(draw_text_length(data));
    if (data.ConsumeBool()) {
        QList<QTextLength> widths;
        for (int column = data.ConsumeIntegralInRange(0, columns + 1); column > 0; --column)
            widths << draw_text_length(data);
        format.setColumnWidthConstraints(widths);
    }
    return format;
}

// The names a picture may have: its own data: URL, the placeholder's, files, devices, anything.
QString draw_picture_name(FuzzedDataProvider &data)
{
    static const QString tiny = [] {
        QImage image(3, 2, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
    }();
    switch (data.ConsumeIntegralInRange(0, 5)) {
    case 0:
        return tiny;
    case 1:
        return platform::SealedTextDocument::placeholderUrl();
    case 2:
        return QStringLiteral("/dev/zero");
    case 3:
        return QUrl::fromLocalFile(fuzz::scratch()).toString();
    case 4:
        return QStringLiteral("data:image/png;base64,") +
               QString::fromLatin1(QByteArray::fromStdString(data.ConsumeRandomLengthString(64)).toBase64());
    default:
        return draw_text(data, 16);
    }
}

QTextImageFormat draw_picture(FuzzedDataProvider &data)
{
    QTextImageFormat format;
    format.setName(draw_picture_name(data));
    if (data.ConsumeBool())
        format.setWidth(draw_length(data));
    if (data.ConsumeBool())
        format.setHeight(draw_length(data));
    return format;
}

// A plain document, which the writer must never ask for a resource.
class PlainDocument : public QTextDocument {
protected:
    QVariant loadResource(int, const QUrl &name) override
    {
        fuzz::fault("a plain document was asked for a resource", name.toString());
    }
};

void insert_content(FuzzedDataProvider &data, QTextCursor &cursor, int depth);

void insert_table(FuzzedDataProvider &data, QTextCursor &cursor, int depth)
{
    const int rows = data.ConsumeIntegralInRange(1, 4);
    const int columns = data.ConsumeIntegralInRange(1, 4);
    QTextTable *table = cursor.insertTable(rows, columns, draw_table_format(data, columns));
    if (data.ConsumeBool()) {
        const int row = data.ConsumeIntegralInRange(0, rows - 1);
        const int column = data.ConsumeIntegralInRange(0, columns - 1);
        table->mergeCells(row, column, data.ConsumeIntegralInRange(1, rows), data.ConsumeIntegralInRange(1, columns));
    }
    for (int row = 0; row < rows && data.remaining_bytes() > 0; ++row) {
        for (int column = 0; column < columns && data.remaining_bytes() > 0; ++column) {
            QTextTableCell cell = table->cellAt(row, column);
            if (cell.row() != row || cell.column() != column)
                continue;
            if (data.ConsumeBool()) {
                QTextTableCellFormat format = cell.format().toTableCellFormat();
                format.setVerticalAlignment(data.PickValueInArray(
                    {QTextCharFormat::AlignTop, QTextCharFormat::AlignMiddle, QTextCharFormat::AlignBottom}));
                if (data.ConsumeBool())
                    format.setBackground(QColor::fromRgba(data.ConsumeIntegral<quint32>()));
                cell.setFormat(format);
            }
            QTextCursor inside = cell.firstCursorPosition();
            insert_content(data, inside, depth + 1);
        }
    }
}

// Paragraphs, list items, pictures and tables (tables three deep at most) at the cursor.
void insert_content(FuzzedDataProvider &data, QTextCursor &cursor, int depth)
{
    const int blocks = data.ConsumeIntegralInRange(1, depth == 0 ? 8 : 3);
    for (int b = 0; b < blocks && data.remaining_bytes() > 0; ++b) {
        if (b > 0)
            cursor.insertBlock(draw_block_format(data));
        else
            cursor.setBlockFormat(draw_block_format(data));
        switch (data.ConsumeIntegralInRange(0, 4)) {
        case 0:
            cursor.createList(draw_list_format(data));
            break;
        case 1:
            if (depth < 3) {
                insert_table(data, cursor, depth);
                cursor = cursor.document()->rootFrame()->lastCursorPosition();
                if (depth > 0)
                    return;  // the cell's own cursor went with the table
            }
            break;
        default:
            break;
        }
        const int runs = data.ConsumeIntegralInRange(1, 6);
        for (int r = 0; r < runs && data.remaining_bytes() > 0; ++r) {
            if (data.ConsumeIntegralInRange(0, 5) == 0)
                cursor.insertImage(draw_picture(data));
            else
                cursor.insertText(draw_text(data, 64), draw_char_format(data));
        }
    }
}

void check(const QByteArray &output)
{
    const QByteArray rtf = output.trimmed();
    if (!rtf.startsWith("{\\rtf1") || !rtf.endsWith('}'))
        fuzz::fault("the output is not one RTF group", QString::fromLatin1(rtf.left(200)));
    int depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(rtf[i]);
        if (c >= 0x80 || (c < 0x20 && c != '\n' && c != '\r'))
            fuzz::fault("the output holds a byte outside printable ASCII", QString::number(c));
        if (c == '\\') {
            ++i;
            continue;
        }
        depth += c == '{' ? 1 : c == '}' ? -1 : 0;
        if (depth < 0 || (depth == 0 && i + 1 < rtf.size()))
            fuzz::fault("the output's braces close before its end", QString::fromLatin1(rtf));
    }
    if (depth != 0)
        fuzz::fault("the output's braces do not balance", QString::fromLatin1(rtf));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::start_application();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size)
{
    FuzzedDataProvider data(bytes, size);
    const bool sealed = data.ConsumeBool();
    std::unique_ptr<QTextDocument> made;
    if (sealed)
        made = std::make_unique<platform::SealedTextDocument>();
    else
        made = std::make_unique<PlainDocument>();
    QTextDocument &document = *made;
    if (data.ConsumeBool())
        document.setDefaultFont(
            QFont(QString::fromStdString(data.ConsumeRandomLengthString(12)), data.ConsumeIntegralInRange(1, 96)));
    QTextCursor cursor(&document);
    insert_content(data, cursor, 0);
    // A sealed document, like the preview, may be laid out: the writer takes its tables' columns
    // from the layout then. (Laying out a plain one would read its pictures' files.)
    if (sealed && data.ConsumeBool())
        document.setTextWidth(data.ConsumeFloatingPointInRange<double>(1.0, 2000.0));
    platform::text::RtfOptions options;
    if (data.ConsumeBool()) {
        const QMarginsF margins(draw_length(data), draw_length(data), draw_length(data), draw_length(data));
        options.page_layout = QPageLayout(QPageSize(QPageSize::A4),
                                          data.ConsumeBool() ? QPageLayout::Landscape : QPageLayout::Portrait, margins);
    }
    check(platform::text::rtfFromDocument(document, options));
    return 0;
}
