#include "rtf_pictures.hpp"

#include "rtf_syntax.hpp"
#include "sealed_text_document.hpp"

#include <QBuffer>
#include <QImage>
#include <QPixmap>
#include <QTextFormat>
#include <QUrl>
#include <algorithm>

namespace platform::text::rtf {

namespace {

// A sealed document holds its pictures as pixmaps, or as images when decoded off the main thread.
QImage imageOf(const QVariant &resource)
{
    switch (resource.typeId()) {
    case QMetaType::QImage:
        return resource.value<QImage>();
    case QMetaType::QPixmap:
        return resource.value<QPixmap>().toImage();
    default:
        return {};
    }
}

// The size the picture is shown at, in the pixels the format counts in; `pixels` is the
// picture's own size in them.
QSizeF shownSize(const QTextImageFormat &format, const QSizeF &pixels)
{
    const bool has_width = format.hasProperty(QTextFormat::ImageWidth);
    const bool has_height = format.hasProperty(QTextFormat::ImageHeight);
    if (!has_width && !has_height)
        return pixels;
    qreal width = format.width();
    qreal height = format.height();
    if (!has_width)
        width = height * pixels.width() / pixels.height();
    else if (!has_height)
        height = width * pixels.height() / pixels.width();
    return {width, height};
}

// A picture's goal size in twips: at least one, at most the width of a wide page.
int goalTwips(qreal points)
{
    constexpr int kMost = 22 * 1440;
    return std::clamp(twips(points), 1, kMost);
}

}  // namespace

Pictures::Pictures(const QTextDocument &document, qreal points_per_screen_pixel)
    : sealed_(qobject_cast<const SealedTextDocument *>(&document)), points_per_screen_pixel_(points_per_screen_pixel)
{
}

const Pictures::Picture &Pictures::picture(const QString &name)
{
    auto found = pictures_.find(name);
    if (found != pictures_.end())
        return found.value();
    QImage image;
    if (sealed_)
        image = imageOf(sealed_->resource(QTextDocument::ImageResource, QUrl(name)));
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        image = SealedTextDocument::placeholder();
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    image.save(&png, "PNG");
    Picture picture{image.size(), image.deviceIndependentSize(), {}};
    appendHex(picture.hex, png.data());
    return pictures_.insert(name, picture).value();
}

void Pictures::append(QByteArray &out, const QTextImageFormat &format)
{
    const Picture &shown = picture(format.name());
    const QSizeF size = shownSize(format, shown.own_size) * points_per_screen_pixel_;
    out += "{\\pict\\pngblip";
    appendControl(out, "\\picw", shown.pixels.width());
    appendControl(out, "\\pich", shown.pixels.height());
    appendControl(out, "\\picwgoal", goalTwips(size.width()));
    appendControl(out, "\\pichgoal", goalTwips(size.height()));
    out += '\n';
    out += shown.hex;
    out += '}';
}

}  // namespace platform::text::rtf
