#pragma once
// Brings the attribute table to the screen: for each block Qt asks about, the table's runs over
// that block become formats of the block's layout (QSyntaxHighlighter::setFormat), which are
// presentation only and never enter the document's text, formats or undo history.
//
// It does not follow the document by itself: its owner hands it each change of the text
// (apply_edit), at the place in its edit chain where the table is to take the change, so the table
// knows an edit before any block is highlighted. apply_edit updates the table and restyles the
// edited blocks and the blocks whose runs changed, those in view at once and the rest when they
// come into view or, at the latest, once the text rests: a block's looks decide its height (a
// hint's letter spacing wraps its lines otherwise), so every block comes to be laid out in its
// looks of now, and the scroll range and the place of every line are a fresh editor's. A block
// restyled above the view leaves the caret (or the first line shown) where it was.
// QSyntaxHighlighter's own reformat of every edited block is switched off: an edit spread over the
// whole text (one edit block of many stretches) would have it restyle every block at once. The
// changes that the restyling itself causes (format-only) are no edit: apply_edit
// ignores them, and restyling() tells the owner they are under way.

#include "source_text/lx_text_attribute_table.hpp"

#include "platform/foundation/work_in_steps.hpp"

#include <QPointer>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <QTextLayout>
#include <array>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

class LXGapHighlighter;
class QTextBlock;
class QTextDocument;
class QTextEdit;

class LXSourceSyntaxHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    using Range = platform::TextRange;
    // The plain text of the document after the edit (each paragraph break one "\n").
    using TextSource = std::function<QString()>;

    // Highlights `document` from `table`, in the formats of `gap_highlighter`; all three must
    // outlive it. The table is read as it is: call reset_from_document() or table.reset() first.
    LXSourceSyntaxHighlighter(QTextDocument *document, LXTextAttributeTable &table,
                              const LXGapHighlighter &gap_highlighter, QObject *parent = nullptr);
    ~LXSourceSyntaxHighlighter() override;

    // Where the text after an edit comes from; by default the document's toPlainText (the text
    // storage's plainString is the same text without a copy).
    void set_text_source(TextSource source);
    QString current_text() const;

    // A change of the text, with QTextDocument::contentsChange's arguments: the table takes it,
    // then the blocks whose runs changed are restyled, the edited blocks included. Returns what the
    // table reports; nothing while the highlighter restyles.
    LXTextAttributeTable::EditResult apply_edit(int position, int removed, int added);
    // Whether the highlighter is restyling: the document's changes now are its own formats.
    bool restyling() const { return restyling_; }

    // Takes this highlighter's formats off every block and leaves the document. The text stays as
    // it is: the document's report of the cleared formats is this highlighter's restyling, no edit.
    void let_go_of_document();

    // Rehighlights every block that overlaps `range` (positions of the current text).
    void restyle(Range range);
    // Reads the whole text into the table and rehighlights every block.
    void reset_from_document();
    // Takes the gap highlighter's formats anew (after its attribute set changed) and rehighlights.
    void update_formats();

    // Restyling of a view: with a source of the range the viewport shows, an edit restyles that
    // range at once, restyle() that range and a screen around it, and both remember the rest as
    // stale, to be styled
    // by restyle_stale() when it comes into view. attach_view() sets the source from the view and
    // calls restyle_stale() whenever it scrolls or resizes. The range is asked for once and then
    // kept, shifted with each edit, until the view scrolls or resizes (or a new source is set): in
    // the middle of an edit the layout is not yet current, and a hit test then walks every block.
    using VisibleRangeSource = std::function<Range()>;
    void set_visible_range_source(VisibleRangeSource source);
    void attach_view(QTextEdit *view);
    // With the margin as scrolling restyles; without it, only what is in view (after an edit has
    // changed the scroll range).
    void restyle_stale(bool with_margin = true);
    // The positions still waiting for restyling; empty when none. Once the text rests, the event
    // loop styles them in short steps, in view or not, so that each block is laid out in its looks
    // of now (a hint's letter spacing wraps lines otherwise); restyle_the_rest() does it at once.
    Range stale_range() const;
    void restyle_the_rest();

    LXTextAttributeTable &table() { return table_; }

protected:
    void highlightBlock(const QString &text) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    // The rest is styled in steps once the text has rested (on the layout's clock, WorkInSteps),
    // BLOCKS_AT_ONCE blocks at a time: no step holds up a keystroke.
    static constexpr int BLOCKS_AT_ONCE = 16;

    void settle_later();
    template <typename More>
    void restyle_stale_blocks(More more);
    // Styles the blocks from the one holding `from` on that start before `to`, at most `most` of
    // them, and has the layout hear once of those whose looks changed; returns where it stopped.
    qsizetype style_blocks(qsizetype from, qsizetype to, int most = std::numeric_limits<int>::max());
    void shift_visible_range(qsizetype position, qsizetype removed, qsizetype added);
    void rehighlight_blocks(Range range, bool with_margin);
    QList<QTextLayout::FormatRange> block_formats(const QTextBlock &block, const QString &whole) const;
    void shift_stale(qsizetype position, qsizetype removed, qsizetype added);
    Range visible_range();
    void forget_visible_range() { visible_cache_.reset(); }

    LXTextAttributeTable &table_;
    const LXGapHighlighter &gap_highlighter_;
    std::array<QTextCharFormat, 3> formats_;
    TextSource text_source_;
    bool restyling_ = false;
    bool styling_enabled_ = true;
    bool settle_queued_ = false;
    std::vector<QMetaObject::Connection> view_connections_;
    VisibleRangeSource visible_source_;
    QPointer<QTextEdit> view_;
    std::optional<Range> visible_cache_;
    qsizetype stale_from_ = 0;
    qsizetype stale_to_ = 0;  // stale_from_ == stale_to_: nothing stale
    platform::WorkInSteps background_{this};
    // The default text source's copy, valid for one revision of the table.
    mutable QString plain_cache_;
    mutable bool plain_cache_valid_ = false;
};
