/*
 * Lays out and draws a QTextDocument as one column of paragraphs, putting off those not needed
 * yet. A reported change goes to follow, which ignores it, replaces the paragraphs touched or
 * starts over; paragraphs not laid out hold estimated heights. Questions about geometry, hit tests
 * and drawing first catch up with the document, then lay out as far down as they need, while a
 * timer works through the rest. Heights are summed in prefix_ and total_ and widths past the page
 * counted in overhanging_, and set keeps these in step with each paragraph it changes.
 */
#include "editor_text_layout.hpp"

#include "platform/foundation/invariants.hpp"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTimerEvent>

#include <algorithm>
#include <climits>
#include <cmath>

namespace platform {

namespace {

using Fixed = long long;

// 10.51 becomes 672 sixty-fourths, which is 10.5. Sums of such whole numbers are exact, so total_
// can be compared with a fresh sum in brokenInvariant.
constexpr Fixed toFixed(qreal value)
{
    return Fixed(value * 64);  // truncated, as QTextDocumentLayout does
}

constexpr qreal toReal(Fixed value)
{
    return qreal(value) / 64;
}

// Adds half a pixel and clears the bits below a whole one: 80 (1.25 pixels) becomes 64, and 96
// (1.5 pixels) becomes 128.
constexpr Fixed roundedToPixel(Fixed value)
{
    return (value + 32) & ~Fixed(63);
}

// An edit changing more paragraphs than this leaves them to be laid out as they are asked for;
// the event loop lays out the rest in steps once the text has rested (WorkInSteps).
constexpr std::size_t LAID_OUT_AT_ONCE = 64;
// No view shows more of a text than this many pixels, nor more than its screen's height.
constexpr qreal TALLEST_VIEW = 2160;

// What QTextDocumentLayout scales lengths by for a paint device of its own: its resolution over
// the screen's.
qreal deviceScale(const QPaintDevice *device)
{
    if (!device)
        return 1;
    // 96 stands when the application asks for it by attribute or has no primary screen.
    qreal screen = 96;
    if (!QCoreApplication::testAttribute(Qt::AA_Use96Dpi))
        if (const QScreen *primary = QGuiApplication::primaryScreen())
            screen = std::round(primary->logicalDotsPerInchY());
    return screen > 0 ? device->logicalDpiY() / screen : 1;
}

// A paragraph's alignment as it is drawn: leading and trailing turned into left and right.
Qt::Alignment visualAlignment(Qt::LayoutDirection direction, Qt::Alignment alignment)
{
    if (!(alignment & Qt::AlignHorizontal_Mask))
        alignment |= Qt::AlignLeft;
    // Left and right mean leading and trailing until AlignAbsolute is set. For right-to-left text
    // the XOR swaps the two, and the flag then keeps them from being swapped once more. Centred
    // and justified text passes unchanged.
    if (!(alignment & Qt::AlignAbsolute) && (alignment & (Qt::AlignLeft | Qt::AlignRight))) {
        if (direction == Qt::RightToLeft)
            alignment ^= (Qt::AlignLeft | Qt::AlignRight);
        alignment |= Qt::AlignAbsolute;
    }
    return alignment;
}

// The depth layoutShown goes to while shown_height_ is not set: the tallest screen, but at least
// TALLEST_VIEW.
qreal tallestView()
{
    qreal tallest = TALLEST_VIEW;
    for (const QScreen *screen : QGuiApplication::screens())
        tallest = std::max<qreal>(tallest, screen->geometry().height());
    return tallest;
}

struct LineHeights {
    Fixed advance = 0;     // to the next line
    Fixed bottom = 0;      // where the paragraph ends if this is its last line
    Fixed adjustment = 0;  // how far the line is drawn above its place
};

// The block's line height rule is applied twice: to ascent, descent and leading rounded up, for
// the step to the next line, and to the line's own height, for the paragraph's end. Under a rule
// of 150 percent a natural height of 20 gives a step of 30.
LineHeights lineHeights(const QTextBlockFormat &format, const QTextLine &line, qreal scaling)
{
    const qreal height = line.height();
    const qreal natural = std::ceil(line.ascent() + line.descent() + line.leading());
    LineHeights heights;
    heights.advance = toFixed(format.lineHeight(natural, scaling));
    heights.bottom = toFixed(format.lineHeight(height, scaling));
    const int type = format.lineHeightType();
    // A fixed height puts the baseline four fifths down: with a height of 20 and an ascent of 14
    // without leading the adjustment is 14 - 16 = -2, so the line is drawn 2 lower. With a minimum
    // height the room gained goes above the line.
    if (type == QTextBlockFormat::FixedHeight)
        heights.adjustment = toFixed(line.ascent() + std::max(line.leading(), qreal(0))) - heights.advance * 4 / 5;
    else if (type == QTextBlockFormat::MinimumHeight)
        heights.adjustment = toFixed(height) - heights.advance;
    return heights;
}

}  // namespace

EditorTextLayout::EditorTextLayout(QTextDocument *document) : QAbstractTextDocumentLayout(document)
{
    // QTextDocument tells those who follow its changes before it tells its layout, and they may
    // ask the layout where a paragraph stands (a highlighter finding what is in view): made
    // first, this connection hears of the change before them, and whoever asks before
    // QTextDocument's own call has the layout follow it first. That call comes after them all,
    // with what they changed too, and is followed whole.
    connect(document, &QTextDocument::contentsChange, this, [this](int from, int removed, int added) {
        // The change is only noted here; catchUp or documentChanged acts on it.
        reported_ = Change{from, removed, added};
    });
}

EditorTextLayout::~EditorTextLayout() = default;

void EditorTextLayout::setCursorWidth(int width)
{
    // drawBlock uses the width at the next paint; nothing is drawn again here.
    cursor_width_ = width;
}

bool EditorTextLayout::canLayout() const
{
    // A page size is null only when both sides are 0, so a page of width -1, on which lines do not
    // wrap, can be laid out.
    return document() && !document()->pageSize().isNull() && !forgotten_;
}

// What decides about line breaks and heights besides the text and the frame. follow compares it
// with the setting last used to see whether the heights it holds still count.
EditorTextLayout::Setting EditorTextLayout::readSetting() const
{
    const QTextDocument *text = document();
    const QTextOption option = text->defaultTextOption();
    return {text->defaultFont(), option.alignment(),     option.wrapMode(),
            option.flags(),      option.textDirection(), option.tabStopDistance(),
            option.tabs(),       text->indentWidth(),    text->useDesignMetrics()};
}

bool EditorTextLayout::changesNothing(int removed, int added, const Frame &frame, const Setting &setting) const
{
    // Nothing removed and every character added is how QTextDocument reports a new page size, font
    // or text option. It needs no work only when the page width, frame and setting are as before
    // and the paragraphs held match the blocks in number.
    const QTextDocument *text = document();
    return removed == 0 && added == text->characterCount() && !forgotten_ && laid_width_ == text->pageSize().width() &&
           frame == frame_ && setting == setting_ && count() == std::size_t(text->blockCount());
}

EditorTextLayout::Frame EditorTextLayout::readFrame() const
{
    const QTextFrameFormat format = document()->rootFrame()->frameFormat();
    const qreal scale = deviceScale(paintDevice());
    // Each length is rounded to whole pixels on its own, before any are added up.
    auto length = [scale](qreal value) { return roundedToPixel(toFixed(value * scale)); };
    const Fixed edge = length(format.border()) + length(format.padding());
    Frame frame;
    frame.top = length(format.topMargin()) + edge;
    frame.bottom = length(format.bottomMargin()) + edge;
    frame.left = length(format.leftMargin()) + edge;
    // What both sides take together. With side margins of 4, no border or padding and a page 200
    // wide, left is 4, right 196 and margins 8, each held in 64ths.
    frame.margins = frame.left + length(format.rightMargin()) + edge;
    const qreal width = document()->pageSize().width();
    frame.wraps = width >= 0;
    // Without a width the lines do not wrap, and each is as long as its text.
    frame.right = toFixed(std::max<qreal>(width, 0)) - length(format.rightMargin()) - edge;
    return frame;
}

// ---- following the document ----

void EditorTextLayout::documentChanged(int from, int removed, int added)
{
    // This report takes the place of the one noted, which isComplete, called from follow, would
    // otherwise have followed a second time.
    reported_.reset();
    follow(from, removed, added);
}

void EditorTextLayout::catchUp() const
{
    if (!reported_)
        return;
    const Change change = *reported_;
    // Cleared before follow runs, because follow asks isComplete, which comes back here; a change
    // still noted would be followed again from within itself.
    reported_.reset();
    const_cast<EditorTextLayout *>(this)->follow(change.from, change.removed, change.added);
}

void EditorTextLayout::follow(int from, int removed, int added)
{
    QTextDocument *text = document();
    if (text->pageSize().isNull()) {
        // Without a page the paragraphs are only forgotten; they are laid out again once it
        // comes back. The changed ones lose their lines at once, which a text cursor would
        // otherwise still move along.
        QTextBlock end = text->findBlock(from + added);
        // end is the first block after the change, or an invalid one, with which the loop runs to
        // the end of the document.
        end = end.isValid() ? end.next() : QTextBlock();
        for (QTextBlock block = text->findBlock(from); block.isValid() && block != end; block = block.next())
            block.clearLayout();
        forget();
        return;
    }
    // Read before frame_ is replaced below, since size works with frame_; restart compares the new
    // page with these.
    const qreal width_before = size().width();
    const Fixed page_before = pageWidth();
    const Frame frame = readFrame();
    const Setting setting = readSetting();
    // QTextEdit and the editor set the same page, font and option again and again; laying the
    // text out afresh each time would cost a pass over every paragraph.
    if (changesNothing(removed, added, frame, setting))
        return;
    // Heights hold only for the page width, frame and setting they were made with, so a difference
    // in one of them starts over even when the report itself names a small edit.
    const bool whole = (removed == 0 && added == text->characterCount()) || forgotten_ ||
                       laid_width_ != text->pageSize().width() || !(frame == frame_) || !(setting == setting_);
    // Stored before anything is laid out, because estimates and lines take their edges from
    // frame_.
    frame_ = frame;
    setting_ = setting;
    if (whole)
        restart(width_before, page_before);
    else
        replace(from, added);
    // Paragraphs left with estimates are for the background steps to finish.
    if (!isComplete())
        background_.textChanged();
    checkInvariants();
}

// Drops the paragraphs together with the sums and counts made from them, which is the state
// brokenInvariant expects while there is no page. Until restart clears forgotten_, canLayout
// answers false.
void EditorTextLayout::forget()
{
    forgotten_ = true;
    shown_pending_ = false;
    background_.stop();
    paragraphs_.clear();
    overhanging_.clear();
    prefix_.clear();
    prefix_valid_ = 0;
    total_ = 0;
    first_unlaid_ = 0;
}

void EditorTextLayout::restart(qreal width_before, Fixed page_before)
{
    // The old paragraphs must be taken before forget clears them. They serve only when there are
    // as many as there are blocks now, since estimateFrom matches them by index alone.
    std::vector<Paragraph> before;
    if (!forgotten_ && count() == std::size_t(document()->blockCount()))
        before.swap(paragraphs_);
    forget();
    forgotten_ = false;
    laid_width_ = document()->pageSize().width();
    const std::size_t blocks = std::size_t(document()->blockCount());
    paragraphs_.assign(blocks, Paragraph());
    // One entry more than there are paragraphs: the last is the sum of them all.
    prefix_.assign(blocks + 1, 0);
    // Estimates from the length of the text come first; estimateFrom writes over them where old
    // heights are at hand.
    markUnlaid(0, blocks, document()->begin());
    if (!before.empty())
        estimateFrom(before, page_before);
    // Where QTextEdit's guard can keep the scroll bar as it was: a page narrower than the text was.
    shown_pending_ = laid_width_ < width_before;
    emit documentSizeChanged(size());
    emit update(QRectF(0, 0, qreal(INT_MAX), qreal(INT_MAX)));
}

// The paragraphs from the one holding `from` to the one holding the character after the change
// are new; the rest keep their heights, the ones after the change in their new places.
void EditorTextLayout::replace(int from, int added)
{
    QTextDocument *text = document();
    const std::size_t old_count = count();
    const std::size_t new_count = std::size_t(text->blockCount());
    QTextBlock first = text->findBlock(from);
    if (!first.isValid())
        first = text->lastBlock();
    // A position behind the last character has no block, so the last paragraph is taken.
    QTextBlock last = text->findBlock(from + added);
    if (!last.isValid())
        last = text->lastBlock();
    const std::size_t start = std::size_t(first.blockNumber());
    const std::size_t new_end = std::size_t(last.blockNumber()) + 1;
    // As many paragraphs follow the change as did before it, which gives its old end from the new
    // one. Enter pressed in paragraph 3 of 10 makes 11: start is 3, new_end 5 and old_end 5 - 11 +
    // 10 = 4, so one old paragraph gives way to two. The sum is signed because a report that does
    // not fit can take it below zero.
    const auto old_end = qsizetype(new_end) - qsizetype(new_count) + qsizetype(old_count);
    if (old_end <= qsizetype(start) || std::size_t(old_end) > old_count) {
        restart(-1, pageWidth());  // a report that does not fit what is known: start over
        return;
    }
    // Top, size and height are read while the old paragraphs are still in place, for the
    // comparison at the end.
    const Fixed top = regionTop(start);
    const QSizeF old_size = size();
    // With the spacing before the paragraph after the change, which depends on the last one.
    const Fixed old_height = heightOf(start, std::min(std::size_t(old_end) + 1, old_count));

    if (new_end - start <= LAID_OUT_AT_ONCE) {
        resize(start, std::size_t(old_end), new_end);
        QTextBlock block = first;
        for (auto i = start; i < new_end; ++i, block = block.next())
            layoutBlock(i, block);
    } else if (new_count == old_count) {
        // Rewritten in place (gaps made or removed all over, and undone): each paragraph most
        // likely keeps about the height it had, a far better estimate than its length.
        markRelaid(start, new_end, first);
    } else {
        // With another number of paragraphs the old heights cannot be matched to the new ones, so
        // these are estimated from their length.
        resize(start, std::size_t(old_end), new_end);
        markUnlaid(start, new_end, first);
    }
    if (new_end < new_count) {
        // The lines of this paragraph stay as they are. Its new spacing goes in through set, so
        // that the sums follow.
        Paragraph next = paragraphs_[new_end];
        next.spacing = spacingBefore(last.next());
        set(new_end, next);
    }
    // Laying out the changed paragraphs may have closed the gap before others laid out earlier.
    advanceLaidOut();

    // Measured over the same stretch as old_height, one paragraph past the change. If the two are
    // equal, nothing below has moved.
    const Fixed new_height = heightOf(start, std::min(new_end + 1, new_count));
    if (size() != old_size)
        emit documentSizeChanged(size());
    // What moved is to be drawn again: the changed paragraphs, and all below if their height
    // changed.
    const qreal height = new_height == old_height ? toReal(new_height) : qreal(INT_MAX);
    emit update(QRectF(0, toReal(top), qreal(INT_MAX), height));
}

void EditorTextLayout::resize(std::size_t start, std::size_t old_end, std::size_t new_end)
{
    // Emptying the paragraphs through set takes their heights out of total_ and their widths out
    // of overhanging_; erasing them alone would leave both counting paragraphs that are gone.
    for (auto i = start; i < old_end; ++i)
        set(i, Paragraph());
    paragraphs_.erase(paragraphs_.begin() + qsizetype(start), paragraphs_.begin() + qsizetype(old_end));
    paragraphs_.insert(paragraphs_.begin() + qsizetype(start), new_end - start, Paragraph());
    prefix_.resize(count() + 1);
    // prefix_[start] sums only the paragraphs before start, so it still holds, while the entries
    // after it do not.
    prefix_valid_ = std::min(prefix_valid_, start + 1);
    // An index past the change moves along with its paragraph: from 7 to 8 when old_end is 4 and
    // new_end 5. The new paragraphs before it are not laid out at this point; replace lays them
    // out or marks them, and marking lowers the index again.
    if (first_unlaid_ >= old_end)
        first_unlaid_ = first_unlaid_ + new_end - old_end;
    else
        first_unlaid_ = std::min(first_unlaid_, start);
}

EditorTextLayout::Fixed EditorTextLayout::heightOf(std::size_t from, std::size_t to) const
{
    // Adds up the paragraphs directly and leaves the prefix sums, which are filled on demand, as
    // they are.
    Fixed height = 0;
    for (auto i = from; i < to; ++i)
        height += paragraphs_[i].spacing + paragraphs_[i].height;
    return height;
}

void EditorTextLayout::markUnlaid(std::size_t from, std::size_t to, QTextBlock block) const
{
    for (auto i = from; i < to && block.isValid(); ++i, block = block.next()) {
        block.clearLayout();
        set(i, Paragraph{0, estimate(block), 0, false});
    }
    // Only ever lowered here, since a paragraph before `from` may be waiting as well.
    first_unlaid_ = std::min(first_unlaid_, from);
}

// The same paragraphs laid out afresh (a new page width, font or text option): each is estimated
// from the height it had, in lines of the width it has now.
void EditorTextLayout::estimateFrom(const std::vector<Paragraph> &before, Fixed page_before) const
{
    const Fixed page = pageWidth();
    const bool scaled = page_before > 0 && page > 0 && page_before != page;
    for (std::size_t i = 0; i < count(); ++i) {
        const Paragraph &kept = before[i];
        Fixed height = kept.height;
        // The height grows as the page narrows: 80 pixels on a width of 600 become 120 on 400. On
        // a wider page it shrinks, but not below one line. A height of 0 stays 0.
        if (scaled && height > 0)
            height = std::max(line_estimate_, Fixed(std::ceil(qreal(height) * qreal(page_before) / qreal(page))));
        set(i, Paragraph{kept.spacing, height, 0, false});
    }
}

void EditorTextLayout::markRelaid(std::size_t from, std::size_t to, QTextBlock block) const
{
    for (auto i = from; i < to && block.isValid(); ++i, block = block.next()) {
        block.clearLayout();
        // The width is kept along with the height, so that the document does not change its width
        // while these paragraphs wait. A hidden one gets no height.
        const Paragraph &kept = paragraphs_[i];
        set(i, Paragraph{kept.spacing, block.isVisible() ? kept.height : 0, kept.width, false});
    }
    first_unlaid_ = std::min(first_unlaid_, from);
}

// ---- laying out paragraphs ----

EditorTextLayout::Fixed EditorTextLayout::estimate(const QTextBlock &block) const
{
    if (!block.isVisible())
        return 0;
    // Made from the default font the first time; from then on layoutBlock puts in the height of
    // each paragraph it finds to have one line.
    if (line_estimate_ == 0) {
        const QFontMetricsF metrics(document()->defaultFont());
        line_estimate_ = toFixed(std::ceil(metrics.height()) * 1.2);
        width_estimate_ = metrics.averageCharWidth();
    }
    const qreal line_width = toReal(frame_.right - frame_.left);
    qreal lines = 1;
    // 500 characters of an average width of 8 need 4000 pixels, which makes 7 lines of 600. Where
    // lines do not wrap, a paragraph counts as one line.
    if (frame_.wraps && line_width > 0)
        lines = std::max<qreal>(1, std::ceil(qreal(block.length()) * width_estimate_ / line_width));
    return Fixed(lines) * line_estimate_;
}

EditorTextLayout::Fixed EditorTextLayout::spacingBefore(const QTextBlock &block) const
{
    const QTextBlock previous = block.previous();
    if (!previous.isValid() || !block.isVisible())
        return 0;
    // The two margins overlap and do not add up: 12 below one paragraph and 8 above the next leave
    // 12 between them.
    qreal margin = std::max(block.blockFormat().topMargin(), previous.blockFormat().bottomMargin());
    if (margin > 0)
        margin *= deviceScale(paintDevice());
    return toFixed(margin);
}

// Changes to a single paragraph go through here, which keeps total_, overhanging_ and
// prefix_valid_ in step with it. first_unlaid_ is not touched and remains the caller's to adjust.
void EditorTextLayout::set(std::size_t index, const Paragraph &paragraph) const
{
    Paragraph &kept = paragraphs_[index];
    const Fixed change = paragraph.spacing + paragraph.height - kept.spacing - kept.height;
    if (kept.width != paragraph.width) {
        countWidth(kept.width, -1);
        countWidth(paragraph.width, 1);
    }
    kept = paragraph;
    if (change == 0)
        return;
    total_ += change;
    // The sum at index covers only the paragraphs before this one and stays valid; the later ones
    // are made again when regionTop needs them.
    prefix_valid_ = std::min(prefix_valid_, index + 1);
}

void EditorTextLayout::countWidth(Fixed width, int change) const
{
    // Only widths past the page are counted, by how many paragraphs have them, so the last key is
    // the widest. With two paragraphs of 900 and one of 700, shortening one of the wide ones
    // leaves 900, and shortening both leaves 700, without a pass over the text.
    if (!passesPage(width))
        return;
    if (change > 0) {
        ++overhanging_[width];
        return;
    }
    const auto counted = overhanging_.find(width);
    // An entry that reaches 0 is removed, as size would otherwise go on taking it for the widest.
    if (counted != overhanging_.end() && --counted->second == 0)
        overhanging_.erase(counted);
}

void EditorTextLayout::layoutBlock(std::size_t index, const QTextBlock &block) const
{
    // A hidden paragraph counts as laid out with no size, so that first_unlaid_ can move past it.
    if (!block.isVisible()) {
        block.layout()->clearLayout();
        set(index, Paragraph{0, 0, 0, true});
        return;
    }
    Paragraph paragraph = layoutLines(block);
    // Kept apart from the height of the lines, since it can change with the paragraph before while
    // the lines stay; replace makes use of that.
    paragraph.spacing = spacingBefore(block);
    set(index, paragraph);
    // Paragraphs not yet laid out are estimated in lines of the height one of one line has.
    if (block.layout()->lineCount() == 1)
        line_estimate_ = paragraph.height;
}

// As QTextDocumentLayout lays out a paragraph of the root frame, lines placed from the layout's
// top.
EditorTextLayout::Paragraph EditorTextLayout::layoutLines(const QTextBlock &block) const
{
    const QTextBlockFormat format = block.blockFormat();
    QTextLayout *lines = block.layout();
    const Qt::LayoutDirection direction = block.textDirection();
    const qreal scale = deviceScale(paintDevice());

    Fixed extra_margin = 0;
    QTextOption option = document()->defaultTextOption();
    // Room for a mark at the paragraph's end, as wide as the sign 0x21B5 in the block's font.
    if (option.flags() & QTextOption::AddSpaceForLineAndParagraphSeparators)
        extra_margin = toFixed(QFontMetricsF(block.charFormat().font()).horizontalAdvance(QChar(0x21B5)));
    const Fixed indent = toFixed(format.indent() * document()->indentWidth() * scale);
    // The indent belongs to the leading side and the room for the mark to the trailing one, so the
    // two change places for right-to-left text.
    const Fixed left_margin = toFixed(format.leftMargin()) + (direction == Qt::RightToLeft ? extra_margin : indent);
    const Fixed right_margin = toFixed(format.rightMargin()) + (direction == Qt::RightToLeft ? indent : extra_margin);

    option.setTextDirection(direction);
    option.setTabs(format.tabPositions());
    Qt::Alignment alignment = option.alignment();
    // The block's own alignment counts only where one is set; otherwise the document's stands.
    if (format.hasProperty(QTextFormat::BlockAlignment))
        alignment = format.alignment();
    option.setAlignment(visualAlignment(direction, alignment));
    // ManualWrap breaks a line only at the line separators in the text.
    if (format.nonBreakableLines() || !frame_.wraps)
        option.setWrapMode(QTextOption::ManualWrap);
    lines->setTextOption(option);
    // Noted before the loop, which changes the wrap mode in option as it goes.
    const bool word_or_anywhere = option.wrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere;

    const Fixed line_left = frame_.left + left_margin;
    const Fixed line_right = frame_.right - right_margin;
    const Fixed text_indent = toFixed(format.textIndent());
    Paragraph paragraph{0, 0, 0, true};
    Fixed y = 0;
    Fixed bottom = 0;
    bool first = true;
    lines->beginLayout();
    for (QTextLine line = lines->createLine(); line.isValid(); line = lines->createLine()) {
        line.setLeadingIncluded(true);
        Fixed left = line_left;
        Fixed right = line_right;
        // The text indent applies to the first line alone, on the side where its text starts; a
        // negative one lets that line begin further out.
        if (first) {
            if (direction == Qt::LeftToRight)
                left += text_indent;
            else
                right -= text_indent;
            first = false;
        }
        line.setLineWidth(toReal(right - left));
        if (toFixed(line.naturalTextWidth()) > right - left) {
            // A word wider than the line: QTextDocumentLayout breaks it anywhere once more.
            line.setLineWidth(toReal(right - left));
            if (toFixed(line.naturalTextWidth()) > right - left) {
                if (word_or_anywhere) {
                    option.setWrapMode(QTextOption::WrapAnywhere);
                    lines->setTextOption(option);
                }
                // A line that still does not fit is made as wide as its text, so a paragraph can
                // reach past the page.
                line.setLineWidth(std::max(line.naturalTextWidth(), toReal(right - left)));
                if (word_or_anywhere) {
                    option.setWrapMode(QTextOption::WordWrap);
                    lines->setTextOption(option);
                }
            }
        }
        const LineHeights heights = lineHeights(format, line, scale);
        // Counted from the frame's left edge and the top of the paragraph's lines, where place
        // later puts the whole layout. A paragraph that only moves therefore keeps its lines.
        line.setPosition(QPointF(toReal(left - frame_.left), toReal(y - heights.adjustment)));
        bottom = y + heights.bottom;
        y += heights.advance;
        // The reach of the text itself and not of the line, which is given all the room there is
        // even when its text is short.
        paragraph.width = std::max(paragraph.width, toFixed(line.x() + line.naturalTextWidth()) + right_margin);
    }
    lines->endLayout();
    // Depending on the line height rule, the last line's own end or the place of a line after it
    // lies lower; the larger value counts.
    paragraph.height = std::max(y, bottom);
    return paragraph;
}

// Paragraphs before first_unlaid_ are all laid out. Later ones may be as well, after an edit
// further down, and are passed here once the gap before them closes.
void EditorTextLayout::advanceLaidOut() const
{
    while (first_unlaid_ < count() && paragraphs_[first_unlaid_].laid_out)
        ++first_unlaid_;
}

// Lays out the paragraphs from the first one not laid out on, while `more(index)` says so; true
// when the document's size changed.
template <typename More>
bool EditorTextLayout::layoutOnward(More more) const
{
    advanceLaidOut();
    if (first_unlaid_ >= count())
        return false;
    // size is asked and not documentSize, which could start laying out on its own.
    const QSizeF before = size();
    QTextBlock block = document()->findBlockByNumber(int(first_unlaid_));
    // `more` is asked again for each paragraph, when those above it have their real heights, so a
    // limit given as a depth is held against true positions. Paragraphs already laid out are
    // passed over.
    for (auto i = first_unlaid_; i < count() && block.isValid() && more(i); ++i, block = block.next())
        if (!paragraphs_[i].laid_out)
            layoutBlock(i, block);
    advanceLaidOut();
    checkInvariants();
    return size() != before;
}

void EditorTextLayout::layoutThrough(std::size_t index) const
{
    // A caller here is in the middle of a question or a paint, so the new size is announced later
    // from the event loop.
    if (layoutOnward([index](std::size_t i) { return i <= index; }))
        sizeChangedLater();
}

void EditorTextLayout::layoutDownTo(qreal y) const
{
    const Fixed limit = toFixed(y);
    // A paragraph that begins right at the limit is still laid out. Where paragraphs turn out
    // shorter than estimated, more of them fit above the limit and the work goes on further down.
    if (layoutOnward([this, limit](std::size_t i) { return regionTop(i) <= limit; }))
        sizeChangedLater();
}

void EditorTextLayout::layoutShown() const
{
    // Sends no signal for a changed size, as documentSize, which calls this, returns the new size
    // itself.
    shown_pending_ = false;
    const Fixed limit = toFixed(shown_height_ > 0 ? shown_height_ : tallestView());
    layoutOnward([this, limit](std::size_t i) { return regionTop(i) <= limit; });
}

void EditorTextLayout::layoutAll()
{
    catchUp();
    if (canLayout() && count() > 0)
        layoutThrough(count() - 1);
    // The background steps have nothing left to do after this.
    background_.stop();
}

bool EditorTextLayout::isComplete() const
{
    catchUp();
    advanceLaidOut();
    return first_unlaid_ >= count();
}

void EditorTextLayout::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == size_changed_.timerId()) {
        // A QBasicTimer repeats until it is stopped. Stopping it before the signal also lets a
        // slot ask for another one.
        size_changed_.stop();
        emit documentSizeChanged(size());
        return;
    }
    if (!background_.owns(event))
        return QAbstractTextDocumentLayout::timerEvent(event);
    catchUp();
    bool resized = false;
    // The step lays out paragraphs while inTime allows it and tells background_ through its result
    // whether any are left. The size is announced after the step, so that slots do not run in the
    // middle of it.
    background_.step([&](const auto &inTime) {
        resized = canLayout() && layoutOnward([&inTime](std::size_t) { return inTime(); });
        return canLayout() && !isComplete();
    });
    if (resized)
        emit documentSizeChanged(size());
}

