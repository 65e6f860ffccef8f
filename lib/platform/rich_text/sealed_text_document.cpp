#include "sealed_text_document.hpp"

#include "picture_gate.hpp"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QThread>
#include <QUrl>

namespace platform {

namespace {

// The bytes a data: URL carries ("data:[<type>][;base64],<data>"); none for any other URL.
QByteArray dataUrlPayload(const QUrl &url)
{
    if (url.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) != 0)
        return {};
    const QByteArray encoded = url.toEncoded(QUrl::RemoveScheme);
    const qsizetype comma = encoded.indexOf(',');
    if (comma < 0)
        return {};
    QByteArray payload = QByteArray::fromPercentEncoding(encoded.sliced(comma + 1));
    if (encoded.first(comma).toLower().endsWith(";base64"))
        return QByteArray::fromBase64(payload);
    return payload;
}

// The names of the pictures in `document`'s text.
QSet<QString> pictureNames(const QTextDocument &document)
{
    QSet<QString> names;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat())
                names.insert(format.toImageFormat().name());
        }
    }
    return names;
}

// A copy that begins where a paragraph begins shows that paragraph as the original does. Qt's
// fragment takes a paragraph's formats along with its text, so an empty first paragraph (a line
// break typed at the top, a first line deleted) would show in the default alignment and height.
void keepFirstParagraphLooks(const QTextCursor &selection, QTextDocument &copy)
{
    const QTextBlock first = selection.document()->findBlock(selection.selectionStart());
    if (first.position() != selection.selectionStart())
        return;
    QTextCursor start(&copy);
    // The list the paragraph is an item of is the copy's own: the original's format names an
    // object of the original (the first item of a copied list lost its mark).
    QTextBlockFormat looks = first.blockFormat();
    looks.setObjectIndex(start.blockFormat().objectIndex());
    start.setBlockFormat(looks);
    start.setBlockCharFormat(first.charFormat());
}

}  // namespace

SealedTextDocument::SealedTextDocument(QObject *parent) : QTextDocument(parent) {}

QImage SealedTextDocument::inlineImage(const QUrl &name, const QSize &box)
{
    PictureGate picture(dataUrlPayload(name));
    // The size from the picture's header, before a single pixel is decoded.
    const QSize size = picture.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > kMaxImagePixels)
        return {};
    if (size.width() > box.width() || size.height() > box.height())
        return picture.read(size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    return picture.read();
}

QSize SealedTextDocument::inlineImageSize(const QUrl &name)
{
    return PictureGate(dataUrlPayload(name)).size();
}

const QString &SealedTextDocument::placeholderUrl()
{
    static const QString url = [] {
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        placeholder().save(&png, "PNG");
        return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.data().toBase64());
    }();
    return url;
}

std::unique_ptr<SealedTextDocument> SealedTextDocument::copyOf(const QTextCursor &selection)
{
    auto copy = std::make_unique<SealedTextDocument>();
    const QTextDocument *source = selection.document();
    if (!source)
        return copy;
    copy->setUndoRedoEnabled(false);
    copy->setDefaultFont(source->defaultFont());
    copy->setDefaultTextOption(source->defaultTextOption());
    copy->setDefaultStyleSheet(source->defaultStyleSheet());
    copy->setIndentWidth(source->indentWidth());
    copy->setPageSize(source->pageSize());
    copy->rootFrame()->setFrameFormat(source->rootFrame()->frameFormat());
    const auto *sealed = qobject_cast<const SealedTextDocument *>(source);
    if (sealed)
        copy->setImageBox(sealed->imageBox());
    if (selection.hasSelection()) {
        QTextCursor(copy.get()).insertFragment(QTextDocumentFragment(selection));
        keepFirstParagraphLooks(selection, *copy);
    }
    // The pictures the original has decoded come along; the original is asked only when it is
    // sealed itself, and the copy answers every other name as the original would.
    if (sealed) {
        for (const QString &name : pictureNames(*copy)) {
            const QUrl url(name);
            copy->addResource(ImageResource, url, sealed->resource(ImageResource, url));
        }
    }
    return copy;
}

std::unique_ptr<SealedTextDocument> SealedTextDocument::copyOf(const QTextDocument &document)
{
    // Selecting changes nothing of the document.
    QTextCursor all(const_cast<QTextDocument *>(&document));
    all.select(QTextCursor::Document);
    return copyOf(all);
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
