// kestro-e2e-screen: the end-to-end test's eyes on the X screen, so that the test needs no image
// tools beyond Qt.
//
//   kestro-e2e-screen grab OUT.png     saves the whole screen of $DISPLAY as a PNG
//   kestro-e2e-screen diff A.png B.png prints how many pixels differ (images of different sizes:
//                                      every pixel of the larger one)
//
// Exit status 1 with a line on standard error when the screen or an image cannot be had.

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <cstring>

namespace {

int grab(int argc, char **argv, const char *out)
{
    qputenv("QT_QPA_PLATFORM", "xcb");  // the real screen, whatever the caller's environment says
    QGuiApplication app(argc, argv);
    QScreen *screen = QGuiApplication::primaryScreen();
    const QPixmap shot = screen ? screen->grabWindow(0) : QPixmap();
    if (shot.isNull() || !shot.save(QString::fromLocal8Bit(out), "PNG")) {
        std::fprintf(stderr, "kestro-e2e-screen: cannot grab the screen into %s\n", out);
        return 1;
    }
    return 0;
}

int diff(const char *a_path, const char *b_path)
{
    const QImage a = QImage(QString::fromLocal8Bit(a_path)).convertToFormat(QImage::Format_RGB32);
    const QImage b = QImage(QString::fromLocal8Bit(b_path)).convertToFormat(QImage::Format_RGB32);
    if (a.isNull() || b.isNull()) {
        std::fprintf(stderr, "kestro-e2e-screen: cannot read %s\n", a.isNull() ? a_path : b_path);
        return 1;
    }
    if (a.size() != b.size()) {
        std::printf("%lld\n", qMax(qint64(a.width()) * a.height(), qint64(b.width()) * b.height()));
        return 0;
    }
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *row_a = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *row_b = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            differing += row_a[x] != row_b[x];
    }
    std::printf("%lld\n", differing);
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "grab") == 0)
        return grab(argc, argv, argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "diff") == 0)
        return diff(argv[2], argv[3]);
    std::fprintf(stderr, "usage: kestro-e2e-screen grab OUT.png | diff A.png B.png\n");
    return 2;
}