void EditorTextLayout::sizeChangedLater() const
{
    // A timer already running is left alone, so several changes before the event loop's next turn
    // make one signal.
    if (!size_changed_.isActive())
        size_changed_.start(0, const_cast<EditorTextLayout *>(this));
}

// ---- geometry ----

EditorTextLayout::Fixed EditorTextLayout::regionTop(std::size_t index) const
{
    if (prefix_valid_ == 0) {
        prefix_[0] = 0;
        prefix_valid_ = 1;
    }
    // Fills in only the sums missing up to index, which may be count() for the end of the last
    // paragraph. Heights of 20 and 20 with a spacing of 10 before the second give 0, 20 and 50.
    // The second region thus begins at 20 with its spacing, and its text at 30.
    for (; prefix_valid_ <= index; ++prefix_valid_)
        prefix_[prefix_valid_] =
            prefix_[prefix_valid_ - 1] + paragraphs_[prefix_valid_ - 1].spacing + paragraphs_[prefix_valid_ - 1].height;
    return frame_.top + prefix_[index];
}

std::size_t EditorTextLayout::indexAt(Fixed y) const
{
    if (count() == 0)
        return 0;
    // Fills in the sums for all paragraphs, as the search below needs them valid throughout.
    regionTop(count());
    const Fixed inside = y - frame_.top;
    // Finds the last paragraph that begins at or above y. With the sums 0, 20 and 20, where the
    // second paragraph is hidden and has no height, 20 leads to the third. A point above the text
    // gives the first paragraph and one below it the last.
    const auto after = std::upper_bound(prefix_.begin(), prefix_.begin() + qsizetype(count()), inside);
    return after == prefix_.begin() ? 0 : std::size_t(after - prefix_.begin() - 1);
}

