#pragma once
// The gaps of the editor's text, kept in step with every edit: the side table of gap runs
// (LXTextAttributeTable), which the syntax highlighter colours from and the gap commands ask.
// It lives with the text, not with the view, so the commands find the gaps even when no view
// colours them.
//
// It also answers the edit chain's one question about an edit before it takes it in: can the edit
// change how the markers pair? The answer must come from the gaps as they were.

#include "source_text/lx_text_attribute_table.hpp"

#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

class LXSourceGapIndex {
public:
    // A gap of the text: from its opening marker up to behind its closing one.
    struct GapSpan {
        qsizetype start = 0;
        qsizetype end = 0;
        bool contains(qsizetype position) const { return start <= position && position < end; }
        bool operator==(const GapSpan &) const = default;
    };

    // Reads the whole text afresh.
    void reset(const QString &text) { table_.reset(text); }
    // Takes an edit as QTextDocument reported it; `text` is the whole text after it.
    void apply_edit(const QString &text, int position, int removed, int added)
    {
        table_.apply_edit(text, position, removed, added);
    }

    // Whether replacing `replaced` at `from` of `before` (the text the index holds) by `inserted`
    // can change the gaps' structure: the edit lies in a gap, whose text it changes, or it can pair
    // the markers otherwise (LXGapSyntax::edit_may_repair).
    bool pairing_may_change(QStringView before, qsizetype from, QStringView replaced, QStringView inserted) const;

    // The gaps in text order.
    std::vector<GapSpan> gaps() const;
    // The gap that holds `position`, if any; none at and past the end of the text.
    std::optional<GapSpan> gap_span_at(qsizetype position) const;
    bool gap_at(qsizetype position) const { return gap_span_at(position).has_value(); }

    LXTextAttributeTable &table() { return table_; }
    const LXTextAttributeTable &table() const { return table_; }

private:
    LXTextAttributeTable table_;
};
