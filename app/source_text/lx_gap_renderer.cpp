/*
 * Paints a rounded background for each gap in the exposed part of a document. draw_gaps() turns
 * the exposed rectangle into character positions, takes the overlapping gaps from the table, and
 * has line_rects() split each into one rectangle per text line; border_rect() then pads these and
 * draw_rounded_rect() fills them. All rectangles are in document coordinates, so the painter must
 * be set to those.
 */
#include "source_text/lx_gap_renderer.hpp"

#include "formats/lx_color.hpp"
#include "source_text/lx_text_attribute_table.hpp"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

QColor LXGapRenderer::fill_color()
{
    return LXColor::gap_source_bgcolor();
}

QList<QRectF> LXGapRenderer::line_rects(QTextDocument *document, Range range)
{
    QList<QRectF> rects;
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    for (QTextBlock block = document->findBlock(int(range.location)); block.isValid() && block.position() < range.end();
         block = block.next()) {
        layout->blockBoundingRect(block);  // lays the block out if it is not yet
        const QTextLayout *lines = block.layout();
        const QPointF origin = lines->position();
        const qsizetype block_start = block.position();
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            // The part of the gap on this line: for a gap from 10 to 30 and a line holding 20 to
            // 40, that is 20 to 30. Lines the gap does not touch come out empty and are skipped.
            const qsizetype from = std::max<qsizetype>(range.location, block_start + line.textStart());
            const qsizetype to = std::min<qsizetype>(range.end(), block_start + line.textStart() + line.textLength());
            if (from >= to)
                continue;
            const qreal left = line.cursorToX(int(from - block_start));
            const qreal right = line.cursorToX(int(to - block_start));
            // In right-to-left text the end of the part lies left of its start, hence the smaller
            // x and the absolute width.
            rects << QRectF(origin.x() + std::min(left, right), origin.y() + line.y(), std::abs(right - left),
                            line.height());
        }
    }
    return rects;
}

QRectF LXGapRenderer::border_rect(const QRectF &line, qreal sample_width)
{
    // With a sample width of 8, a line at (100, 50) sized 40 by 20 becomes (98, 51) sized 44 by
    // 19: 2 more on each side and 1 less at the top.
    return {line.x() - 0.25 * sample_width, line.y() + 1, line.width() + 0.5 * sample_width, line.height() - 1};
}

void LXGapRenderer::draw_rounded_rect(QPainter &painter, const QRectF &rect)
{
    painter.save();
    QPainterPath path;
    path.addRoundedRect(rect, CORNER_RADIUS, CORNER_RADIUS);
    const QColor colour = fill_color();
    painter.fillPath(path, colour);
    painter.setPen(colour);
    painter.setBrush(Qt::NoBrush);
    // The two outlines, half a unit off in opposite directions, extend the filled shape a little
    // beyond its path.
    painter.drawPath(path.translated(0.5, 0.5));
    painter.drawPath(path.translated(-0.5, -0.5));
    painter.restore();
}

void LXGapRenderer::draw_gaps(QPainter &painter, QTextDocument *document, const LXTextAttributeTable &table,
                              const QRectF &exposed)
{
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    // hitTest() gives -1 when it finds no position; the start of the text stands in for it here,
    // and the end of the text below, so that no gap is left out.
    const int from = std::max(0, layout->hitTest(exposed.topLeft(), Qt::FuzzyHit));
    int to = layout->hitTest(exposed.bottomRight(), Qt::FuzzyHit);
    if (to < 0)
        to = document->characterCount();
    const qreal sample = QFontMetricsF(document->defaultFont()).horizontalAdvance(QLatin1Char('a'));
    // The end is exclusive, so 1 is added to take in the character at the bottom right corner
    // itself.
    const auto [first, last] = table.gaps_overlapping(from, to + 1);
    // Goes from the last gap to the first, so where the padded edges of neighbours overlap the
    // earlier gap is painted on top.
    for (qsizetype i = last - 1; i >= first; --i)
        for (const QRectF &line : line_rects(document, table.gap_range(i)))
            if (line.intersects(exposed))
                draw_rounded_rect(painter, border_rect(line, sample));
}