// Heights above may have changed since this block was last placed, so its position is set anew
// before it is measured, hit or drawn. The lines begin below the spacing, which is part of the
// region.
void EditorTextLayout::place(std::size_t index, const QTextBlock &block) const
{
    const QPointF position(toReal(frame_.left), toReal(regionTop(index) + paragraphs_[index].spacing));
    QTextLayout *lines = block.layout();
    if (lines->position() != position)
        lines->setPosition(position);
}

QSizeF EditorTextLayout::documentSize() const
{
    catchUp();
    // After a restart on a narrower page, what a view can show is laid out before the size is
    // given, so that the answer rests on real heights there.
    if (shown_pending_ && canLayout())
        layoutShown();
    return size();
}

// Gives the size as it stands, without catching up or laying anything out, so the layout's own
// methods can ask for it midway. Until all is laid out, the height is partly an estimate.
QSizeF EditorTextLayout::size() const
{
    if (!canLayout())
        return {};
    // As wide as the page, or as the widest line where one is wider.
    const Fixed widest = overhanging_.empty() ? 0 : overhanging_.rbegin()->first;
    const Fixed width = std::max(pageWidth(), widest) + frame_.margins;
    return {toReal(width), toReal(frame_.top + total_ + frame_.bottom)};
}

QRectF EditorTextLayout::frameBoundingRect(QTextFrame *frame) const
{
    // Only the root frame has a place here; another frame gets an empty rectangle.
    if (frame != document()->rootFrame())
        return {};
    return {QPointF(0, 0), documentSize()};
}

