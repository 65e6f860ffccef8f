/*
 * Writes the gap formats into a document as real character formats and takes them out again.
 * style_gaps() builds a table of its own from the chosen part of the text, whose positions count
 * from the start of that part, and shifts each one back into the document.
 */
#include "source_text/lx_gap_highlighter.hpp"

#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

LXGapHighlighter::LXGapHighlighter(QTextEdit *view, const LXTextAttributeTable *table,
                                   std::optional<QTextCharFormat> attributes)
    : LXHighlighter(view, attributes.value_or(default_attributes()), table)
{
}

QTextCharFormat LXGapHighlighter::format_for(LXTextAttributeTable::RunKind kind) const
{
    return LXGapFormats(highlight_attributes()).format_for(kind);
}

void LXGapHighlighter::style_gaps(QTextDocument *text, std::optional<Range> range) const
{
    const QString whole = text->toPlainText();
    // A range is cut to the text: in 10 characters, 8 to 15 becomes 8 to 10, and one wholly past
    // the end styles nothing.
    const qsizetype from = range ? std::clamp<qsizetype>(range->location, 0, whole.size()) : 0;
    const qsizetype to = range ? std::clamp<qsizetype>(range->end(), from, whole.size()) : whole.size();
    const QString plain = whole.mid(from, to - from);
    LXTextAttributeTable table;
    table.reset(plain);
    // The edit block groups all format changes into one, so the document is not updated after each
    // run.
    QTextCursor batch(text);
    batch.beginEditBlock();
    for (const LXTextAttributeTable::Run &run : table.runs_in(plain, 0, plain.size()))
        add_attributes(text, format_for(run.kind), {from + run.start, run.length});
    // Numbered in a pass of its own, because one gap can consist of several runs that must share
    // an index.
    for (qsizetype i = 0; i < table.gap_count(); ++i) {
        QTextCharFormat mark;
        mark.setProperty(GapProperty, int(i));
        const Range gap = table.gap_range(i);
        add_attributes(text, mark, {from + gap.location, gap.length});
    }
    batch.endEditBlock();
}

void LXGapHighlighter::remove_gap_attributes(QTextDocument *text) const
{
    QTextCharFormat owned = highlight_attributes();
    owned.merge(hint_attributes());
    owned.merge(hint_key_attributes());
    owned.setProperty(GapProperty, 0);
    remove_attributes(owned, text);
}
