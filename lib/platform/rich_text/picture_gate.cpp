#include "picture_gate.hpp"

namespace platform {

namespace {

// How a format's files begin: `head` at the start and, when given, `then` at offset `at`.
struct Signature {
    const char *format;
    QByteArrayView head;
    QByteArrayView then = {};
    qsizetype at = 0;
};

const Signature kSignatures[] = {
    {"png", "\x89PNG\r\n\x1a\n"},
    {"jpeg", "\xFF\xD8\xFF"},  // the start of the image, then the first marker
    {"gif", "GIF87a"},
    {"gif", "GIF89a"},
    {"bmp", "BM"},
    {"webp", "RIFF", "WEBP", 8},  // a RIFF container: its length, then the kind of its content
};

bool beginsAs(QByteArrayView bytes, const Signature &signature)
{
    return bytes.startsWith(signature.head) &&
           (signature.then.isEmpty() ||
            (bytes.size() > signature.at && bytes.sliced(signature.at).startsWith(signature.then)));
}

}  // namespace

QByteArray PictureGate::formatOf(QByteArrayView bytes)
{
    for (const Signature &signature : kSignatures) {
        if (beginsAs(bytes, signature))
            return signature.format;
    }
    return {};
}

PictureGate::PictureGate(const QByteArray &bytes)
{
    reader_.setAutoDetectImageFormat(false);
    reader_.setDecideFormatFromContent(false);
    const QByteArray format = formatOf(bytes);
    // Without a device the reader reads nothing at all.
    if (format.isEmpty())
        return;
    reader_.setFormat(format);
    buffer_.setData(bytes);
    buffer_.open(QIODevice::ReadOnly);
    reader_.setDevice(&buffer_);
}

QSize PictureGate::size()
{
    if (!reader_.device())
        return {};
    const QSize header = reader_.size();
    return header.isValid() && !header.isEmpty() ? header : QSize();
}

QImage PictureGate::read(const QSize &scaled)
{
    if (!reader_.device())
        return {};
    if (scaled.isValid())
        reader_.setScaledSize(scaled);
    return reader_.read();
}

}  // namespace platform
