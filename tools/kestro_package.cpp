// kestro-package: looks into document packages and makes them, through the program's own reader
// and writer (the bundled templates are built with it).
//
//   kestro-package dump PACKAGE        prints the settings and the text as JSON
//   kestro-package pack JSON PACKAGE [TEXT]
//                                      writes a package from such JSON ("-" reads standard input);
//                                      settings the JSON lacks keep their defaults; the whole of
//                                      the UTF-8 file TEXT, when given, is the text (the JSON's
//                                      "text" then must be absent)
//
// A package or JSON that cannot be read: the error on standard error, exit status 1. A package
// that cannot be opened is reported by its name and the cause. A package with a setting whose
// value cannot be used dumps with that setting at its default, and one line on standard error
// names the setting, what it holds and what it uses. Paths are taken from the command
// line as bytes (decodeFileName), so a name that is not UTF-8 reaches its file.

#include "document/lx_document_json.hpp"
#include "document/lx_kestro_document.hpp"
#include "platform/foundation/file_path.hpp"

#include "platform/foundation/logging.hpp"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QStringDecoder>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <optional>
#include <stdexcept>

namespace {

int usage()
{
    std::cerr << "usage: kestro-package dump PACKAGE\n"
                 "       kestro-package pack JSON PACKAGE [TEXT]   (JSON \"-\": standard input)\n";
    return 2;
}

QByteArray read_input(const QString &path)
{
    QFile file;
    bool opened = false;
    if (path == u"-") {
        opened = file.open(stdin, QIODevice::ReadOnly);
    } else {
        const int fd = ::open(platform::encodeFileName(path).constData(), O_RDONLY | O_CLOEXEC);
        opened = fd >= 0 && file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
        if (fd < 0)
            throw std::runtime_error(
                QStringLiteral("%1: %2").arg(platform::displayFileName(path), qt_error_string(errno)).toStdString());
    }
    if (!opened)
        throw std::runtime_error(
            QStringLiteral("%1: %2").arg(platform::displayFileName(path), file.errorString()).toStdString());
    return file.readAll();
}

int dump(const QString &package)
{
    LXKestroDocument document;
    try {
        document.readFromURL(package, LXKestroDocument::DOCUMENT_TYPE);
    } catch (const std::exception &error) {
        throw std::runtime_error(platform::Document::openFailureMessage(package, error).toStdString());
    }
    // A setting that took its default in place of a value it cannot use is no failure: the
    // document opened, and saying so is a diagnostic.
    for (const QString &note : document.take_setting_notes())
        std::cerr << "kestro-package: " << qUtf8Printable(platform::displayFileName(package)) << ": "
                  << qUtf8Printable(note) << '\n';
    std::cout << QJsonDocument(LXDocumentJson::dump(document)).toJson(QJsonDocument::Indented).toStdString();
    return 0;
}

// The whole file as text; a file that is not UTF-8 is refused rather than read with stand-ins.
QString read_text(const QString &path)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(read_input(path));
    if (decoder.hasError())
        throw std::runtime_error(
            QStringLiteral("%1: not UTF-8 text").arg(platform::displayFileName(path)).toStdString());
    return text;
}

// The first lone UTF-16 surrogate of the text (one that is not half of a pair), if any.
std::optional<char16_t> lone_surrogate(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return c.unicode();
    }
    return std::nullopt;
}

// JSON may name a lone surrogate ("\ud800"), which no UTF-8 file can hold: written, it would
// become "?" without a word. Refused, by where it stands, as a NUL in a setting is.
void refuse_lone_surrogates(const QJsonValue &value, const QString &where, const QString &json_path)
{
    const auto refuse = [&](const QString &at, char16_t surrogate) {
        throw std::runtime_error(
            QStringLiteral("%1: %2 holds a lone surrogate (U+%3), which a package cannot store")
                .arg(platform::displayFileName(json_path), at, QString::number(surrogate, 16).toUpper())
                .toStdString());
    };
    if (value.isString()) {
        if (const std::optional<char16_t> surrogate = lone_surrogate(value.toString()))
            refuse(where, *surrogate);
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            const QString at = (where.isEmpty() ? QString() : where + u'.') + u'"' + it.key() + u'"';
            if (const std::optional<char16_t> surrogate = lone_surrogate(it.key()))
                refuse(QStringLiteral("the name %1").arg(at), *surrogate);
            refuse_lone_surrogates(it.value(), at, json_path);
        }
    } else if (value.isArray()) {
        const QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i)
            refuse_lone_surrogates(array[i], QStringLiteral("%1[%2]").arg(where).arg(i), json_path);
    }
}

int pack(const QString &json_path, const QString &package, const QString &text_path = {})
{
    QJsonParseError error{};
    const QJsonDocument json = QJsonDocument::fromJson(read_input(json_path), &error);
    if (error.error != QJsonParseError::NoError || !json.isObject())
        throw std::runtime_error(
            QStringLiteral("%1: not a JSON object (%2)").arg(json_path, error.errorString()).toStdString());
    QJsonObject contents = json.object();
    refuse_lone_surrogates(contents, QString(), json_path);
    if (!text_path.isEmpty()) {
        if (contents.contains(QStringLiteral("text")))
            throw std::runtime_error(
                QStringLiteral("%1: holds a \"text\", and a text file was given too").arg(json_path).toStdString());
        contents.insert(QStringLiteral("text"), read_text(text_path));
    }
    LXKestroDocument document;
    LXDocumentJson::load(document, contents);
    document.saveToURL(package);
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    platform::installPlainMessageHandler(stderr);  // standard output carries only the data
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Kestro"));
    // Not app.arguments(): it decodes the bytes of a name that is not UTF-8 into U+FFFD.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << platform::decodeFileName(QByteArray(argv[i]));
    try {
        if (args.size() == 2 && args[0] == u"dump")
            return dump(args[1]);
        if ((args.size() == 3 || args.size() == 4) && args[0] == u"pack")
            return pack(args[1], args[2], args.value(3));
        return usage();
    } catch (const std::exception &error) {
        std::cerr << "kestro-package: " << error.what() << '\n';
        return 1;
    }
}
