#pragma once
// The one way a picture that came from outside (a paste, a drop, what another program offers) is
// decoded.
//
// Qt's image reader, left to itself, guesses a picture's format from its bytes and asks every image
// plugin installed whether it reads them. Some read more than the bytes: an SVG picture loads the
// files its <image> elements name (a named pipe waits for a writer for ever, /dev/zero never
// ends), and the readers of other formats (XPM, XBM, the portable bitmaps, ICO, TGA, TIFF, ...)
// were never meant for what a stranger hands over. So a picture from outside is decoded only from
// a raster format that carries no names: PNG, JPEG, GIF, BMP, and WEBP where this Qt has a reader
// for it. The picture's own leading bytes tell which (a mime type beside them claims nothing); that
// format is set on the reader and its guessing turned off, so no other plugin ever reads the bytes.
// Anything else is no picture: an empty size, a null image.

#include <QBuffer>
#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QImageReader>
#include <QSize>

namespace platform {

class PictureGate {
public:
    // The reader's name of the admitted format whose leading bytes `bytes` begin with; empty for any
    // other.
    static QByteArray formatOf(QByteArrayView bytes);

    explicit PictureGate(const QByteArray &bytes);
    PictureGate(const PictureGate &) = delete;
    PictureGate &operator=(const PictureGate &) = delete;

    // From the picture's header, before a single pixel is decoded; an empty size when the bytes are
    // no admitted picture.
    QSize size();
    // The picture, decoded at `scaled` when that is valid; a null image when the bytes are no
    // admitted picture or do not decode as the one they begin as.
    QImage read(const QSize &scaled = QSize());

private:
    QBuffer buffer_;
    QImageReader reader_;
};

}  // namespace platform
