#pragma once
// The exercise's typography, shared by the preview, the editor and the exports: the fonts and
// the paragraph styles, made anew on every call so that a caller may change what it got without
// touching anyone else's.

#include "formats/lx_paragraph_style.hpp"

#include <QFont>
#include <Qt>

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
    // The source editor's paragraph style (left, 2.0, 1.2), which text typed into the preview
    // takes too.
    static LXParagraphStyle source_paragraph_style() { return new_paragraph_style(Qt::AlignLeft, 2.0, 1.2); }

protected:
    ~LXPreviewFontStyleModule() = default;
};
