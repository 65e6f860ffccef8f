// Gap backgrounds come from the lines QTextLayout made: one rectangle per visual line of a gap,
// however tall the lines are.

#include "source_text/lx_gap_renderer.hpp"
#include "source_text/lx_text_attribute_table.hpp"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

using Range = platform::TextRange;

// Line height is a block format, so it moves the lines themselves. Tests call this before they
// read any line position.
void set_line_height(QTextDocument &doc, qreal percent)
{
    QTextCursor cursor(&doc);
    // The selection has to span the whole document: without one, the merge would reach only the
    // block the cursor stands in.
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setLineHeight(percent, QTextBlockFormat::ProportionalHeight);
    cursor.mergeBlockFormat(format);
}

// The newline splits the text into two blocks, so the one gap from 2 to 11 needs a rectangle in
// each. Column 2 is the opening marker and column 6 the end of "x _one"; in "two_ y" the closing
// marker is column 3, so its right edge is column 4.
TEST(GapRenderer, AGapOverTwoLinesIsTwoRectanglesAtAnyLineHeight)
{
    for (const qreal height : {100.0, 200.0, 120.0}) {
        QTextDocument doc;
        doc.setPlainText("x _one\ntwo_ y");
        set_line_height(doc, height);
        doc.setTextWidth(400);
        LXTextAttributeTable table;
        table.reset(doc.toPlainText());
        ASSERT_EQ(table.gap_count(), 1);
        const QList<QRectF> rects = LXGapRenderer::line_rects(&doc, table.gap_range(0));
        // Stops here on a wrong count, since the checks below index both rectangles.
        ASSERT_EQ(rects.size(), 2) << height;
        const QTextLine first = doc.firstBlock().layout()->lineAt(0);
        const QTextLine last = doc.lastBlock().layout()->lineAt(0);
        // A QTextLine measures from its own block's layout; adding the layout's position gives the
        // document coordinates the rectangles use.
        const QPointF first_origin = doc.firstBlock().layout()->position();
        const QPointF last_origin = doc.lastBlock().layout()->position();
        // From the opening marker to the end of the first line ...
        EXPECT_DOUBLE_EQ(rects[0].left(), first_origin.x() + first.cursorToX(2));
        EXPECT_DOUBLE_EQ(rects[0].right(), first_origin.x() + first.cursorToX(6));
        EXPECT_DOUBLE_EQ(rects[0].top(), first_origin.y() + first.y());
        // ... and from the start of the second to the closing marker's right edge.
        EXPECT_DOUBLE_EQ(rects[1].left(), last_origin.x() + last.cursorToX(0));
        EXPECT_DOUBLE_EQ(rects[1].right(), last_origin.x() + last.cursorToX(4));
        EXPECT_DOUBLE_EQ(rects[1].top(), last_origin.y() + last.y());
        // Neighbouring rectangles may touch but not overlap, at the taller line heights too.
        EXPECT_LE(rects[0].bottom(), rects[1].top());
    }
}

TEST(GapRenderer, AWrappedGapHasOneRectanglePerVisualLine)
{
    QTextDocument doc;
    doc.setPlainText("_" + QString("word ").repeated(40) + "_");
    set_line_height(doc, 200);
    doc.setTextWidth(120);
    // Asking for the size makes Qt finish the layout; the line count read next depends on it.
    doc.documentLayout()->documentSize();
    const int lines = doc.firstBlock().layout()->lineCount();
    // Guards the test's premise: with a font so narrow that little wraps, the comparison would
    // prove nothing.
    ASSERT_GT(lines, 2);
    LXTextAttributeTable table;
    table.reset(doc.toPlainText());
    const QList<QRectF> rects = LXGapRenderer::line_rects(&doc, table.gap_range(0));
    // The markers are the first and last characters of the only block, so every visual line
    // belongs to the gap.
    EXPECT_EQ(rects.size(), lines);
    for (qsizetype i = 1; i < rects.size(); ++i)
        EXPECT_GT(rects[i].top(), rects[i - 1].top());
}

TEST(GapRenderer, PaintsTheGapBackgroundBehindGapsOnly)
{
    QTextDocument doc;
    doc.setPlainText("plain text _gap_ plain");
    doc.setTextWidth(400);
    LXTextAttributeTable table;
    table.reset(doc.toPlainText());
    QImage image(400, 60, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    LXGapRenderer::draw_gaps(painter, &doc, table, QRectF(0, 0, 400, 60));
    painter.end();
    const QRectF gap = LXGapRenderer::line_rects(&doc, table.gap_range(0)).front();
    // An exact match at the gap's centre also shows that the renderer paints the background alone,
    // with no glyph over it.
    EXPECT_EQ(image.pixel(gap.center().toPoint()), LXGapRenderer::fill_color().rgb());
    // Same height as the gap but at the left edge, before the text starts: a fill across the whole
    // line would show here.
    EXPECT_EQ(image.pixel(2, int(gap.center().y())), QColor(Qt::white).rgb());
    EXPECT_EQ(LXGapRenderer::fill_color(), QColor::fromRgbF(0.988f, 0.867f, 0.765f));
}

}  // namespace
