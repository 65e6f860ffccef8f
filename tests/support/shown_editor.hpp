#pragma once
// What a source editor window shows, read back as the screen gets it, and what differs between
// two such readings: the figures of the statistics panel, the vertical scroll bar, the caret, the
// paragraphs in view (where the layout put them, and each character's look as the formats of the
// paragraph's layout give it: QTextLayout::formats(), where the syntax highlighter puts them), the
// tints of the extra selections over the characters in view, and the painted pixels of the view.
//
// Only what is in view is read: the highlighter styles paragraphs as they come into view and the
// repeat tints are searched around the view, so what lies out of view may wait, as the user
// cannot see it.

#include "formats/lx_color.hpp"
#include "sidebar/lx_counter_view.hpp"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QImage>
#include <QScrollBar>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <algorithm>
#include <tuple>
#include <vector>

namespace shown_editor {

// One paragraph in view: its text, the rectangle the layout gave it, and each character's format.
struct Paragraph {
    int number = 0;
    int position = 0;
    QString text;
    QRectF rect;
    int lines = 0;
    QList<QTextCharFormat> looks;
};

// An extra selection over characters in view, cut to them.
struct Tint {
    int start = 0;
    int end = 0;
    QTextCharFormat format;
    bool operator==(const Tint &other) const
    {
        return start == other.start && end == other.end && format == other.format;
    }
};

struct Shown {
    QSize view_size;
    QStringList figures;
    int scroll_value = 0;
    int scroll_maximum = 0;
    int scroll_page = 0;
    bool scroll_bar_shown = false;
    int anchor = 0;
    int position = 0;
    QRect caret;
    std::vector<Paragraph> paragraphs;
    // Every paragraph's height, in view or not: where the scroll range differs, which ones differ.
    std::vector<qreal> heights;
    qreal last_bottom = 0;      // of the last paragraph
    qreal document_height = 0;  // as the layout gives it to the scroll bar
    std::vector<Tint> tints;
    QImage picture;
};

// The format a character shows: the ranges of its paragraph's layout that cover it, merged.
inline QList<QTextCharFormat> looks_of(const QTextBlock &block)
{
    QList<QTextCharFormat> looks(block.length() - 1);
    for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
        const int end = std::min<int>(range.start + range.length, int(looks.size()));
        for (int i = std::max(range.start, 0); i < end; ++i)
            looks[i].merge(range.format);
    }
    return looks;
}

// One letter per look, for reading: . plain, g gap, h hint, k key, ? anything else.
inline QChar letter_of(const QTextCharFormat &format)
{
    if (format.properties().isEmpty())
        return u'.';
    if (!format.hasProperty(QTextFormat::ForegroundBrush))
        return u'?';
    const QColor colour = format.foreground().color();
    if (colour == LXColor::gap_source_color())
        return u'g';
    if (colour == LXColor::gap_source_hint_color())
        return u'h';
    if (colour == LXColor::gap_key_color())
        return u'k';
    return u'?';
}

inline QString letters_of(const QList<QTextCharFormat> &looks, qsizetype from, qsizetype to)
{
    QString letters;
    for (qsizetype i = std::max<qsizetype>(from, 0); i < std::min(to, looks.size()); ++i)
        letters += letter_of(looks[i]);
    return letters;
}

// The paragraphs whose rectangles reach into the view, found by their places (a binary search
// over the paragraphs, which the layout stacks from the top), not by a hit test of the layout.
inline std::vector<Paragraph> paragraphs_in_view(const QTextEdit *view)
{
    const QTextDocument *text = view->document();
    QAbstractTextDocumentLayout *layout = text->documentLayout();
    const qreal top = view->verticalScrollBar()->value();
    const qreal bottom = top + view->viewport()->height();
    int low = 0;
    int high = text->blockCount();
    while (low < high) {
        const int middle = (low + high) / 2;
        if (layout->blockBoundingRect(text->findBlockByNumber(middle)).bottom() <= top)
            low = middle + 1;
        else
            high = middle;
    }
    std::vector<Paragraph> shown;
    for (QTextBlock block = text->findBlockByNumber(low); block.isValid(); block = block.next()) {
        const QRectF rect = layout->blockBoundingRect(block);
        if (rect.top() >= bottom)
            break;
        shown.push_back(
            {block.blockNumber(), block.position(), block.text(), rect, block.layout()->lineCount(), looks_of(block)});
    }
    return shown;
}

