// Pictures from outside are decoded only from raster formats that name nothing, told by their own
// leading bytes: every other picture a data: URL carries is the placeholder, and nothing it names
// is opened. Qt alone, by contrast, reads the file an SVG picture names.

#include "platform/rich_text/picture_gate.hpp"
#include "platform/rich_text/sealed_text_document.hpp"

#include "pasted_data.hpp"
#include "pipe_guard.hpp"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::PictureGate;
using platform::SealedTextDocument;

namespace {

const QRgb BLUE = qRgb(0, 0, 255);
const QRgb MAGENTA = qRgb(255, 0, 255);

// The kernel's count of the opens of one file, from the moment the watch is made.
class OpenWatch {
public:
    explicit OpenWatch(const QString &path) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        ::inotify_add_watch(fd_, QFile::encodeName(path).constData(), IN_OPEN);
    }
    ~OpenWatch() { ::close(fd_); }
    OpenWatch(const OpenWatch &) = delete;
    OpenWatch &operator=(const OpenWatch &) = delete;

    int opened()
    {
        alignas(inotify_event) char events[4096];
        for (ssize_t got; (got = ::read(fd_, events, sizeof events)) > 0;) {
            for (ssize_t at = 0; at < got;) {
                ++opened_;
                at += ssize_t(sizeof(inotify_event)) + reinterpret_cast<const inotify_event *>(events + at)->len;
            }
        }
        return opened_;
    }

private:
    int fd_;
    int opened_ = 0;
};

QByteArray saved(const QImage &picture, const char *format)
{
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    picture.save(&bytes, format);
    return bytes.data();
}

QImage filled(const QSize &size, QRgb colour)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

void put_little_endian16(QByteArray &bytes, int value)
{
    bytes += char(value & 0xFF);
    bytes += char((value >> 8) & 0xFF);
}

// A GIF of `size` in `colour` (Qt reads GIF but does not write it): each pixel a code of its own
// after a clear code, so the codes stay three bits wide.
QByteArray gif(const QSize &size, QRgb colour)
{
    QByteArray bytes("GIF89a");
    put_little_endian16(bytes, size.width());
    put_little_endian16(bytes, size.height());
    bytes += QByteArray("\x80\x00\x00", 3);  // a colour table of two entries
    bytes += char(qRed(colour));
    bytes += char(qGreen(colour));
    bytes += char(qBlue(colour));
    bytes += QByteArray(3, '\0');
    bytes += ',';
    bytes += QByteArray(4, '\0');
    put_little_endian16(bytes, size.width());
    put_little_endian16(bytes, size.height());
    bytes += QByteArray("\x00\x02", 2);  // no local table; codes of two bits and more
    QByteArray codes;
    quint32 bits = 0;
    int count = 0;
    const auto code = [&](quint32 value) {
        bits |= value << count;
        count += 3;
        for (; count >= 8; count -= 8, bits >>= 8)
            codes += char(bits & 0xFF);
    };
    for (qint64 pixel = 0; pixel < qint64(size.width()) * size.height(); ++pixel) {
        code(4);
        code(0);
    }
    code(5);
    if (count > 0)
        codes += char(bits & 0xFF);
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        bytes += char(block.size());
        bytes += block;
    }
    return bytes + QByteArray("\x00;", 2);
}

// A TGA of `size` in `colour` (Qt's reader does not write it either): uncompressed, 24 bits, with
// the footer of the format's second version, without which Qt does not read it.
QByteArray tga(const QSize &size, QRgb colour)
{
    QByteArray bytes("\x00\x00\x02", 3);
    bytes += QByteArray(9, '\0');
    put_little_endian16(bytes, size.width());
    put_little_endian16(bytes, size.height());
    bytes += QByteArray("\x18\x20", 2);  // 24 bits, from the top left
    const char pixel[] = {char(qBlue(colour)), char(qGreen(colour)), char(qRed(colour))};
    return bytes + QByteArray(pixel, 3).repeated(qsizetype(size.width()) * size.height()) + QByteArray(8, '\0') +
           QByteArray("TRUEVISION-XFILE.", 18);
}

// An SVG picture of 240 x 120 whose one element is a picture read from `name`.
QByteArray svg_naming(const QString &name)
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                          "width=\"240\" height=\"120\"><image xlink:href=\"%1\" width=\"240\" height=\"120\"/></svg>")
        .arg(name)
        .toUtf8();
}

