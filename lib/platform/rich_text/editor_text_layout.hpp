#pragma once
// The layout of a long text in an editor (a QTextEdit showing a plain text of many paragraphs).
//
// QTextDocument's own layout places every paragraph after an edit anew, each time: a keystroke
// near the top of a text of thousands of paragraphs walks all of them, however little it
// changed. This layout keeps each paragraph's height and finds a paragraph's place from the
// heights before it, so an edit lays out only the paragraphs it changed; the paragraphs after it
// move without being looked at.
//
// Paragraphs are laid out from the top when something asks for them (drawing, a hit test, a
// paragraph's rectangle, a caret moving there), always every paragraph down to the one asked
// for, so what is shown never moves because a paragraph above it was laid out late; the rest is
// laid out from the event loop in short steps, once the text has stopped changing for a moment. Until a paragraph is laid out its height is
// estimated from its length, and the document's size (and so the scroll bar) is the sum of laid
// out and estimated heights.
//
// A paragraph is laid out as QTextDocumentLayout lays out one of the root frame: the document's
// margin and default text option, the paragraph's alignment, direction, margins, indents, tab
// positions and line height. Frames other than the root, tables, floats, lists and page breaks
// are not laid out: an editor of plain text has none.

#include <QAbstractTextDocumentLayout>
#include <QBasicTimer>
#include <QTextBlock>

#include <cstddef>
#include <vector>

class QTextBlockFormat;

namespace platform {

class EditorTextLayout : public QAbstractTextDocumentLayout {
    Q_OBJECT
    // The caret's width in pixels, which QTextEdit sets and reads by this name.
    Q_PROPERTY(int cursorWidth READ cursorWidth WRITE setCursorWidth)
public:
    explicit EditorTextLayout(QTextDocument *document);
    ~EditorTextLayout() override;

    void draw(QPainter *painter, const PaintContext &context) override;
    int hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const override;
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override;
    QRectF frameBoundingRect(QTextFrame *frame) const override;
    QRectF blockBoundingRect(const QTextBlock &block) const override;

    int cursorWidth() const { return cursor_width_; }
    void setCursorWidth(int width);

    // Whether every paragraph is laid out, so that no height is an estimate.
    bool isComplete() const;
    // Lays out every paragraph not yet laid out.
    void layoutAll();

protected:
    void documentChanged(int from, int removed, int added) override;
    void timerEvent(QTimerEvent *event) override;

private:
    // Lengths in 1/64 pixel, rounded as QTextDocumentLayout rounds them, so that both place the
    // lines at the same pixels.
    using Fixed = long long;

    // The root frame's margins and the page's width, where a paragraph's lines may go.
    struct Frame {
        Fixed top = 0;
        Fixed bottom = 0;
        Fixed left = 0;     // where a paragraph's layout stands
        Fixed right = 0;    // where its lines end, before the paragraph's own margin
        Fixed margins = 0;  // left and right together
        bool wraps = true;
    };
    struct Paragraph {
        Fixed spacing = 0;  // the margin between it and the paragraph before
        Fixed height = 0;   // of its lines; estimated until it is laid out
        Fixed width = 0;    // how far its widest line reaches, its right margin included
        bool laid_out = false;
    };

    bool canLayout() const;
    Frame readFrame() const;
    void forget();
    void restart();
    void replace(int from, int added);
    std::size_t count() const { return paragraphs_.size(); }

    // Lays out paragraph `index` (`block`), and keeps its height and the spacing before it.
    void layoutBlock(std::size_t index, const QTextBlock &block) const;
    Paragraph layoutLines(const QTextBlock &block) const;
    Fixed spacingBefore(const QTextBlock &block) const;
    Fixed estimate(const QTextBlock &block) const;
    void set(std::size_t index, const Paragraph &paragraph) const;
    void markUnlaid(std::size_t from, std::size_t to, QTextBlock block) const;
    Fixed heightOf(std::size_t from, std::size_t to) const;

    // Every paragraph from the top down to `index`, or down to the one at height `y`.
    void layoutThrough(std::size_t index) const;
    void layoutDownTo(qreal y) const;
    template <typename More>
    bool layoutOnward(More more) const;
    void advanceLaidOut() const;
    // The height at which paragraph `index` starts, with the spacing before it.
    Fixed regionTop(std::size_t index) const;
    // The paragraph whose region (its spacing before it, then its lines) holds height `y`.
    std::size_t indexAt(Fixed y) const;
    // The paragraph's layout placed where it stands now.
    void place(std::size_t index, const QTextBlock &block) const;

    void drawBlock(QPainter *painter, const PaintContext &context, const QTextBlock &block, const QRectF &clip) const;
    int hitBlock(const QTextBlock &block, const QPointF &point, Qt::HitTestAccuracy accuracy, bool *exact) const;

    void sizeChangedLater() const;

    // By block number.
    mutable std::vector<Paragraph> paragraphs_;
    // prefix_[i]: the heights of the paragraphs before i, spacing included; valid up to
    // prefix_valid_ (exclusive).
    mutable std::vector<Fixed> prefix_;
    mutable std::size_t prefix_valid_ = 0;
    mutable Fixed total_ = 0;
    mutable Fixed widest_ = 0;  // of the paragraphs' widths; unknown while negative
    // Every paragraph before this one is laid out.
    mutable std::size_t first_unlaid_ = 0;
    mutable Fixed line_estimate_ = 0;
    mutable qreal width_estimate_ = 0;
    Frame frame_;
    bool forgotten_ = true;
    qreal laid_width_ = -1;
    int cursor_width_ = 1;
    QBasicTimer background_;
    mutable QBasicTimer size_changed_;
};

}  // namespace platform
