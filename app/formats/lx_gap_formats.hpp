#pragma once
// How the gap markup looks, wherever it is shown: the gap colour over every whole gap (both
// markers included), the hint colour and a little extra letter spacing over the first hint in
// square brackets of a gap, and the key colour with an underline over the hint's first
// multiple-choice option. The editor's highlighters and the exercise's key (preview, print,
// exports) take the same formats from here.

#include "text_processor/lx_gap_parts.hpp"

#include <QTextCharFormat>

class LXGapFormats {
public:
    static constexpr qreal HINT_KERN = 0.4;

    // `highlight` is what whole gaps show: the gap colour unless another set is given.
    explicit LXGapFormats(QTextCharFormat highlight = default_attributes());

    // The gap colour; a new format on every call.
    static QTextCharFormat default_attributes();
    // The hint colour and a letter spacing of HINT_KERN points.
    static QTextCharFormat hint_attributes();
    // The key colour and a single underline.
    static QTextCharFormat hint_key_attributes();

    const QTextCharFormat &highlight() const { return highlight_; }
    // What a run shows: the highlight set, with the hint set laid over it for hints, and the key
    // set over that for keys.
    QTextCharFormat format_for(LXGapParts::RunKind kind) const;

private:
    QTextCharFormat highlight_;
};