QString data_url(const char *type, const QByteArray &bytes)
{
    return QStringLiteral("data:%1;base64,").arg(QLatin1String(type)) + QString::fromLatin1(bytes.toBase64());
}

QString percent_url(const char *type, const QByteArray &bytes)
{
    return QStringLiteral("data:%1,").arg(QLatin1String(type)) + QString::fromLatin1(bytes.toPercentEncoding());
}

bool qt_reads(const char *format)
{
    return QImageReader::supportedImageFormats().contains(format);
}

// The picture a sealed document shows for `source`, in a box of 500 x 500.
QImage shown(const QString &source)
{
    SealedTextDocument document;
    document.setImageBox(QSize(500, 500));
    document.setHtml(QStringLiteral("<p>Bild <img src=\"%1\"> Ende</p>").arg(source));
    return document.resource(QTextDocument::ImageResource, QUrl(source)).value<QPixmap>().toImage();
}

bool in_ci()
{
    return qEnvironmentVariable("CI") == QLatin1String("true");
}

// A folder with a magenta picture and a named pipe, for pictures to name.
struct NamedThings {
    NamedThings()
    {
        QFile written(file);
        EXPECT_TRUE(written.open(QIODevice::WriteOnly));
        written.write(png(QSize(40, 30), MAGENTA));
        written.close();
        EXPECT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    }
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("photo.png"));
    const QString pipe = folder.filePath(QStringLiteral("pipe.png"));
};

}  // namespace

// Each raster format decodes, larger ones scaled into the box, whatever the mime type beside it
// says; every other format is the placeholder, in the size a paste asks for first (none), the
// picture decoded and the picture the document shows. What the pictures name is never opened.
TEST(PictureGate, OnlyRasterFormatsThatNameNothingAreDecoded)
{
    // CI has the plugins of libqt6svg6 and qt6-image-formats-plugins (make deps installs them):
    // without them, most cases below would prove nothing.
    for (const char *format : {"svg", "webp", "tiff", "tga"})
        ASSERT_TRUE(qt_reads(format) || !in_ci())
            << "Qt reads no " << format << " here (make deps installs its plugin)";
    NamedThings named;
    const QImage wide = filled(QSize(1000, 100), BLUE);
    const QImage small = filled(QSize(40, 30), BLUE);
    struct Decoded {
        const char *name;
        const char *format;  // that Qt must read for the case to count
        QString source;
    };
    const Decoded decoded[] = {
        {"PNG", "png", data_url("image/png", saved(wide, "PNG"))},
        {"JPEG", "jpeg", data_url("image/jpeg", saved(wide, "JPEG"))},
        {"GIF", "gif", data_url("image/gif", gif(wide.size(), BLUE))},
        {"BMP", "bmp", data_url("image/bmp", saved(wide, "BMP"))},
        {"WEBP", "webp", data_url("image/webp", saved(wide, "WEBP"))},
        {"a JPEG said to be a PNG", "jpeg", data_url("image/png", saved(wide, "JPEG"))},
    };
    for (const Decoded &c : decoded) {
        SCOPED_TRACE(c.name);
        if (!qt_reads(c.format))
            continue;
        EXPECT_EQ(SealedTextDocument::inlineImageSize(QUrl(c.source)), QSize(1000, 100));
        EXPECT_EQ(SealedTextDocument::inlineImage(QUrl(c.source), QSize(500, 500)).size(), QSize(500, 50));
        const QImage picture = shown(c.source);
        ASSERT_EQ(picture.size(), QSize(500, 50));
        // JPEG and WEBP keep the colour within a step or two.
        const QRgb middle = picture.pixel(250, 25);
        EXPECT_TRUE(qBlue(middle) > 240 && qRed(middle) < 16 && qGreen(middle) < 16)
            << qPrintable(QColor(middle).name());
    }
    struct Refused {
        const char *name;
        QByteArray bytes;
        const char *type = "image/png";  // the mime type the data: URL claims
        const char *format = nullptr;    // which Qt alone reads, where it has a reader for it
    };
    const QByteArray plain_svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"240\" height=\"120\"><rect width=\"240\" "
        "height=\"120\" fill=\"blue\"/></svg>";
    const QImage mono = small.convertToFormat(QImage::Format_Mono);
    const QByteArray png_signature("\x89PNG\r\n\x1a\n");
    const Refused refused[] = {
        {"SVG", plain_svg, "image/svg+xml", "svg"},
        {"SVG naming a file", svg_naming(named.file), "image/svg+xml"},
        {"SVG naming a file by a file: URL", svg_naming(QUrl::fromLocalFile(named.file).toString()), "image/svg+xml"},
        {"SVG naming a named pipe", svg_naming(named.pipe), "image/svg+xml"},
        {"XPM", saved(small, "XPM"), "image/x-xpixmap", "xpm"},
        {"XBM", saved(mono, "XBM"), "image/x-xbitmap", "xbm"},
        {"PBM", saved(mono, "PBM"), "image/x-portable-bitmap", "pbm"},
        {"PPM", saved(small, "PPM"), "image/x-portable-pixmap", "ppm"},
        {"ICO", saved(small, "ICO"), "image/vnd.microsoft.icon", "ico"},
        {"TGA", tga(small.size(), BLUE), "image/x-tga", "tga"},
        {"TIFF", saved(small, "TIFF"), "image/tiff", "tiff"},
        {"a PNG signature, then SVG naming the named pipe", png_signature + svg_naming(named.pipe)},
        {"SVG naming a file, said to be a PNG", svg_naming(named.file)},
        {"a PNG cut after its signature", png_signature},
        {"nothing", QByteArray()},
    };
    OpenWatch file_watch(named.file);
    PipeGuard pipe_watch({named.pipe}, std::chrono::seconds(0));
    const QSize placeholder = SealedTextDocument::placeholder().size();
    for (const Refused &c : refused) {
        SCOPED_TRACE(c.name);
        // Carried in base64 and, as a hand-written page may carry SVG, percent-encoded.
        for (const QString &source : {data_url(c.type, c.bytes), percent_url(c.type, c.bytes)}) {
            EXPECT_EQ(SealedTextDocument::inlineImageSize(QUrl(source)), QSize());
            EXPECT_TRUE(SealedTextDocument::inlineImage(QUrl(source), QSize(500, 500)).isNull());
            EXPECT_EQ(shown(source).size(), placeholder);
        }
        // A picture of its format, where Qt has a reader for it: refused for the format alone.
        if (c.format && qt_reads(c.format))
            EXPECT_FALSE(QImage::fromData(c.bytes, c.format).isNull())
                << "Qt reads no " << c.format << " of these bytes";
    }
    EXPECT_EQ(file_watch.opened(), 0) << "the file a picture names was opened";
    EXPECT_EQ(pipe_watch.opened(), 0) << "the named pipe a picture names was opened";
}

