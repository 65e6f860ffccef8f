// The RTF writer on a document built from the input: blocks and runs with every format the
// writer reads (fonts named by the input, sizes, weights, colours, letter spacing, alignment,
// indents, spacing, line heights, page breaks), any UTF-16 text including lone surrogates and
// control characters, and a page layout.
//
// Faults: a crash, a sanitizer report; output that is not 7-bit, whose braces do not balance, or
// that is not one RTF group.

#include "fuzz_support.hpp"

#include "platform/rich_text/rtf_writer.hpp"

#include <QPageLayout>
#include <QPageSize>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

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
    QTextDocument document;
    if (data.ConsumeBool())
        document.setDefaultFont(
            QFont(QString::fromStdString(data.ConsumeRandomLengthString(12)), data.ConsumeIntegralInRange(1, 96)));
    QTextCursor cursor(&document);
    const int blocks = data.ConsumeIntegralInRange(1, 8);
    for (int b = 0; b < blocks && data.remaining_bytes() > 0; ++b) {
        if (b > 0)
            cursor.insertBlock(draw_block_format(data));
        else
            cursor.setBlockFormat(draw_block_format(data));
        const int runs = data.ConsumeIntegralInRange(1, 6);
        for (int r = 0; r < runs && data.remaining_bytes() > 0; ++r) {
            const QTextCharFormat format = draw_char_format(data);
            cursor.insertText(draw_text(data, 64), format);
        }
    }
    platform::text::RtfOptions options;
    if (data.ConsumeBool()) {
        const QMarginsF margins(draw_length(data), draw_length(data), draw_length(data), draw_length(data));
        options.page_layout = QPageLayout(QPageSize(QPageSize::A4),
                                          data.ConsumeBool() ? QPageLayout::Landscape : QPageLayout::Portrait, margins);
    }
    check(platform::text::rtfFromDocument(document, options));
    return 0;
}
