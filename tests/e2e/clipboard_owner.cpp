// kestro-e2e-clipboard: another X client that owns the CLIPBOARD selection, or reads it, for the
// end-to-end paste test. It is what a word processor, a browser or an image viewer is to the
// program when the user has copied something there, or pastes what the program copied.
//
//   kestro-e2e-clipboard KIND FILE
//   kestro-e2e-clipboard read FOLDER
//
// KIND says what it offers, made from the UTF-8 text in FILE:
//   text   the text alone (text/plain);
//   rich   the text as HTML, bold and italic, and as plain text, as a word processor offers it;
//   html   the text as HTML alone (no text/plain);
//   markup the file as HTML alone, as it stands (a web page's HTML, which may name anything);
//   image  a picture alone (FILE is not read);
//   svg    the file as an SVG picture alone, as a drawing program offers it (image/svg+xml), and
//          under the name Qt's clipboard takes for a picture it decodes (image/svg);
//   quit   the text alone, and it ends the moment it is asked for it, without an answer, as a
//          program does that quits while another pastes from it.
// It prints "owned" on standard output once it owns the selection, then serves it until it is
// killed (for quit: until it is asked, when it prints "asked" and ends). Exit status 2 for a wrong
// call, 1 when it cannot own the selection.
//
// read asks the selection's owner for every kind of content it offers (a MIME type), one after the
// other, as an office suite asks when it pastes: each kind's bytes go into FOLDER/1, FOLDER/2, … and a line "KIND
// BYTES MILLISECONDS" onto standard output. Exit status 0 when every kind came with bytes, 1 when
// one came without (Qt gives up on an owner that has not answered within five seconds) or nothing
// is offered.

#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Ends the process when anyone asks for its data: the selection's owner is gone mid-paste.
class QuittingData : public QMimeData {
protected:
    QVariant retrieveData(const QString &, QMetaType) const override
    {
        std::printf("asked\n");
        std::fflush(stdout);
        std::_Exit(0);
    }
};

QString file_text(const char *path)
{
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QMimeData *offer(const char *kind, const char *path)
{
    if (std::strcmp(kind, "image") == 0) {
        auto *data = new QMimeData;
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        data->setImageData(picture);
        return data;
    }
    if (std::strcmp(kind, "svg") == 0) {
        auto *data = new QMimeData;
        data->setData(QStringLiteral("image/svg+xml"), file_text(path).toUtf8());
        data->setData(QStringLiteral("image/svg"), file_text(path).toUtf8());
        return data;
    }
    const QString text = file_text(path);
    const QString html = QStringLiteral("<html><body><p><b><i>%1</i></b></p></body></html>").arg(text.toHtmlEscaped());
    if (std::strcmp(kind, "text") == 0 || std::strcmp(kind, "quit") == 0) {
        QMimeData *data = std::strcmp(kind, "quit") == 0 ? new QuittingData : new QMimeData;
        data->setText(text);
        return data;
    }
    if (std::strcmp(kind, "rich") == 0) {
        auto *data = new QMimeData;
        data->setHtml(html);
        data->setText(text);
        return data;
    }
    if (std::strcmp(kind, "markup") == 0) {
        auto *data = new QMimeData;
        data->setHtml(text);
        return data;
    }
    if (std::strcmp(kind, "html") == 0) {
        auto *data = new QMimeData;
        data->setHtml(html);
        return data;
    }
    return nullptr;
}

}  // namespace

int read_every_kind(const char *folder)
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // The kinds of content, not the selection protocol's own targets (TARGETS, TIMESTAMP, …).
    QStringList kinds = data ? data->formats() : QStringList();
    kinds.removeIf([](const QString &kind) { return !kind.contains(u'/'); });
    bool whole = !kinds.isEmpty();
    for (qsizetype n = 0; n < kinds.size(); ++n) {
        QElapsedTimer clock;
        clock.start();
        const QByteArray bytes = data->data(kinds[n]);
        std::printf("%s %lld %lld\n", qPrintable(kinds[n]), qint64(bytes.size()), clock.elapsed());
        std::fflush(stdout);
        QFile out(QStringLiteral("%1/%2").arg(QString::fromLocal8Bit(folder)).arg(n + 1));
        if (out.open(QIODevice::WriteOnly))
            out.write(bytes);
        whole = whole && !bytes.isEmpty();
    }
    return whole ? 0 : 1;
}

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: kestro-e2e-clipboard text|rich|html|markup|image|svg|quit FILE | read FOLDER\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");  // the real X server, whatever the caller's environment says
    QGuiApplication app(argc, argv);
    if (std::strcmp(argv[1], "read") == 0)
        return read_every_kind(argv[2]);
    QMimeData *data = offer(argv[1], argv[2]);
    if (!data) {
        std::fprintf(stderr, "kestro-e2e-clipboard: unknown kind %s\n", argv[1]);
        return 2;
    }
    QGuiApplication::clipboard()->setMimeData(data);
    if (!QGuiApplication::clipboard()->ownsClipboard()) {
        std::fprintf(stderr, "kestro-e2e-clipboard: cannot own the clipboard\n");
        return 1;
    }
    std::printf("owned\n");
    std::fflush(stdout);
    return QGuiApplication::exec();
}
