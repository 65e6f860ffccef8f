#pragma once
// A text document that reads nothing from outside itself, for text that came from elsewhere (a
// paste, a drop).
//
// QTextDocument loads every resource its text names (the picture of an <img>, a style sheet) as a
// file: a path or a file: URL is read whole, /dev/zero without end, a named pipe waits for a
// writer for ever. Qt's picture handler, given no picture by the document, even loads the name as
// a file itself. This document answers every name at once and opens nothing:
//  - a picture that the text carries in a data: URL is decoded (by PictureGate, which admits only
//    raster formats that name nothing) when its size, read from its header before anything else, is
//    at most kMaxImagePixels; one larger than the picture box (setImageBox) is decoded scaled down
//    to fit it, so no picture is larger than a page shows;
//  - every other picture (a file, a device, a network address, one too large, one of another format,
//    one that cannot be read) is a small placeholder, a real picture, so that nothing goes on to
//    look for the name;
//  - every other resource is empty.
// Each answer is kept (addResource), so each name is decoded once.
//
// What leaves such a document (a copy, a print) leaves as a copy of the same kind (copyOf), which
// takes along the pictures the original has decoded and answers every other name in the same way:
// a copy made as a plain QTextDocument would read the files its text names the moment a writer
// or a layout asks for them.

#include <QSize>
#include <QTextDocument>
#include <memory>

class QTextCursor;

namespace platform {

class SealedTextDocument : public QTextDocument {
    Q_OBJECT
public:
    // Beyond this a picture is not decoded at all: decoding it would take seconds and far more
    // memory than a page can use (a 4096 x 4096 picture takes 64 MiB and under a second).
    static constexpr qint64 kMaxImagePixels = qint64(4096) * 4096;

    explicit SealedTextDocument(QObject *parent = nullptr);

    // The largest picture kept, in pixels; larger ones are scaled down to fit. 2048 x 2048 unless set.
    void setImageBox(const QSize &box) { imageBox_ = box; }
    QSize imageBox() const { return imageBox_; }

    // The picture a data: URL carries, within the bounds above; a null image for anything else.
    static QImage inlineImage(const QUrl &name, const QSize &box);
    // The size of the picture a data: URL carries, read from its header alone; an empty size for
    // anything that is not one.
    static QSize inlineImageSize(const QUrl &name);
    // What a picture that is not given shows, and the same as a data: URL, which carries it.
    static QImage placeholder();
    static const QString &placeholderUrl();

    // A sealed document holding the selection of `selection` (all of `document`), with the
    // document's default font, margin, text options and page size, the looks of the paragraph the
    // selection begins with when it begins where that paragraph does (an empty one too), and the
    // pictures the document has decoded when it is sealed itself (it is never asked for anything
    // when it is not).
    static std::unique_ptr<SealedTextDocument> copyOf(const QTextCursor &selection);
    static std::unique_ptr<SealedTextDocument> copyOf(const QTextDocument &document);

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    QSize imageBox_{2048, 2048};
};

}  // namespace platform
