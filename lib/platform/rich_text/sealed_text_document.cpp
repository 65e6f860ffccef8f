#include "sealed_text_document.hpp"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QThread>
#include <QUrl>
#include <optional>

namespace platform {

namespace {

// The bytes a data: URL carries ("data:[<type>][;base64],<data>"); none for any other URL.
std::optional<QByteArray> dataUrlPayload(const QUrl &url)
{
    if (url.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const QByteArray encoded = url.toEncoded(QUrl::RemoveScheme);
    const qsizetype comma = encoded.indexOf(',');
    if (comma < 0)
        return std::nullopt;
    const QByteArray payload = QByteArray::fromPercentEncoding(encoded.sliced(comma + 1));
    if (encoded.first(comma).toLower().endsWith(";base64"))
        return QByteArray::fromBase64(payload);
    return payload;
}

}  // namespace

SealedTextDocument::SealedTextDocument(QObject *parent) : QTextDocument(parent) {}

QImage SealedTextDocument::inlineImage(const QUrl &name, const QSize &box)
{
    const std::optional<QByteArray> payload = dataUrlPayload(name);
    if (!payload)
        return {};
    QBuffer buffer;
    buffer.setData(*payload);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The size from the picture's header, before a single pixel is decoded.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || qint64(size.width()) * size.height() > kMaxImagePixels)
        return {};
    if (size.width() > box.width() || size.height() > box.height())
        reader.setScaledSize(size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    return reader.read();
}

QImage SealedTextDocument::placeholder()
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0xEE, 0xEE, 0xEE));
    QPainter painter(&image);
    painter.setPen(QColor(0x99, 0x99, 0x99));
    painter.drawRect(0, 0, 15, 15);
    painter.drawLine(0, 0, 15, 15);
    painter.drawLine(0, 15, 15, 0);
    return image;
}

QVariant SealedTextDocument::loadResource(int type, const QUrl &name)
{
    QVariant answer = QString();
    if (type == ImageResource) {
        QImage image = inlineImage(name, imageBox_);
        if (image.isNull())
            image = placeholder();
        // As QTextDocument gives its pictures: pixmaps where they are drawn, on the main thread.
        const auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
        const bool main_thread = application && QThread::currentThread() == application->thread();
        answer = main_thread ? QVariant(QPixmap::fromImage(image)) : QVariant(image);
    }
    addResource(type, name, answer);
    return answer;
}

}  // namespace platform
