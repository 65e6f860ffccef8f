#include "source_text/lx_source_syntax_highlighter.hpp"

#include "base/kestro_logging.hpp"
#include "source_text/lx_gap_highlighter.hpp"
#include "source_text/lx_highlighter.hpp"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimerEvent>

#include <algorithm>

using RunKind = LXTextAttributeTable::RunKind;

LXSourceSyntaxHighlighter::LXSourceSyntaxHighlighter(QTextDocument *document, LXTextAttributeTable &table,
                                                     const LXGapHighlighter &gap_highlighter, QObject *parent)
    : QSyntaxHighlighter(parent), table_(table), gap_highlighter_(gap_highlighter)
{
    formats_ = {gap_highlighter.format_for(RunKind::Gap), gap_highlighter.format_for(RunKind::Hint),
                gap_highlighter.format_for(RunKind::Key)};
    // QTextDocument reports contentsChange only once it has a layout; a view makes one, a
    // document without a view needs it made here.
    document->documentLayout();
    setDocument(document);
    // setDocument schedules a full pass of QSyntaxHighlighter's own for the next turn of the event
    // loop, one relayout per block, and until then leaves edited blocks alone. An empty pass now
    // (no block changes, so no layout work) takes its place; reset_from_document styles the text.
    // Formats a former highlighter left on the blocks would count as changes, so they go first,
    // quietly: the blocks are restyled (and relaid out) as they come into view.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        block.layout()->clearFormats();
    styling_enabled_ = false;
    rehighlight();
    styling_enabled_ = true;
    // From here on apply_edit alone restyles: it styles the blocks in view and leaves the rest
    // for when they come into view, where QSyntaxHighlighter's own reformat would walk every block
    // an edit spans (all of them for a change spread over the text) and build their formats. That
    // reformat is the one slot of this object the document's changes reach so far; it is taken off
    // by receiver, not by the name Qt gives it inside.
    if (!disconnect(document, &QTextDocument::contentsChange, this, nullptr))
        qCWarning(kestroLog, "The source highlighter found no reformat of Qt's to take off the document's changes");
}

LXSourceSyntaxHighlighter::~LXSourceSyntaxHighlighter()
{
    // QSyntaxHighlighter's destructor takes its formats off the blocks, which the document reports
    // as a change: by then this part of the object is gone, and whoever hands it the document's
    // changes must not reach it.
    if (QTextDocument *doc = document())
        disconnect(doc, &QTextDocument::contentsChange, this, nullptr);
    for (const QMetaObject::Connection &connection : view_connections_)
        disconnect(connection);
}

void LXSourceSyntaxHighlighter::set_text_source(TextSource source)
{
    text_source_ = std::move(source);
    plain_cache_ = QString();
    plain_cache_valid_ = false;
}

QString LXSourceSyntaxHighlighter::current_text() const
{
    if (text_source_)
        return text_source_();
    if (!plain_cache_valid_ && document()) {
        plain_cache_ = document()->toPlainText();
        plain_cache_valid_ = true;
    }
    return plain_cache_;
}

void LXSourceSyntaxHighlighter::let_go_of_document()
{
    QTextDocument *doc = document();
    if (!doc)
        return;
    set_visible_range_source({});
    // Taking the formats off every block would lay the whole text out again; without a page size
    // the layout only forgets the blocks, and lays the text out lazily once it is shown again.
    const QSizeF page = doc->pageSize();
    doc->setPageSize(QSizeF(0, 0));
    // Taken as an edit, the cleared formats had the table walk the whole text again, and on a long
    // text every close of its window waited for that walk.
    const bool was_restyling = restyling_;
    restyling_ = true;
    setDocument(nullptr);
    restyling_ = was_restyling;
    doc->setPageSize(page);
}

LXTextAttributeTable::EditResult LXSourceSyntaxHighlighter::apply_edit(int position, int removed, int added)
{
    if (restyling_)
        return {};  // the formats of our own restyling, no change of the text
    plain_cache_valid_ = false;
    shift_visible_range(position, removed, added);
    const LXTextAttributeTable::EditResult result = table_.apply_edit(current_text(), position, removed, added);
    shift_stale(position, removed, added);
    rehighlight_blocks(result.changed, false);
    // The edited blocks too, the one holding the character after the edit included: a paragraph
    // break typed or pasted makes new blocks, whose layouts hold no formats yet.
    rehighlight_blocks({position, qsizetype(added) + 1}, false);
    if (stale_from_ < stale_to_)
        background_.textChanged();
    settle_later();
    return result;
}

// What is in view is known only roughly during an edit (the range remembered from before, moved
// with the edit; the layout has not yet heard of it): once the edit is through, the view is asked
// again and whatever stale part it shows is styled before it paints.
void LXSourceSyntaxHighlighter::settle_later()
{
    if (!visible_source_ || settle_queued_)
        return;
    settle_queued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            settle_queued_ = false;
            forget_visible_range();
            restyle_stale(false);
        },
        Qt::QueuedConnection);
}

