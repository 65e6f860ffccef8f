#pragma once
// What a picture of a window or widget must show, checked on the picture grabbed: it is not blank,
// the texts a person should read are on screen (found as a screen reader finds them: the names and
// values of the accessible items that are neither hidden nor scrolled or clipped out of view), and
// a colour the program paints is where it belongs. The picture is written for looking at only when
// KESTRO_SHOTS_DIR names a folder.

#include "screenshot_folder.hpp"

#include <QAccessible>
#include <QImage>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <set>

namespace picture {

// The widget as it paints itself now, written as NAME.png when pictures are asked for.
inline QImage grab(QWidget *widget, const QString &name)
{
    QImage image = widget->grab().toImage();
    if (const QString folder = screenshotFolder(); !folder.isEmpty()) {
        EXPECT_TRUE(image.save(folder + u'/' + name + QStringLiteral(".png"))) << name.toStdString();
    }
    return image;
}

// The part of the widget that its parents leave in view, in global coordinates.
inline QRect unclipped_rect(const QWidget *widget)
{
    QRect rect(widget->mapToGlobal(QPoint()), widget->size());
    for (const QWidget *parent = widget->parentWidget(); parent && !widget->isWindow();
         widget = parent, parent = parent->parentWidget())
        rect &= QRect(parent->mapToGlobal(QPoint()), parent->size());
    return rect;
}

// The accessible names and values under `root` that are on screen: an item counts when it is not
// invisible and part of it lies in the part of its widget that the widget's parents leave in view.
inline QStringList shown_texts(QWidget *root)
{
    QStringList found;
    std::function<void(QAccessibleInterface *, QWidget *)> walk = [&](QAccessibleInterface *item, QWidget *shown_by) {
        if (!item || item->state().invisible)
            return;
        if (auto *widget = qobject_cast<QWidget *>(item->object()))
            shown_by = widget;
        if (!unclipped_rect(shown_by).intersects(item->rect()))
            return;
        for (const QAccessible::Text role : {QAccessible::Name, QAccessible::Value}) {
            if (const QString text = item->text(role); !text.isEmpty())
                found << text;
        }
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), shown_by);
    };
    walk(QAccessible::queryAccessibleInterface(root), root);
    return found;
}

// The number of different colours in the picture, counted up to `cap`.
inline int colour_count(const QImage &image, int cap = 64)
{
    std::set<QRgb> colours;
    for (int y = 0; y < image.height() && int(colours.size()) < cap; ++y) {
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    }
    return std::min(int(colours.size()), cap);
}

// The pixels in `area` (in the picture's coordinates) of `colour`, each channel within `tolerance`.
inline int pixels_of(const QImage &image, const QColor &colour, const QRect &area, int tolerance = 16)
{
    const QRect inside = area.intersected(image.rect());
    int count = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            count += std::abs(pixel.red() - colour.red()) <= tolerance &&
                     std::abs(pixel.green() - colour.green()) <= tolerance &&
                     std::abs(pixel.blue() - colour.blue()) <= tolerance;
        }
    }
    return count;
}

}  // namespace picture
