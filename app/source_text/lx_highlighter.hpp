#pragma once
// The common base of the editor's highlighters: the text view it serves, the attribute set it
// marks with, and the caret questions both highlighters ask.
//
// An attribute set is a QTextCharFormat: its properties are the attribute names and values, in
// the format's own order. On the source text the highlighters never write character formats into
// the shared QTextDocument (see LXTextAttributeTable); add_attributes and remove_attributes work
// on a separate document that has no undo history worth keeping, such as the preview's.

#include "platform/text/text_range.hpp"

#include <QPointer>
#include <QTextCharFormat>
#include <QTextEdit>
#include <optional>

class LXTextAttributeTable;
class QTextDocument;

class LXHighlighter {
public:
    using Range = platform::TextRange;

    // `attributes` is the concrete class's default set, or the one its owner chose.
    LXHighlighter(QTextEdit *view, QTextCharFormat attributes, const LXTextAttributeTable *table = nullptr);
    virtual ~LXHighlighter();

    QTextEdit *src_view() const { return src_view_; }
    const QTextCharFormat &highlight_attributes() const { return highlight_attributes_; }
    void set_highlight_attributes(const QTextCharFormat &attributes) { highlight_attributes_ = attributes; }
    const LXTextAttributeTable *table() const { return table_; }

    // Lays every property of `attributes` over `range` of `text`; each replaces an earlier value
    // of the same property there. The range must lie inside the text.
    static void add_attributes(QTextDocument *text, const QTextCharFormat &attributes, Range range);
    // Removes every property named in `attributes` over `range` of `text` (the view's document
    // when null; the whole text when the range is absent).
    void remove_attributes(const QTextCharFormat &attributes, QTextDocument *text = nullptr,
                           std::optional<Range> range = std::nullopt) const;

    // The empty set; the concrete highlighters define their own.
    static QTextCharFormat default_attributes() { return {}; }

    // The part of the text that `view` shows now, by the layout's hit test at the viewport's
    // corners. Unlike QTextEdit::cursorForPosition it places no caret, which would lay out the
    // whole rest of the text when the corner lies beyond what the lazy layout has reached.
    static Range visible_range(const QTextEdit *view);

    // The caret: the start of the view's selection.
    int cursor_loc() const;
    // Whether the caret lies in `range`, both ends included.
    bool cursor_in_range(Range range) const;
    bool cursor_at_end_of_text() const;
    // The gap holding the character after the caret (the first selected one), or -1: at the end of
    // the text, or with no table, there is none.
    qsizetype sel_gap() const;

protected:
    QTextDocument *textStorage() const;
    Range full_range() const;

private:
    QPointer<QTextEdit> src_view_;
    QTextCharFormat highlight_attributes_;
    const LXTextAttributeTable *table_;
};