void LXSourceSyntaxHighlighter::restyle_the_rest()
{
    restyle_stale_blocks([] { return true; });
    background_.stop();
}

void LXSourceSyntaxHighlighter::timerEvent(QTimerEvent *event)
{
    if (!background_.owns(event)) {
        QSyntaxHighlighter::timerEvent(event);
        return;
    }
    background_.step([this](const auto &in_time) {
        restyle_stale_blocks(in_time);
        return stale_from_ < stale_to_;
    });
}

// A block restyled above the view may change its height and so move what the view shows: the view
// keeps the caret where it was, or, with the caret out of view, its first line.
template <typename More>
void LXSourceSyntaxHighlighter::restyle_stale_blocks(More more)
{
    QTextDocument *doc = document();
    if (!doc)
        return;
    QTextCursor anchor;
    int anchor_at = 0;
    if (view_) {
        anchor = view_->textCursor();
        if (!view_->viewport()->rect().intersects(view_->cursorRect(anchor)))
            anchor = view_->cursorForPosition(QPoint(0, 0));
        anchor.clearSelection();
        anchor_at = view_->cursorRect(anchor).top();
    }
    while (stale_from_ < stale_to_ && more())
        stale_from_ = style_blocks(stale_from_, stale_to_, BLOCKS_AT_ONCE);
    if (stale_from_ >= stale_to_)
        stale_from_ = stale_to_ = 0;
    if (view_ && !anchor.isNull()) {
        const int moved = view_->cursorRect(anchor).top() - anchor_at;
        if (moved != 0)
            view_->verticalScrollBar()->setValue(view_->verticalScrollBar()->value() + moved);
    }
}

// The view shows the same place, whose positions move with the edit. A place inside the edited
// window keeps its offset (clamped to the new window): an edit block of scattered stretches
// reports one window over all of them, and the view stays where it was.
void LXSourceSyntaxHighlighter::shift_visible_range(qsizetype position, qsizetype removed, qsizetype added)
{
    if (!visible_cache_)
        return;
    // Text inserted where the view starts is shown from its start on.
    auto map = [&](qsizetype x, bool start) {
        if (x < position || (start && x == position))
            return x;
        if (x >= position + removed)
            return x + added - removed;
        return std::min<qsizetype>(x, position + added);
    };
    const qsizetype from = map(visible_cache_->location, true);
    visible_cache_ = Range{from, std::max<qsizetype>(map(visible_cache_->end(), false) - from, 0)};
}

void LXSourceSyntaxHighlighter::restyle(Range range)
{
    rehighlight_blocks(range, true);
}

void LXSourceSyntaxHighlighter::reset_from_document()
{
    plain_cache_valid_ = false;
    forget_visible_range();  // the text is laid out anew
    table_.reset(current_text());
    stale_from_ = stale_to_ = 0;
    restyle({0, table_.text_length() + 1});
}

void LXSourceSyntaxHighlighter::update_formats()
{
    formats_ = {gap_highlighter_.format_for(RunKind::Gap), gap_highlighter_.format_for(RunKind::Hint),
                gap_highlighter_.format_for(RunKind::Key)};
    restyle({0, table_.text_length() + 1});
}

void LXSourceSyntaxHighlighter::set_visible_range_source(VisibleRangeSource source)
{
    visible_source_ = std::move(source);
    forget_visible_range();
}

LXSourceSyntaxHighlighter::Range LXSourceSyntaxHighlighter::visible_range()
{
    if (!visible_cache_)
        visible_cache_ = visible_source_();
    return *visible_cache_;
}

bool LXSourceSyntaxHighlighter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize)
        forget_visible_range();
    return QSyntaxHighlighter::eventFilter(watched, event);
}

void LXSourceSyntaxHighlighter::attach_view(QTextEdit *view)
{
    view_ = view;
    set_visible_range_source([view] { return LXHighlighter::visible_range(view); });
    auto moved = [this] {
        forget_visible_range();
        restyle_stale();
    };
    view->viewport()->installEventFilter(this);
    // The range changes while an edit is laid out, when a hit test for the visible range would walk
    // every block not yet laid out: the edit keeps the remembered range (shifted with it), and the
    // range is asked for again and the stale part restyled at the end of the turn, once, however
    // often the range changed.
    view_connections_ = {
        connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, moved),
        connect(view->verticalScrollBar(), &QScrollBar::rangeChanged, this, &LXSourceSyntaxHighlighter::settle_later)};
}

LXSourceSyntaxHighlighter::Range LXSourceSyntaxHighlighter::stale_range() const
{
    return {stale_from_, stale_to_ - stale_from_};
}

