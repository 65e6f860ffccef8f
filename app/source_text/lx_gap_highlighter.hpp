#pragma once
// Makes the gap markup visible in the editor, in the formats of LXGapFormats: the gap colour over
// every whole gap (both markers included), the hint colour and a little extra letter spacing over
// the first hint in square brackets of a gap (brackets included, on one line), and the key colour
// with an underline over the hint's first multiple-choice option (between "[" and the first "/").
//
// On the source text it only answers which format a run of the attribute table shows
// (format_for); LXSourceSyntaxHighlighter lays it on screen. On a separate document (the
// preview's key section, which has no undo of its own) style_gaps writes real character formats,
// and GapProperty marks each gap with its number.

#include "formats/lx_gap_formats.hpp"
#include "source_text/lx_highlighter.hpp"
#include "source_text/lx_text_attribute_table.hpp"

#include <optional>

class LXGapHighlighter : public LXHighlighter {
public:
    // The character-format property that marks a gap in a separately styled document; its value
    // is the gap's index in that text (distinct for every gap, so equal gaps stay apart).
    static constexpr int GapProperty = QTextFormat::UserProperty + 0x4C47;
    static constexpr qreal HINT_KERN = LXGapFormats::HINT_KERN;

    // `attributes` replaces default_attributes() as the set laid over whole gaps.
    explicit LXGapHighlighter(QTextEdit *view = nullptr, const LXTextAttributeTable *table = nullptr,
                              std::optional<QTextCharFormat> attributes = std::nullopt);

    // The gap colour, the hint set and the key set (LXGapFormats); new formats on every call.
    static QTextCharFormat default_attributes() { return LXGapFormats::default_attributes(); }
    static QTextCharFormat hint_attributes() { return LXGapFormats::hint_attributes(); }
    static QTextCharFormat hint_key_attributes() { return LXGapFormats::hint_key_attributes(); }

    // What a run shows: the highlight set, with the hint set laid over it for hints, and the key
    // set over that for keys.
    QTextCharFormat format_for(LXTextAttributeTable::RunKind kind) const;

    // Styles every gap of `text` with real formats (merged over what is there); removes nothing
    // first. With a range, only the gaps of that part (the preview's key section), paired as if
    // the part were the whole text.
    void style_gaps(QTextDocument *text, std::optional<Range> range = std::nullopt) const;
    // Removes from `text` every property this highlighter sets: the highlight set's, the hint's
    // letter spacing, the key's underline and GapProperty, so that former hints and keys keep
    // nothing.
    void remove_gap_attributes(QTextDocument *text) const;
};