QRectF EditorTextLayout::blockBoundingRect(const QTextBlock &block) const
{
    catchUp();
    if (!canLayout() || !block.isValid() || !block.isVisible())
        return {};
    const auto index = std::size_t(block.blockNumber());
    if (index >= count())
        return {};
    // The paragraphs above are laid out too, because this one's place is the sum of their heights.
    layoutThrough(index);
    place(index, block);
    const QTextLayout *lines = block.layout();
    QRectF rect = lines->boundingRect();
    rect.moveTopLeft(lines->position());
    return rect;
}

// ---- hit testing ----

int EditorTextLayout::hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const
{
    catchUp();
    if (!canLayout() || count() == 0)
        return -1;
    // Has to come before indexAt, which would otherwise search among estimated heights.
    layoutDownTo(point.y());
    const std::size_t index = indexAt(toFixed(point.y()));
    const QTextBlock block = document()->findBlockByNumber(int(index));
    if (!block.isValid())
        return -1;
    if (!paragraphs_[index].laid_out)
        layoutThrough(index);
    place(index, block);
    bool exact = false;
    int position = hitBlock(block, point, accuracy, &exact);
    if (accuracy == Qt::ExactHit && !exact)
        return -1;
    // While an input method is composing, positions in the block also count its preedit text,
    // which the document does not hold yet, so the upper bound grows by as much.
    int last = document()->rootFrame()->lastPosition();
    if (!block.layout()->preeditAreaText().isEmpty())
        last += int(block.layout()->preeditAreaText().size());
    return std::clamp(position, 0, last);
}

