#include "source_text/lx_highlighter.hpp"

#include "source_text/lx_text_attribute_table.hpp"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <cmath>
#include <optional>
#include <vector>

LXHighlighter::LXHighlighter(QTextEdit *view, QTextCharFormat attributes, const LXTextAttributeTable *table)
    : src_view_(view), highlight_attributes_(std::move(attributes)), table_(table)
{
}

LXHighlighter::~LXHighlighter() = default;

namespace {

// The position the text's layout finds at `point`, if a laid-out paragraph holds the point's
// height. A point between two paragraphs (in the added line distance) or beside the text holds
// none: QTextDocument's own layout then runs its hit test on through every paragraph after it,
// which its lazy layout may not have placed yet, and answers with one of those.
std::optional<int> hit_in_paragraph(const QTextDocument *text, QPointF point)
{
    const int position = text->documentLayout()->hitTest(point, Qt::FuzzyHit);
    if (position < 0)
        return std::nullopt;
    const QTextBlock block = text->findBlock(position);
    const QTextLayout *layout = block.isValid() ? block.layout() : nullptr;
    if (!layout || layout->lineCount() == 0)
        return std::nullopt;
    const QRectF area = layout->boundingRect().translated(layout->position());
    if (point.y() < area.top() || point.y() > area.bottom())
        return std::nullopt;
    return position;
}

// The first hit from `y` on in steps of `step`, within `reach` pixels.
std::optional<int> hit_near(const QTextDocument *text, qreal x, qreal y, qreal step, qreal reach)
{
    for (qreal moved = 0; moved <= reach; moved += std::abs(step)) {
        if (const std::optional<int> hit = hit_in_paragraph(text, QPointF(x, y + (step < 0 ? -moved : moved))))
            return hit;
    }
    return std::nullopt;
}

}  // namespace

LXHighlighter::Range LXHighlighter::visible_range(const QTextEdit *view)
{
    const QTextDocument *text = view->document();
    const QRectF area = QRectF(view->viewport()->rect())
                            .translated(view->horizontalScrollBar()->value(), view->verticalScrollBar()->value());
    const qreal margin = text->documentMargin();
    const qreal left = area.left() + margin;
    const qreal top = std::max(area.top(), margin);
    const qreal bottom = std::max(top, area.bottom());
    // Corners inside the text's margin, moved towards the middle until they meet a paragraph; the
    // last line shown counts to its paragraph's end.
    const int total = text->characterCount() - 1;
    const std::optional<int> first = hit_near(text, left, top, 2, bottom - top);
    if (!first)
        return {0, total};
    const std::optional<int> last = hit_near(text, left, bottom, -2, bottom - top);
    int end = total;
    if (last) {
        const QTextBlock block = text->findBlock(*last);
        end = block.position() + block.length() - 1;
    }
    return {*first, std::max(end - *first, 0)};
}

void LXHighlighter::add_attributes(QTextDocument *text, const QTextCharFormat &attributes, Range range)
{
    QTextCursor cursor(text);
    cursor.setPosition(int(range.location));
    cursor.setPosition(int(range.end()), QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(attributes);
}

void LXHighlighter::remove_attributes(const QTextCharFormat &attributes, QTextDocument *text,
                                      std::optional<Range> range) const
{
    if (!text)
        text = textStorage();
    if (!text)
        return;
    const Range whole{0, text->characterCount() - 1};
    const Range window = range.value_or(whole);
    const QList<int> names = attributes.properties().keys();
    // Fragment by fragment, so every other attribute of each keeps its value. The pieces are
    // collected first: setting a format splits and merges fragments under a running iterator.
    struct Piece {
        qsizetype from;
        qsizetype to;
        QTextCharFormat format;
    };
    std::vector<Piece> pieces;
    for (QTextBlock block = text->findBlock(int(window.location)); block.isValid() && block.position() < window.end();
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const qsizetype from = std::max<qsizetype>(fragment.position(), window.location);
            const qsizetype to = std::min<qsizetype>(fragment.position() + fragment.length(), window.end());
            if (from >= to)
                continue;
            QTextCharFormat format = fragment.charFormat();
            bool changed = false;
            for (const int name : names) {
                if (format.hasProperty(name)) {
                    format.clearProperty(name);
                    changed = true;
                }
            }
            if (changed)
                pieces.push_back({from, to, format});
        }
    }
    QTextCursor cursor(text);
    cursor.beginEditBlock();
    for (const Piece &piece : pieces) {
        cursor.setPosition(int(piece.from));
        cursor.setPosition(int(piece.to), QTextCursor::KeepAnchor);
        cursor.setCharFormat(piece.format);
    }
    cursor.endEditBlock();
}

int LXHighlighter::cursor_loc() const
{
    return src_view_ ? src_view_->textCursor().selectionStart() : 0;
}

bool LXHighlighter::cursor_in_range(Range range) const
{
    const int caret = cursor_loc();
    return range.location <= caret && range.end() >= caret;
}

bool LXHighlighter::cursor_at_end_of_text() const
{
    return cursor_loc() == full_range().length;
}

qsizetype LXHighlighter::sel_gap() const
{
    if (!table_ || cursor_at_end_of_text())
        return -1;
    return table_->gap_index_at(cursor_loc());
}

QTextDocument *LXHighlighter::textStorage() const
{
    return src_view_ ? src_view_->document() : nullptr;
}

LXHighlighter::Range LXHighlighter::full_range() const
{
    const QTextDocument *text = textStorage();
    return {0, text ? text->characterCount() - 1 : 0};
}
