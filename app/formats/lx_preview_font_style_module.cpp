/*
 * Supplies the exercise's fonts through the platform's font provider and its paragraph styles as
 * plain values.
 */
#include "formats/lx_preview_font_style_module.hpp"

#include "platform/rich_text/font_provider.hpp"

QFont LXPreviewFontStyleModule::task_font()
{
    return platform::FontProvider::font(QStringLiteral("Helvetica"), 12.0, QFont::Bold);
}

QFont LXPreviewFontStyleModule::text_font()
{
    return platform::FontProvider::font(QStringLiteral("Geneva"), 11.0);
}

QFont LXPreviewFontStyleModule::default_font()
{
    return platform::FontProvider::font(QStringLiteral("Helvetica"), 12.0);
}

LXParagraphStyle LXPreviewFontStyleModule::new_paragraph_style(Qt::Alignment alignment, qreal line_spacing,
                                                               qreal line_height)
{
    // The braces fill the members in declaration order; since both measures are qreal, reordering
    // them in the struct would swap them without a compile error.
    return LXParagraphStyle{alignment, line_spacing, line_height};
}
