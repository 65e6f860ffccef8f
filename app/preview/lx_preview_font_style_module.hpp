#pragma once
// The preview's typography: two fonts and three paragraph styles, made anew on every call so that
// a caller may change what it got without touching anyone else's.
//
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

class LXPreviewFontStyleModule {
public:
    // Bold Helvetica 12: the task line, the key headline and the gaps of the key.
    static QFont task_font();
    // Regular Geneva 11: the gap text and the key; the preview's typing font.
    static QFont text_font();
    // What unstyled sections (hint words, folding mark) show in: regular Helvetica 12.
    static QFont default_font();

    static LXParagraphStyle new_paragraph_style(Qt::Alignment alignment, qreal line_spacing, qreal line_height);
    static LXParagraphStyle task_paragraph_style() { return new_paragraph_style(Qt::AlignLeft, 1.0, 1.0); }
    static LXParagraphStyle hints_paragraph_style() { return new_paragraph_style(Qt::AlignHCenter, 1.6, 1.2); }
    static LXParagraphStyle text_paragraph_style() { return new_paragraph_style(Qt::AlignLeft, 1.6, 1.2); }
    // The source editor's paragraph style, which text typed into the preview takes.
    static LXParagraphStyle source_paragraph_style();

protected:
    ~LXPreviewFontStyleModule() = default;
};
