#include "source_text/lx_highlighter.hpp"

#include "source_text/lx_text_attribute_table.hpp"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <vector>

LXHighlighter::LXHighlighter(QTextEdit *view, QTextCharFormat attributes, const LXTextAttributeTable *table)
    : src_view_(view), highlight_attributes_(std::move(attributes)), table_(table)
{
}

LXHighlighter::~LXHighlighter() = default;

LXHighlighter::Range LXHighlighter::visible_range(const QTextEdit *view)
{
    const QTextDocument *text = view->document();
    QAbstractTextDocumentLayout *layout = text->documentLayout();
    // The corners are taken inside the text's margin: a point in the margin hits no paragraph, and
    // the hit test then runs on through every paragraph after it, which the lazy layout may not
    // have placed yet (and so answers with one of those).
    const QRectF area = QRectF(view->viewport()->rect()).translated(view->horizontalScrollBar()->value(),
                                                                     view->verticalScrollBar()->value());
    const qreal margin = text->documentMargin();
    const qreal left = area.left() + margin;
    const qreal right = std::max(left, area.right() - margin);
    const qreal top = std::max(area.top(), margin);
    const qreal bottom = std::max(top, area.bottom());
    const int first = std::max(layout->hitTest(QPointF(left, top), Qt::FuzzyHit), 0);
    const int last = std::max(layout->hitTest(QPointF(right, bottom), Qt::FuzzyHit), first);
    return {first, last - first};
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
