// A text document that reads nothing from outside: the pictures its text names come from data:
// URLs in the text alone, within bounds, and every other name is answered without opening it.

#include "platform/rich_text/sealed_text_document.hpp"

#include "pasted_data.hpp"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

using platform::SealedTextDocument;

namespace {

const QRgb BLUE = qRgb(0, 0, 255);

void put_big_endian(QByteArray &bytes, qsizetype at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (24 - 8 * i)) & 0xFF);
}

quint32 crc32(QByteArrayView bytes)
{
    quint32 crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

// A PNG whose header says it is `size` large, the pixels of one behind it: the header is all the
// document may read of it.
QByteArray png_header(const QSize &size)
{
    QByteArray bytes = png(QSize(1, 1), BLUE);
    const qsizetype type = bytes.indexOf("IHDR");
    put_big_endian(bytes, type + 4, quint32(size.width()));
    put_big_endian(bytes, type + 8, quint32(size.height()));
    put_big_endian(bytes, type + 4 + 13, crc32(QByteArrayView(bytes).sliced(type, 4 + 13)));
    return bytes;
}

}  // namespace

TEST(SealedTextDocument, PicturesComeFromDataUrlsWithinBoundsAndNothingIsOpened)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("picture.png"));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.write(png(QSize(40, 30), BLUE));
    written.close();
    const QSize placeholder = SealedTextDocument::placeholder().size();
    struct Case {
        const char *name;
        QString source;
        QSize size;  // of the picture the document gives
    };
    const Case cases[] = {
        {"a data URL", png_data_url(png(QSize(40, 30), BLUE)), QSize(40, 30)},
        {"a data URL, percent-encoded",
         QStringLiteral("data:image/png;base64,") +
             QString::fromLatin1(QUrl::toPercentEncoding(png(QSize(7, 5), BLUE).toBase64())),
         QSize(7, 5)},
        {"a data URL larger than the box", png_data_url(png(QSize(1000, 100), BLUE)), QSize(500, 50)},
        {"a data URL with more pixels than are decoded", png_data_url(png_header(QSize(20000, 20000))), placeholder},
        {"a data URL that is no picture", QStringLiteral("data:text/plain,Hallo"), placeholder},
        {"a path", file, placeholder},
        {"a file URL", QUrl::fromLocalFile(file).toString(), placeholder},
        {"a name beside the document's base", QStringLiteral("picture.png"), placeholder},
        {"a network address", QStringLiteral("https://example.org/picture.png"), placeholder},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SealedTextDocument document;
        document.setBaseUrl(QUrl::fromLocalFile(folder.path() + QLatin1Char('/')));
        document.setImageBox(QSize(500, 500));
        document.setHtml(QStringLiteral("<p>Bild <img src=\"%1\"></p>").arg(c.source));
        const QVariant picture = document.resource(QTextDocument::ImageResource, QUrl(c.source));
        EXPECT_EQ(picture.value<QPixmap>().size(), c.size);
    }
    SealedTextDocument document;
    const QString style = QUrl::fromLocalFile(folder.filePath(QStringLiteral("style.css"))).toString();
    QFile css(folder.filePath(QStringLiteral("style.css")));
    ASSERT_TRUE(css.open(QIODevice::WriteOnly));
    css.write("p { color: red }");
    css.close();
    EXPECT_EQ(document.resource(QTextDocument::StyleSheetResource, QUrl(style)).toString(), QString());
}