// The position in `block` nearest to `point`, as QTextDocumentLayout finds it; `exact` when the
// point is on a line's text.
int EditorTextLayout::hitBlock(const QTextBlock &block, const QPointF &point, Qt::HitTestAccuracy accuracy,
                               bool *exact) const
{
    const QTextLayout *lines = block.layout();
    const QRectF area = lines->boundingRect().translated(lines->position());
    // A point in the spacing above goes to the block's start, and one below its lines to the
    // position after the block, which hitTest clamps to the end of the document. For both, `exact`
    // stays false.
    if (point.y() < area.top())
        return block.position();
    if (point.y() > area.bottom())
        return block.position() + block.length();
    const QPointF inside = point - lines->position();
    int offset = 0;
    for (int i = 0; i < lines->lineCount(); ++i) {
        const QTextLine line = lines->lineAt(i);
        const QRectF rect = line.naturalTextRect();
        // A line above the point moves the offset to its end, and one below holds it to its own
        // start at most, so a point between two lines lands where they meet. An edge shared by two
        // lines belongs to the lower one.
        if (rect.top() > inside.y()) {
            offset = std::min(offset, line.textStart());
        } else if (rect.bottom() <= inside.y()) {
            offset = std::max(offset, line.textStart() + line.textLength());
        } else {
            *exact = rect.left() <= inside.x() && rect.right() >= inside.x();
            // An exact hit gives the character under the point, any other the nearest place
            // between two characters.
            offset = line.xToCursor(inside.x(), accuracy == Qt::ExactHit ? QTextLine::CursorOnCharacter
                                                                         : QTextLine::CursorBetweenCharacters);
            break;
        }
    }
    return block.position() + offset;
}