void LXSourceSyntaxHighlighter::restyle_stale(bool with_margin)
{
    // Restyled lines can wrap otherwise (a hint's letter spacing) and so change what is in view:
    // the view is asked again until nothing stale is shown.
    for (int round = 0; round < 3 && stale_from_ < stale_to_; ++round) {
        const Range stale = stale_range();
        stale_from_ = stale_to_ = 0;
        rehighlight_blocks(stale, with_margin);
        if (!visible_source_ || stale_from_ >= stale_to_)
            return;
        const Range shown = visible_range();
        forget_visible_range();
        if (visible_range() == shown)
            return;
    }
}

void LXSourceSyntaxHighlighter::shift_stale(qsizetype position, qsizetype removed, qsizetype added)
{
    if (stale_from_ >= stale_to_)
        return;
    auto map = [&](qsizetype x) { return x < position ? x : std::max(position + added, x + added - removed); };
    stale_from_ = std::min(stale_from_, position);
    stale_to_ = std::max(map(stale_to_), position + added);
}

void LXSourceSyntaxHighlighter::rehighlight_blocks(Range range, bool with_margin)
{
    QTextDocument *doc = document();
    if (!doc || range.length <= 0)
        return;
    qsizetype from = range.location;
    qsizetype to = range.end();
    if (visible_source_) {
        // Only what can be seen now; the rest when it comes into view (scrolling restyles it
        // before the view paints). An edit restyles no more: each block restyled there is laid out
        // again within the edit. Scrolling restyles a screen of margin on either side, which also
        // has the layout reach that far before the view gets there.
        const Range visible = visible_range();
        const qsizetype margin = with_margin ? std::max<qsizetype>(visible.length, 2000) : 0;
        const qsizetype seen_from = std::max<qsizetype>(0, visible.location - margin);
        const qsizetype seen_to = visible.end() + 1 + margin;
        auto remember = [&](qsizetype a, qsizetype b) {
            if (a >= b)
                return;
            if (stale_from_ >= stale_to_) {
                stale_from_ = a;
                stale_to_ = b;
            } else {
                stale_from_ = std::min(stale_from_, a);
                stale_to_ = std::max(stale_to_, b);
            }
        };
        remember(from, std::min(to, seen_from));
        remember(std::max(from, seen_to), to);
        from = std::max(from, seen_from);
        to = std::min(to, seen_to);
    }
    style_blocks(from, to);
    // What waits out of view is styled once the text rests, so that every block comes to be laid
    // out in its looks, shown or not: its height places everything below it. Only an edit puts the
    // steps off (apply_edit); a restyle for the view does not, and each step brings one about (the
    // blocks it styles change the scroll range, and the view is held at its place by scrolling),
    // so a wait begun anew here had every step wait as long as for the text to rest.
    if (stale_from_ < stale_to_)
        background_.workLeft();
}

qsizetype LXSourceSyntaxHighlighter::style_blocks(qsizetype from, qsizetype to, int most)
{
    QTextDocument *doc = document();
    // The layout formats are set block by block and the layout hears of them once: a
    // QSyntaxHighlighter::rehighlightBlock per block would relayout the document each time.
    const QString whole = current_text();
    qsizetype dirty_from = -1;
    qsizetype dirty_to = -1;
    QTextBlock block = doc->findBlock(int(from));
    for (int styled = 0; block.isValid() && block.position() < to && styled < most; block = block.next(), ++styled) {
        QList<QTextLayout::FormatRange> formats = block_formats(block, whole);
        if (formats == block.layout()->formats())
            continue;
        block.layout()->setFormats(formats);
        if (dirty_from < 0)
            dirty_from = block.position();
        dirty_to = block.position() + block.length();
    }
    if (dirty_from >= 0) {
        const bool was_restyling = restyling_;
        restyling_ = true;
        doc->markContentsDirty(int(dirty_from), int(dirty_to - dirty_from));
        restyling_ = was_restyling;
    }
    return block.isValid() ? std::max<qsizetype>(block.position(), from + 1) : to;
}

QList<QTextLayout::FormatRange> LXSourceSyntaxHighlighter::block_formats(const QTextBlock &block,
                                                                         const QString &whole) const
{
    QList<QTextLayout::FormatRange> formats;
    const qsizetype start = block.position();
    const qsizetype end = start + block.length() - 1;
    if (start >= table_.text_length())
        return formats;
    for (const LXTextAttributeTable::Run &run : table_.runs_in(whole, start, end))
        formats.append({int(run.start - start), int(run.length), formats_[std::size_t(run.kind)]});
    return formats;
}

void LXSourceSyntaxHighlighter::highlightBlock(const QString &)
{
    if (!styling_enabled_)
        return;
    for (const QTextLayout::FormatRange &range : block_formats(currentBlock(), current_text()))
        setFormat(range.start, range.length, range.format);
}
