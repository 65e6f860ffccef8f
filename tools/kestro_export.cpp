// kestro-export: writes the exercise of a document package as DOCX, RTF or PDF, chosen by the
// extension of FILE, as the Export and Print menu commands write it after their dialog. A failure
// is one line on standard error, exit status 1, and no file. Paths are taken as the bytes given,
// so a name that is not UTF-8 is read and written as it is.
//
//   kestro-export PACKAGE FILE
//
// It needs no window and no display: the exercise comes from the document alone, and the fonts
// and page layout of RTF and PDF need Qt Gui only, which runs on the offscreen platform (set here
// unless the environment names another).

#include "document/lx_kestro_document.hpp"
#include "export/lx_exercise_export.hpp"

#include "platform/foundation/file_path.hpp"
#include "platform/foundation/logging.hpp"

#include <QGuiApplication>

#include <iostream>
#include <optional>

namespace {

const char *const USAGE = "usage: kestro-export PACKAGE FILE   (FILE ending in .docx, .rtf or .pdf)\n";

}  // namespace

int main(int argc, char **argv)
{
    platform::installPlainMessageHandler(stderr);  // standard output stays empty
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Kestro"));
    // Not arguments(): it decodes the bytes of a name that is not UTF-8 into U+FFFD, and the file
    // written or read would be another.
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << platform::decodeFileName(QByteArray(argv[i]));
    if (args.size() != 3) {
        std::cerr << USAGE;
        return 1;
    }
    QString error;
    try {
        const std::optional<LXExerciseExport::Format> format = LXExerciseExport::format_of(args[2]);
        if (!format) {
            error = QStringLiteral("%1: unknown kind of file (.docx, .rtf or .pdf)")
                        .arg(platform::displayFileName(args[2]));
        } else {
            LXKestroDocument document;
            document.readFromURL(args[1], LXKestroDocument::DOCUMENT_TYPE);
            if (LXExerciseExport::write(document, *format, args[2], &error))
                return 0;
        }
    } catch (const std::exception &failure) {
        error = QString::fromUtf8(failure.what());
    }
    std::cerr << "kestro-export: " << error.toStdString() << '\n';
    return 1;
}
