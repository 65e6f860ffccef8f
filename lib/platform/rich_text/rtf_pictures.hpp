#pragma once
// The pictures of a document as RTF: each one a PNG ({\pict\pngblip …}) at the size the document
// shows it, which is the picture format's width and height where they are set (one of them
// alone keeps the picture's proportions), else the picture's own size in pixels. Qt counts
// these pixels on the screen and scales them to the device a layout is for, so they are
// converted at the screen's points per pixel.
//
// The pixels are those the document has decoded, and only a SealedTextDocument is asked for
// them: it reads nothing from outside (see sealed_text_document.hpp), whereas any other
// QTextDocument reads the file a picture names the moment it is asked. Every picture of another
// document, and one that gives no picture, is written as SealedTextDocument::placeholder(). Each
// picture is encoded once, however often it is shown.

#include <QByteArray>
#include <QHash>
#include <QSize>
#include <QString>

class QTextDocument;
class QTextImageFormat;

namespace platform {
class SealedTextDocument;
}

namespace platform::text::rtf {

class Pictures {
public:
    Pictures(const QTextDocument &document, qreal points_per_screen_pixel);

    // "{\pict…}" of the picture `format` shows.
    void append(QByteArray &out, const QTextImageFormat &format);

private:
    struct Picture {
        QSize pixels;
        QSizeF own_size;  // in the pixels of a picture format
        QByteArray hex;   // the PNG's bytes
    };
    const Picture &picture(const QString &name);

    const SealedTextDocument *sealed_;
    qreal points_per_screen_pixel_;
    QHash<QString, Picture> pictures_;
};

}  // namespace platform::text::rtf
