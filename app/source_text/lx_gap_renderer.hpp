#pragma once
// Paints a rounded rectangle in the gap background colour behind every gap, one per visual line
// the gap covers. The lines come from the blocks' QTextLayout (QTextLine rectangles and
// cursorToX), never from dividing a bounding box by a line height, so a gap over two lines is two
// rectangles whatever the line spacing.
//
// No view installs it by default; a view that wants gap backgrounds calls draw_gaps from its
// paintEvent before the text is drawn.

#include "platform/text/text_range.hpp"

#include <QColor>
#include <QList>
#include <QRectF>

class LXTextAttributeTable;
class QPainter;
class QTextDocument;

class LXGapRenderer {
public:
    using Range = platform::TextRange;
    static constexpr qreal CORNER_RADIUS = 8.0;

    static QColor fill_color();

    // The rectangle of each visual line that the characters of `range` cover, in document
    // coordinates, top to bottom: from the first character's left edge to the end of its line,
    // whole lines in between, and from the start of the last line to the last character's right
    // edge.
    static QList<QRectF> line_rects(QTextDocument *document, Range range);
    // A line rectangle widened by a quarter of `sample_width` on each side and lowered by one
    // point at the top.
    static QRectF border_rect(const QRectF &line, qreal sample_width);
    static void draw_rounded_rect(QPainter &painter, const QRectF &rect);
    // Paints every gap of `table` whose lines meet `exposed` (document coordinates), last gap
    // first; `painter` is set up in document coordinates.
    static void draw_gaps(QPainter &painter, QTextDocument *document, const LXTextAttributeTable &table,
                          const QRectF &exposed);
};
