#pragma once
// A paragraph style holds what the exercise's look is written in: the alignment, the extra space
// between lines in points and the factor on the natural line height. Qt's block format knows only
// one of the two line measures at a time, so block_format() folds both into the extra distance
// between lines for the font the paragraph is set in, and keeps the two values as properties of
// the format for writers that can express them (RTF).

#include <QFont>
#include <QTextBlockFormat>
#include <Qt>

class QPaintDevice;

struct LXParagraphStyle {
    // Block format properties that carry the style's own two line measures.
    static constexpr int LineSpacingProperty = QTextFormat::UserProperty + 0x4c50;
    static constexpr int LineHeightMultipleProperty = QTextFormat::UserProperty + 0x4c51;

    Qt::Alignment alignment = Qt::AlignLeft;
    qreal line_spacing = 0.0;
    qreal line_height = 1.0;

    // The block format of a paragraph set in `font`, in the units of `device` (the layout's
    // paint device; the screen when null).
    QTextBlockFormat block_format(const QFont &font, const QPaintDevice *device = nullptr) const;
    bool operator==(const LXParagraphStyle &) const = default;
};
