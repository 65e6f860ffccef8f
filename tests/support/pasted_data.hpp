#pragma once
// What another program offers a paste or a drop: plain text, HTML (with the plain text beside it
// that a browser offers), and pictures as bytes for a data: URL in that HTML, also pictures whose
// header claims a size their bytes do not hold; and how deep the tables of what came in nest.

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

inline void put_big_endian(QByteArray &bytes, qsizetype at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (24 - 8 * i)) & 0xFF);
}

inline quint32 png_crc32(QByteArrayView bytes)
{
    quint32 crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

// A PNG whose header says it is `size` large, the pixels of one of `colour` behind it: what reads
// the header alone takes it for that size.
inline QByteArray png_header(const QSize &size, QRgb colour)
{
    QByteArray bytes = png(QSize(1, 1), colour);
    const qsizetype type = bytes.indexOf("IHDR");
    put_big_endian(bytes, type + 4, quint32(size.width()));
    put_big_endian(bytes, type + 8, quint32(size.height()));
    put_big_endian(bytes, type + 4 + 13, png_crc32(QByteArrayView(bytes).sliced(type, 4 + 13)));
    return bytes;
}
