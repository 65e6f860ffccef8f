// kestro-export: writes the exercise of a document package as DOCX, RTF or PDF, chosen by the
// extension of FILE, through the code the Export and Print menu commands run after their dialog
// (offscreen, no dialog). A failure is one line on standard error, exit status 1, and no file.
//
//   kestro-export PACKAGE FILE
//
// The document gets its window as the program makes it, hidden on the offscreen platform: the RTF
// and PDF branches write what the window's preview shows.

#include "document/lx_kestro_document.hpp"
#include "export/lx_export_responder.hpp"
#include "window/lx_kestro_window_controller.hpp"

#include "platform/foundation/logging.hpp"

#include <QApplication>
#include <QFileInfo>

#include <iostream>
#include <memory>

namespace {

const char *const USAGE = "usage: kestro-export PACKAGE FILE   (FILE ending in .docx, .rtf or .pdf)\n";

// Writes `path` by its extension; false with `error` set on failure.
bool export_by_suffix(LXExportResponder &responder, const QString &path, QString *error)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("docx"))
        return responder.write_docx(path, error);
    if (suffix == QLatin1String("rtf"))
        return responder.write_rtf(path, error);
    if (suffix == QLatin1String("pdf"))
        return responder.print_pdf(path, error);
    *error = QStringLiteral("%1: unknown kind of file (.docx, .rtf or .pdf)").arg(path);
    return false;
}

}  // namespace

int main(int argc, char **argv)
{
    platform::installPlainMessageHandler(stderr);  // standard output stays empty
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestro"));
    const QStringList args = QApplication::arguments();
    if (args.size() != 3) {
        std::cerr << USAGE;
        return 1;
    }
    QString error;
    try {
        auto document = std::make_unique<LXKestroDocument>();
        document->readFromURL(args[1], LXKestroDocument::DOCUMENT_TYPE);
        auto made = LXKestroWindowController::create_window_controller();
        LXKestroWindowController *controller = made.get();
        document->addWindowController(std::move(made));
        controller->showWindow();
        LXExportResponder *responder = LXExportResponder::install(document.get());
        const bool written = export_by_suffix(*responder, args[2], &error);
        document->close();
        if (written)
            return 0;
    } catch (const std::exception &failure) {
        error = QString::fromUtf8(failure.what());
    }
    std::cerr << "kestro-export: " << error.toStdString() << '\n';
    return 1;
}