inline std::vector<Tint> tints_in(const QTextEdit *view, int from, int to)
{
    std::vector<Tint> tints;
    for (const QTextEdit::ExtraSelection &selection : view->extraSelections()) {
        const int start = std::max(selection.cursor.selectionStart(), from);
        const int end = std::min(selection.cursor.selectionEnd(), to);
        if (start < end)
            tints.push_back({start, end, selection.format});
    }
    std::sort(tints.begin(), tints.end(),
              [](const Tint &a, const Tint &b) { return std::tie(a.start, a.end) < std::tie(b.start, b.end); });
    return tints;
}

// The view as painted now. The caret is painted as it stands when the caret does not blink
// (QStyleHints::cursorFlashTime 0): with blinking, two readings differ by the blink alone.
inline QImage picture_of(QTextEdit *view)
{
    return view->grab().toImage();
}

inline QStringList figures_of(const LXCounterView *counter)
{
    QStringList figures;
    for (const QString &key : counter->item_keys())
        figures << key + u'=' + counter->item_value(key);
    return figures;
}

inline Shown read(QTextEdit *view, const LXCounterView *counter)
{
    Shown shown;
    shown.view_size = view->size();
    shown.figures = figures_of(counter);
    const QScrollBar *bar = view->verticalScrollBar();
    shown.scroll_value = bar->value();
    shown.scroll_maximum = bar->maximum();
    shown.scroll_page = bar->pageStep();
    shown.scroll_bar_shown = bar->isVisibleTo(view);
    shown.anchor = view->textCursor().anchor();
    shown.position = view->textCursor().position();
    shown.caret = view->cursorRect();
    shown.paragraphs = paragraphs_in_view(view);
    for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next())
        shown.heights.push_back(view->document()->documentLayout()->blockBoundingRect(block).height());
    shown.last_bottom = view->document()->documentLayout()->blockBoundingRect(view->document()->lastBlock()).bottom();
    shown.document_height = view->document()->documentLayout()->documentSize().height();
    if (!shown.paragraphs.empty()) {
        const Paragraph &last = shown.paragraphs.back();
        shown.tints = tints_in(view, shown.paragraphs.front().position, last.position + int(last.text.size()) + 1);
    }
    shown.picture = picture_of(view);
    return shown;
}

inline QString rect_text(const QRectF &rect)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

inline QString tints_text(const std::vector<Tint> &tints)
{
    QStringList parts;
    for (const Tint &tint : tints)
        parts << QStringLiteral("%1..%2 %3").arg(tint.start).arg(tint.end).arg(tint.format.background().color().name());
    return u'[' + parts.join(QStringLiteral(", ")) + u']';
}

// The paragraph's text and looks around the first character whose look differs.
inline QString looks_difference(const Paragraph &edited, const Paragraph &fresh)
{
    qsizetype first = 0;
    while (first < edited.looks.size() && first < fresh.looks.size() && edited.looks[first] == fresh.looks[first])
        ++first;
    const qsizetype from = std::max<qsizetype>(first - 30, 0);
    const qsizetype to = first + 50;
    return QStringLiteral("colours: paragraph %1 differs from character %2 on (. plain, g gap, h hint, k key)\n"
                          "      text   \"%3\"\n      edited  %4\n      fresh   %5")
        .arg(edited.number)
        .arg(first)
        .arg(edited.text.mid(from, to - from).replace(u'\n', u' '))
        .arg(letters_of(edited.looks, from, to), letters_of(fresh.looks, from, to));
}

inline QString pixels_difference(const QImage &edited, const QImage &fresh)
{
    if (edited.size() != fresh.size())
        return QStringLiteral("pixels: the pictures are %1x%2 and %3x%4")
            .arg(edited.width())
            .arg(edited.height())
            .arg(fresh.width())
            .arg(fresh.height());
    const QImage a = edited.convertToFormat(QImage::Format_RGB32);
    const QImage b = fresh.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    QRect area;
    for (int y = 0; y < a.height(); ++y) {
        const auto *row_a = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *row_b = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (row_a[x] != row_b[x]) {
                ++count;
                area |= QRect(x, y, 1, 1);
            }
        }
    }
    if (count == 0)
        return {};
    return QStringLiteral("pixels: %1 differ, within %2").arg(count).arg(rect_text(area));
}

