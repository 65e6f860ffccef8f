// kestro-package: looks into document packages and makes them, through the program's own reader
// and writer (the bundled templates are built with it).
//
//   kestro-package dump PACKAGE        prints the settings and the text as JSON
//   kestro-package pack JSON PACKAGE   writes a package from such JSON ("-" reads standard input);
//                                      settings the JSON lacks keep their defaults
//
// A package or JSON that cannot be read: the error on standard error, exit status 1.

#include "document/lx_document_json.hpp"
#include "document/lx_kestro_document.hpp"

#include "platform/foundation/logging.hpp"

#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonParseError>
#include <cstdio>
#include <iostream>
#include <stdexcept>

namespace {

int usage()
{
    std::cerr << "usage: kestro-package dump PACKAGE\n"
                 "       kestro-package pack JSON PACKAGE   (JSON \"-\": standard input)\n";
    return 2;
}

QByteArray read_input(const QString &path)
{
    QFile file;
    const bool opened = path == u"-" ? file.open(stdin, QIODevice::ReadOnly)
                                     : (file.setFileName(path), file.open(QIODevice::ReadOnly));
    if (!opened)
        throw std::runtime_error(QStringLiteral("%1: %2").arg(path, file.errorString()).toStdString());
    return file.readAll();
}

int dump(const QString &package)
{
    LXKestroDocument document;
    document.readFromURL(package, LXKestroDocument::DOCUMENT_TYPE);
    std::cout << QJsonDocument(LXDocumentJson::dump(document)).toJson(QJsonDocument::Indented).toStdString();
    return 0;
}

int pack(const QString &json_path, const QString &package)
{
    QJsonParseError error{};
    const QJsonDocument json = QJsonDocument::fromJson(read_input(json_path), &error);
    if (error.error != QJsonParseError::NoError || !json.isObject())
        throw std::runtime_error(QStringLiteral("%1: not a JSON object (%2)").arg(json_path, error.errorString()).toStdString());
    LXKestroDocument document;
    LXDocumentJson::load(document, json.object());
    document.saveToURL(package);
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    platform::installPlainMessageHandler(stderr);  // standard output carries only the data
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");  // the text document needs fonts, not a screen
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Kestro"));
    const QStringList args = app.arguments().mid(1);
    try {
        if (args.size() == 2 && args[0] == u"dump")
            return dump(args[1]);
        if (args.size() == 3 && args[0] == u"pack")
            return pack(args[1], args[2]);
        return usage();
    } catch (const std::exception &error) {
        std::cerr << "kestro-package: " << error.what() << '\n';
        return 1;
    }
}
