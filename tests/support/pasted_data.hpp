#pragma once
// What another program offers a paste or a drop: plain text, HTML (with the plain text beside it
// that a browser offers), and pictures as bytes for a data: URL in that HTML.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QMimeData>
#include <QSize>
#include <QString>

inline QMimeData *with_text(const QString &text)
{
    auto *data = new QMimeData;
    data->setText(text);
    return data;
}

inline QMimeData *with_html(const QString &html, const QString &text = {})
{
    auto *data = new QMimeData;
    data->setHtml(html);
    if (!text.isEmpty())
        data->setText(text);
    return data;
}

// A PNG of `size`, all of `colour`.
inline QByteArray png(const QSize &size, QRgb colour)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    picture.save(&bytes, "PNG");
    return bytes.data();
}

inline QString png_data_url(const QByteArray &bytes)
{
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}