// The first paragraphs whose heights differ, in view or not.
inline QString heights_difference(const std::vector<qreal> &edited, const std::vector<qreal> &fresh)
{
    QStringList differing;
    int count = 0;
    for (std::size_t i = 0; i < std::min(edited.size(), fresh.size()); ++i) {
        if (edited[i] != fresh[i] && ++count <= 5)
            differing << QStringLiteral("%1: %2 for %3").arg(i).arg(edited[i]).arg(fresh[i]);
    }
    return QStringLiteral("heights: %1 of %2 paragraphs differ from the fresh ones (%3)")
        .arg(count)
        .arg(edited.size())
        .arg(differing.join(QStringLiteral(", ")));
}

// What differs between the edited window and the fresh one, one line per difference, each starting
// with what it is about.
inline QStringList differences(const Shown &edited, const Shown &fresh)
{
    QStringList found;
    if (edited.view_size != fresh.view_size)
        found << QStringLiteral("size: the view is %1x%2, the fresh one %3x%4")
                     .arg(edited.view_size.width())
                     .arg(edited.view_size.height())
                     .arg(fresh.view_size.width())
                     .arg(fresh.view_size.height());
    if (edited.figures != fresh.figures)
        found << QStringLiteral("figures: %1, fresh %2").arg(edited.figures.join(u' '), fresh.figures.join(u' '));
    if (edited.scroll_maximum != fresh.scroll_maximum || edited.scroll_page != fresh.scroll_page ||
        edited.scroll_bar_shown != fresh.scroll_bar_shown || edited.scroll_value != fresh.scroll_value)
        found << QStringLiteral("scroll bar: 0..%1 page %2 %3 at %4, fresh 0..%5 page %6 %7 at %8")
                     .arg(edited.scroll_maximum)
                     .arg(edited.scroll_page)
                     .arg(edited.scroll_bar_shown ? "shown" : "hidden")
                     .arg(edited.scroll_value)
                     .arg(fresh.scroll_maximum)
                     .arg(fresh.scroll_page)
                     .arg(fresh.scroll_bar_shown ? "shown" : "hidden")
                     .arg(fresh.scroll_value);
    if (edited.scroll_maximum != fresh.scroll_maximum)
        found << heights_difference(edited.heights, fresh.heights) +
                     QStringLiteral("; the last ends at %1, fresh %2, in a text %3 high, fresh %4")
                         .arg(edited.last_bottom)
                         .arg(fresh.last_bottom)
                         .arg(edited.document_height)
                         .arg(fresh.document_height);
    if (edited.caret != fresh.caret)
        found << QStringLiteral("caret: at %1 %2, fresh %3")
                     .arg(edited.position)
                     .arg(rect_text(edited.caret), rect_text(fresh.caret));
    if (edited.paragraphs.size() != fresh.paragraphs.size() ||
        (!edited.paragraphs.empty() && edited.paragraphs.front().number != fresh.paragraphs.front().number))
        found << QStringLiteral("paragraphs in view: %1 from %2, fresh %3 from %4")
                     .arg(edited.paragraphs.size())
                     .arg(edited.paragraphs.empty() ? -1 : edited.paragraphs.front().number)
                     .arg(fresh.paragraphs.size())
                     .arg(fresh.paragraphs.empty() ? -1 : fresh.paragraphs.front().number);
    const std::size_t common = std::min(edited.paragraphs.size(), fresh.paragraphs.size());
    for (std::size_t i = 0; i < common; ++i) {
        const Paragraph &e = edited.paragraphs[i];
        const Paragraph &f = fresh.paragraphs[i];
        if (e.rect != f.rect || e.lines != f.lines)
            found << QStringLiteral("layout: paragraph %1 (\"%2\") at %3 in %4 lines, fresh %5 in %6 lines")
                         .arg(e.number)
                         .arg(e.text.left(40))
                         .arg(rect_text(e.rect))
                         .arg(e.lines)
                         .arg(rect_text(f.rect))
                         .arg(f.lines);
        if (e.looks != f.looks)
            found << looks_difference(e, f);
    }
    if (edited.tints != fresh.tints)
        found << QStringLiteral("tints: %1, fresh %2").arg(tints_text(edited.tints), tints_text(fresh.tints));
    if (const QString pixels = pixels_difference(edited.picture, fresh.picture); !pixels.isEmpty())
        found << pixels;
    return found;
}

// What a difference is about: the words before its colon.
inline QString kind_of(const QString &difference)
{
    return difference.section(u':', 0, 0);
}

}  // namespace shown_editor
