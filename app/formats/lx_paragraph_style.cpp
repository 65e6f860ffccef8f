/*
 * Turns a paragraph style into a Qt block format by reducing its two line measures to one
 * distance, computed from the font's metrics and the device's resolution.
 */
#include "formats/lx_paragraph_style.hpp"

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
    if (device) {
        dpi = device->logicalDpiY();
    } else if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) && QGuiApplication::primaryScreen()) {
        dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
    }
    const qreal natural = device ? QFontMetricsF(font, device).lineSpacing() : QFontMetricsF(font).lineSpacing();
    // Points become pixels at 72 to the inch, and only the excess over the natural height counts:
    // spacing 1.6 and factor 1.2 at 96 dpi with natural height 15 give 2.13 + 3 = 5.13.
    const qreal extra = line_spacing * dpi / 72.0 + (line_height - 1.0) * natural;
    format.setLineHeight(extra, QTextBlockFormat::LineDistanceHeight);
    format.setProperty(LineSpacingProperty, line_spacing);
    format.setProperty(LineHeightMultipleProperty, line_height);
    return format;
}