// ---- drawing ----

void EditorTextLayout::draw(QPainter *painter, const PaintContext &context)
{
    catchUp();
    if (!canLayout() || count() == 0)
        return;
    const bool clipped = context.clip.isValid();
    // The clip can be matched to paragraphs only after the heights above its lower edge are real,
    // so this comes before indexAt.
    if (clipped)
        layoutDownTo(context.clip.bottom());
    else
        layoutAll();
    // Leaves out the margins at the sides: for a size 200 wide, with left at 4 and margins of 8,
    // drawing is held between 4 and 196.
    const QRectF bounds =
        QRectF(QPointF(0, 0), size()).adjusted(toReal(frame_.left), 0, toReal(frame_.left - frame_.margins), 0);
    std::size_t index = clipped ? indexAt(toFixed(context.clip.top())) : 0;
    for (QTextBlock block = document()->findBlockByNumber(int(index)); block.isValid() && index < count();
         block = block.next(), ++index) {
        if (clipped && toReal(regionTop(index)) > context.clip.bottom())
            break;
        if (!paragraphs_[index].laid_out)
            layoutThrough(index);
        place(index, block);
        drawBlock(painter, context, block, clipped ? (context.clip & bounds) : bounds);
    }
}

// As QTextDocumentLayout draws a paragraph: its background, the selections within it, the text
// in the palette's text colour, then the caret.
void EditorTextLayout::drawBlock(QPainter *painter, const PaintContext &context, const QTextBlock &block,
                                 const QRectF &clip) const
{
    const QTextLayout *lines = block.layout();
    // Relies on place having been called for this block; the area is then in the document's
    // coordinates, like the clip.
    const QRectF area = lines->boundingRect().translated(lines->position());
    if (!block.isVisible() ||
        (context.clip.isValid() && (area.bottom() < context.clip.y() || area.top() > context.clip.bottom())))
        return;
    const QBrush background = block.blockFormat().background();
    if (background != Qt::NoBrush)
        painter->fillRect(area, background);

    const int start = block.position();
    const int length = block.length();
    QList<QTextLayout::FormatRange> selections;
    for (const Selection &range : context.selections) {
        // Counted from the block's start. A selection begun in an earlier paragraph has a negative
        // `from`, and one that goes on below has a `to` past the block's length.
        const int from = range.cursor.selectionStart() - start;
        const int to = range.cursor.selectionEnd() - start;
        if (from < length && to > 0 && to > from) {
            selections.append({from, to - from, range.format});
        } else if (!range.cursor.hasSelection() && range.format.hasProperty(QTextFormat::FullWidthSelection) &&
                   block.contains(range.cursor.position())) {
            // A full-width selection needs no selected text, only a place to name its line.
            const QTextLine line = lines->lineForTextPosition(range.cursor.position() - start);
            QTextLayout::FormatRange whole{line.textStart(), line.textLength(), range.format};
            // The block's length counts the separator at its end. For "abc" it is 4, and the last
            // line ends at 3 = 4 - 1, so the range grows to 4 and takes in the separator.
            if (whole.start + whole.length == length - 1)
                ++whole.length;  // with the paragraph's end
            selections.append(whole);
        }
    }

    // The pen is put back at the end, so that the caller's painter keeps its own colour.
    const QPen pen = painter->pen();
    painter->setPen(context.palette.color(QPalette::Text));
    // The layout carries its position from place, so the offset given here is zero.
    lines->draw(painter, QPointF(), selections, clip);
    const int caret = context.cursorPosition;
    // A position of -1 draws no caret. Values below that count into the preedit text: -2 is its
    // start, and -5 is 3 characters further on.
    if ((caret >= start && caret < start + length) || (caret < -1 && !lines->preeditAreaText().isEmpty())) {
        const int at = caret < -1 ? lines->preeditAreaPosition() - (caret + 2) : caret - start;
        lines->drawCursor(painter, QPointF(), at, cursor_width_);
    }
    painter->setPen(pen);
}

