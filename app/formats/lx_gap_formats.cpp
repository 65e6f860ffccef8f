/*
 * Builds the character formats for gap markup. The static sets each fill a fresh format, and
 * format_for() layers them over the stored highlight according to the kind of run.
 */
#include "formats/lx_gap_formats.hpp"

#include "formats/lx_color.hpp"

LXGapFormats::LXGapFormats(QTextCharFormat highlight) : highlight_(std::move(highlight)) {}

QTextCharFormat LXGapFormats::default_attributes()
{
    QTextCharFormat format;
    format.setForeground(LXColor::gap_source_color());
    return format;
}

QTextCharFormat LXGapFormats::hint_attributes()
{
    QTextCharFormat format;
    format.setForeground(LXColor::gap_source_hint_color());
    // The type must be set as well: by default Qt reads letter spacing as a percentage, not a
    // distance.
    format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
    format.setFontLetterSpacing(HINT_KERN);
    return format;
}

QTextCharFormat LXGapFormats::hint_key_attributes()
{
    QTextCharFormat format;
    format.setForeground(LXColor::gap_key_color());
    format.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    return format;
}

QTextCharFormat LXGapFormats::format_for(LXGapParts::RunKind kind) const
{
    QTextCharFormat format = highlight_;
    if (kind == LXGapParts::RunKind::Gap)
        return format;
    // merge() overwrites only properties the added set holds, so a key run takes the key colour
    // yet keeps the hint's letter spacing.
    format.merge(hint_attributes());
    if (kind == LXGapParts::RunKind::Key)
        format.merge(hint_key_attributes());
    return format;
}