// The fault the gate keeps out exists with this Qt: decoding an SVG picture alone, Qt opens the
// file the picture names and shows it, and waits on a named pipe; the gate opens neither.
TEST(PictureGate, QtAloneReadsWhatAnSvgPictureNamesTheGateNothing)
{
    if (!qt_reads("svg")) {
        ASSERT_FALSE(in_ci()) << "Qt reads no SVG here (make deps installs libqt6svg6)";
        GTEST_SKIP() << "Qt reads no SVG here: install libqt6svg6 (make deps) to see the fault";
    }
    NamedThings named;
    {
        OpenWatch file_watch(named.file);
        const QImage read = QImage::fromData(svg_naming(named.file));
        ASSERT_EQ(read.size(), QSize(240, 120));
        EXPECT_EQ(read.pixel(120, 60), MAGENTA);
        EXPECT_GT(file_watch.opened(), 0);
        PipeGuard pipe_watch({named.pipe}, std::chrono::seconds(0));
        QImage::fromData(svg_naming(named.pipe));
        EXPECT_GT(pipe_watch.opened(), 0);
    }
    OpenWatch file_watch(named.file);
    PipeGuard pipe_watch({named.pipe}, std::chrono::seconds(0));
    for (const QString &name : {named.file, named.pipe}) {
        PictureGate gate(svg_naming(name));
        EXPECT_EQ(gate.size(), QSize());
        EXPECT_TRUE(gate.read().isNull());
    }
    EXPECT_EQ(file_watch.opened(), 0);
    EXPECT_EQ(pipe_watch.opened(), 0);
}