// ---- invariants ----

void EditorTextLayout::checkInvariants() const
{
    // The check passes over every paragraph, so it is compiled in only where CHECKED is set.
    if constexpr (invariants::CHECKED) {
        if (const QString what = brokenInvariant(); !what.isEmpty())
            invariants::broken("EditorTextLayout", what);
    }
}

// Works out anew what the other methods keep up to date step by step, and describes the first
// difference; an empty string means that all agrees.
QString EditorTextLayout::brokenInvariant() const
{
    if (forgotten_ || !document() || document()->pageSize().isNull())
        return paragraphs_.empty() && total_ == 0 && overhanging_.empty()
                   ? QString()
                   : QStringLiteral("paragraphs kept without a page");
    if (count() != std::size_t(document()->blockCount()))
        return QStringLiteral("%1 paragraphs for %2 blocks").arg(count()).arg(document()->blockCount());
    if (prefix_.size() != count() + 1 || prefix_valid_ > prefix_.size())
        return QStringLiteral("prefix sums for %1 paragraphs, %2 of them valid").arg(prefix_.size()).arg(prefix_valid_);
    if (first_unlaid_ > count())
        return QStringLiteral("first paragraph not laid out %1 of %2").arg(first_unlaid_).arg(count());
    Fixed sum = 0;
    std::map<Fixed, std::size_t> widths;
    for (std::size_t i = 0; i < count(); ++i) {
        const Paragraph &paragraph = paragraphs_[i];
        // Only the first prefix_valid_ sums have to be right; the others may be left over from
        // before a change.
        if (i < prefix_valid_ && prefix_[i] != sum)
            return QStringLiteral("prefix sum %1 is %2, not %3").arg(i).arg(prefix_[i]).arg(sum);
        // Checked in one direction only, because paragraphs after first_unlaid_ may be laid out
        // too.
        if (i < first_unlaid_ && !paragraph.laid_out)
            return QStringLiteral("paragraph %1 not laid out, before %2").arg(i).arg(first_unlaid_);
        if (passesPage(paragraph.width))
            ++widths[paragraph.width];
        sum += paragraph.spacing + paragraph.height;
    }
    // The sum behind the last paragraph has no turn in the loop and is checked here, if it is
    // valid.
    if (prefix_valid_ > count() && prefix_[count()] != sum)
        return QStringLiteral("last prefix sum is %1, not %2").arg(prefix_[count()]).arg(sum);
    if (total_ != sum)
        return QStringLiteral("total %1, not %2").arg(total_).arg(sum);
    if (widths != overhanging_)
        return QStringLiteral("%1 widths counted past the page, not %2").arg(overhanging_.size()).arg(widths.size());
    return {};
}

}  // namespace platform
