/*
 * Supplies the preview's fonts and turns a paragraph style into a Qt block format. The fonts come
 * from the platform's font provider, and the source paragraph style is taken from the source
 * editor's view, so a change there reaches the preview too. A block format is valid only for the
 * font and device it was worked out with.
 */
#include "preview/lx_preview_font_style_module.hpp"

#include "platform/app/font_provider.hpp"
#include "source_text/lx_source_text_view.hpp"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QScreen>

QTextBlockFormat LXParagraphStyle::block_format(const QFont &font, const QPaintDevice *device) const
{
    QTextBlockFormat format;
    format.setAlignment(alignment);
    // Layout units are the device's pixels, in which the font's metrics come too.
    qreal dpi = 96.0;
    // Without a device the primary screen gives the resolution, and 96 stands when there is no GUI
    // application or screen to ask.
    if (device) {
        dpi = device->logicalDpiY();
    } else if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) && QGuiApplication::primaryScreen()) {
        dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
    }
    const qreal natural = device ? QFontMetricsF(font, device).lineSpacing() : QFontMetricsF(font).lineSpacing();
    // LineDistanceHeight adds to the natural line height, so only the part of the factor above 1
    // counts. With spacing 1.6, factor 1.2, 96 dpi and a natural height of 20 pixels, this is 2.13
    // + 4 = 6.13 pixels.
    const qreal extra = line_spacing * dpi / 72.0 + (line_height - 1.0) * natural;
    format.setLineHeight(extra, QTextBlockFormat::LineDistanceHeight);
    // The sum cannot be split back into its two measures, so both travel with the format.
    format.setProperty(LineSpacingProperty, line_spacing);
    format.setProperty(LineHeightMultipleProperty, line_height);
    return format;
}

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
    return LXParagraphStyle{alignment, line_spacing, line_height};
}

LXParagraphStyle LXPreviewFontStyleModule::source_paragraph_style()
{
    return LXSourceTextView::default_paragraph_style();
}
