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
// laid out from the event loop in short steps, once the text has stopped changing for a moment.
// Until a paragraph is laid out its height is estimated: from the height it had where the page,
// the font or the text option changed or an edit rewrote it without adding or removing
// paragraphs (scaled to a new page width), from its length otherwise. The document's
// size (and so the scroll bar) is the sum of laid out and estimated heights.
//
// A new page width (the view resized), font or text option, or a new text lays the paragraphs out
// afresh; the same page, font or option set again keeps them as they are. When the page
// is narrower than the text was, as many of them as its view shows are laid out when the size is
// next asked for: QTextEdit reads the size right after it sets a narrower page, with its
// scroll bars held, and keeps its scroll bar as it was when the height it reads is smaller than
// before and fits the view (its guard against a scroll bar that shows and hides for ever). An
// estimate there would hide the scroll bar of a text that does not fit.
//
// The document is as wide as the page, or as its widest line where one reaches past it; only the
// widths of such lines are kept (counted by width), so no edit makes a size query look at every
// paragraph.
//
// QTextDocument reports a change to those who follow the document before it tells its layout; one
// of them asking where a paragraph stands in between has the layout follow the change first, so
// that no one finds paragraphs that are not those of the text (the layout must be made before
// anything else connects to the document).
//
// A paragraph is laid out as QTextDocumentLayout lays out one of the root frame: the document's
// margin and default text option, the paragraph's alignment, direction, margins, indents, tab
// positions and line height. Frames other than the root, tables, floats, lists and page breaks
// are not laid out: an editor of plain text has none. Lines wrap at the page's width, as
// QTextEdit's WidgetWidth, FixedPixelWidth and NoWrap modes set it; QTextEdit's FixedColumnWidth
// mode is not followed (QTextEdit hands the column count to its own layout class alone), and
// neither are anchors, block markers nor QTextDocument's own page count.
//
// What holds after every change (checked in Debug and sanitizer builds, see
// platform/foundation/invariants.hpp): one paragraph for each block of the document (none while the
// page is null; a change reported but not yet followed aside); every paragraph before
// `first_unlaid_` laid out; each kept prefix sum the heights and spacings of the paragraphs before
// it; the total their sum; the counted widths exactly those of the paragraphs whose lines reach
// past the page.

#include "platform/foundation/work_in_steps.hpp"

#include <QAbstractTextDocumentLayout>
#include <QBasicTimer>
#include <QFont>
#include <QTextBlock>
#include <QTextOption>

#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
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
    // The height of the view that shows the text, which a narrower page lays out at once; without
    // one (0), the height of the tallest view.
    void setShownHeight(qreal height) { shown_height_ = height; }

    // Whether every paragraph is laid out, so that no height is an estimate.
    bool isComplete() const;
    // Lays out every paragraph not yet laid out.
    void layoutAll();

    // What of the invariants above is broken, or nothing.
    QString brokenInvariant() const;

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
        friend bool operator==(const Frame &, const Frame &) = default;
    };
    struct Paragraph {
        Fixed spacing = 0;  // the margin between it and the paragraph before
        Fixed height = 0;   // of its lines; estimated until it is laid out
        Fixed width = 0;    // how far its widest line reaches, its right margin included
        bool laid_out = false;
    };

    bool canLayout() const;
    Frame readFrame() const;
    // What every paragraph's lines depend on besides the page: the document's default font and
    // text option, its indent width and metrics.
    struct Setting {
        QFont font;
        Qt::Alignment alignment;
        QTextOption::WrapMode wrap = QTextOption::WordWrap;
        QTextOption::Flags flags;
        Qt::LayoutDirection direction = Qt::LayoutDirectionAuto;
        qreal tab_distance = 0;
        QList<QTextOption::Tab> tabs;
        qreal indent_width = 0;
        bool design_metrics = false;
        friend bool operator==(const Setting &, const Setting &) = default;
    };
    Setting readSetting() const;
    // Whether a report of the whole text (QTextDocument's way of saying that a page, font or
    // option was set) leaves every paragraph as it is laid out.
    bool changesNothing(int removed, int added, const Frame &frame, const Setting &setting) const;
    // Follows a change of the text: the paragraphs it reached are laid out again.
    void follow(int from, int removed, int added);
    // Follows the change QTextDocument has reported to those who follow it but not yet to its
    // layout, if there is one.
    void catchUp() const;
    void forget();
    // Lays the text out afresh; `width_before` is how wide it was (negative when it was not), and
    // `page_before` the page's width then.
    void restart(qreal width_before, Fixed page_before);
    void replace(int from, int added);
    // The paragraphs from `start` to `old_end` give way to `new_end - start` new ones.
    void resize(std::size_t start, std::size_t old_end, std::size_t new_end);
    std::size_t count() const { return paragraphs_.size(); }
    // The width the page gives a paragraph's lines; a paragraph wider than this widens the document.
    Fixed pageWidth() const { return frame_.right - frame_.left; }
    bool passesPage(Fixed width) const { return width > std::max<Fixed>(pageWidth(), 0); }
    void countWidth(Fixed width, int change) const;
    void checkInvariants() const;

    // Lays out paragraph `index` (`block`), and keeps its height and the spacing before it.
    void layoutBlock(std::size_t index, const QTextBlock &block) const;
    Paragraph layoutLines(const QTextBlock &block) const;
    Fixed spacingBefore(const QTextBlock &block) const;
    Fixed estimate(const QTextBlock &block) const;
    void set(std::size_t index, const Paragraph &paragraph) const;
    void markUnlaid(std::size_t from, std::size_t to, QTextBlock block) const;
    void estimateFrom(const std::vector<Paragraph> &before, Fixed page_before) const;
    // Marks them to be laid out again, their present heights and widths taken as the estimates.
    void markRelaid(std::size_t from, std::size_t to, QTextBlock block) const;
    Fixed heightOf(std::size_t from, std::size_t to) const;

    // Every paragraph from the top down to `index`, or down to the one at height `y`.
    void layoutThrough(std::size_t index) const;
    void layoutDownTo(qreal y) const;
    // From the top down to the height of the view that shows the text (or of the tallest view);
    // after a fresh start, when the size is first asked for.
    void layoutShown() const;
    // The size as it stands, laid out and estimated.
    QSizeF size() const;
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

    struct Change {
        int from = 0;
        int removed = 0;
        int added = 0;
    };
    mutable std::optional<Change> reported_;
    mutable bool shown_pending_ = false;
    // By block number.
    mutable std::vector<Paragraph> paragraphs_;
    // prefix_[i]: the heights of the paragraphs before i, spacing included; valid up to
    // prefix_valid_ (exclusive).
    mutable std::vector<Fixed> prefix_;
    mutable std::size_t prefix_valid_ = 0;
    mutable Fixed total_ = 0;
    // The widths of the paragraphs that reach past the page, each with how many do.
    mutable std::map<Fixed, std::size_t> overhanging_;
    // Every paragraph before this one is laid out.
    mutable std::size_t first_unlaid_ = 0;
    mutable Fixed line_estimate_ = 0;
    mutable qreal width_estimate_ = 0;
    Frame frame_;
    Setting setting_;
    bool forgotten_ = true;
    qreal laid_width_ = -1;
    int cursor_width_ = 1;
    qreal shown_height_ = 0;
    WorkInSteps background_{this};
    mutable QBasicTimer size_changed_;

    // The tests' way in, to plant a fault for the invariant check to find.
    friend class EditorTextLayoutProbe;
};

}  // namespace platform
