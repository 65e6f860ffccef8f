// kestro-exercise: runs the exercise generator headless and prints the sections of the exercise,
// in order, one JSON object {"tag": ..., "text": ...} per line.
//
//   kestro-exercise [--mode plain|docx] [--seed N] (PACKAGE | --text FILE [--settings JSON])
//
// JSON is a file or the text itself: {"text_processing_config": {KEY: VALUE, ...}}; settings it
// does not name keep their defaults. The text is read as the program reads it: its line ends
// ("\r\n" too) are paragraph breaks. Without --seed the choices are drawn as the document draws
// them (LXTextProcessor::draw_seed): the orders the program's preview, printout and exports show.
// Bad input (a setting it does not know, a JSON value of another kind than the setting's) is
// reported on standard error with exit status 1. A setting whose value cannot be used, in a
// package or in --settings alike (outside its range, an empty fill character), takes its default,
// with a line on standard error that names it, and the exercise is made.
// Paths are taken as the bytes given, so a name that is not UTF-8 reaches its file.

#include "document/lx_document_file_wrapper_module.hpp"
#include "document/lx_headless_document.hpp"
#include "document/lx_setting_notice.hpp"
#include "linguistics/lx_source_text_config.hpp"
#include "text_processor/lx_text_processing_config.hpp"
#include "text_processor/lx_text_processor.hpp"

#include "platform/foundation/document.hpp"
#include "platform/foundation/file_path.hpp"
#include "platform/foundation/file_wrapper.hpp"
#include "platform/foundation/logging.hpp"
#include "platform/foundation/random_source.hpp"
#include "platform/foundation/text_storage.hpp"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <iostream>
#include <limits>
#include <optional>
#include <stdexcept>
#include <unistd.h>

namespace {

const char *const USAGE =
    "usage: kestro-exercise [--mode plain|docx] [--seed N] (PACKAGE | --text FILE [--settings JSON])\n";

[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

struct Options {
    LXTextProcessor::OutputMode mode = LXTextProcessor::PLAIN_TEXT_MODE;
    std::optional<quint64> seed;
    QString package;
    QString text_file;
    QString settings;
};

QString value_after(const QStringList &args, qsizetype &i)
{
    if (i + 1 >= args.size())
        fail(QStringLiteral("%1 needs a value").arg(args[i]));
    return args[++i];
}

LXTextProcessor::OutputMode parse_mode(const QString &value)
{
    if (value == QStringLiteral("plain"))
        return LXTextProcessor::PLAIN_TEXT_MODE;
    if (value == QStringLiteral("docx"))
        return LXTextProcessor::DOCX_MODE;
    fail(QStringLiteral("unknown mode \"%1\" (plain or docx)").arg(value));
}

quint64 parse_seed(const QString &value)
{
    bool ok = false;
    const quint64 seed = value.toULongLong(&ok);
    if (!ok)
        fail(QStringLiteral("the seed \"%1\" is not a whole number").arg(value));
    return seed;
}

Options parse_arguments(const QStringList &args)
{
    Options options;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (arg == QStringLiteral("--mode"))
            options.mode = parse_mode(value_after(args, i));
        else if (arg == QStringLiteral("--seed"))
            options.seed = parse_seed(value_after(args, i));
        else if (arg == QStringLiteral("--text"))
            options.text_file = value_after(args, i);
        else if (arg == QStringLiteral("--settings"))
            options.settings = value_after(args, i);
        else if (arg.startsWith(u'-') || !options.package.isEmpty())
            fail(QStringLiteral("unexpected argument \"%1\"").arg(arg));
        else
            options.package = arg;
    }
    if (options.package.isEmpty() == options.text_file.isEmpty())
        fail(QStringLiteral("give either a PACKAGE or --text FILE"));
    if (!options.package.isEmpty() && !options.settings.isEmpty())
        fail(QStringLiteral("--settings goes with --text; a package has its own settings"));
    return options;
}

QByteArray read_bytes(const QString &path)
{
    QFile file;
    const int fd = ::open(platform::encodeFileName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        fail(QStringLiteral("cannot read %1: %2").arg(platform::displayFileName(path), qt_error_string(errno)));
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        fail(QStringLiteral("cannot read %1: %2").arg(platform::displayFileName(path), file.errorString()));
    }
    return file.readAll();
}

QString decode_utf8(const QByteArray &bytes, const QString &what)
{
    // Stateless, so that a sequence cut off at the end counts as an error too.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        fail(QStringLiteral("%1 is not valid UTF-8").arg(what));
    return text;
}

// The text as the program's document holds it: each line end ("\r\n", "\r", U+2029) one paragraph
// break, written "\n", as the editor and the generator see it.
QString as_the_program_reads(const QString &text)
{
    platform::TextStorage storage;
    storage.setString(text);
    return storage.plainString();
}

// The document the generator reads: a text and the two settings models, no window.
class ToolDocument : public LXHeadlessDocument, public LXDocumentFileWrapperModule {
public:
    LXTextProcessingConfig *text_processing_config() override { return config.get(); }
    LXSourceTextConfig *source_text_config() override { return source.get(); }
    // A package that cannot be opened is told as the program tells it: its name and the cause.
    void read_package_at(const QString &path)
    {
        try {
            apply_package(read_package(read_package_folder(path)));
        } catch (const std::exception &error) {
            fail(platform::Document::openFailureMessage(path, error));
        }
    }

protected:
    QString package_text() override { return text; }
    void apply_package(const PackageContents &contents) override
    {
        config->apply_values(contents.text_processing_values);
        source->apply_values(contents.source_text_values);
        text = as_the_program_reads(contents.text);
        // A setting at its default in place of a value it cannot use is said, not hidden.
        for (const QString &note : contents.setting_notes)
            std::cerr << "kestro-exercise: " << qUtf8Printable(note) << '\n';
    }
};

QJsonObject read_settings_json(const QString &argument)
{
    const bool inline_json = argument.trimmed().startsWith(u'{');
    const QByteArray bytes = inline_json ? platform::encodeFileName(argument) : read_bytes(argument);
    QJsonParseError error{};
    const QJsonDocument json = QJsonDocument::fromJson(bytes, &error);
    const QString what = inline_json ? QStringLiteral("the settings") : platform::displayFileName(argument);
    if (error.error != QJsonParseError::NoError)
        fail(QStringLiteral("%1: %2 at offset %3").arg(what, error.errorString()).arg(error.offset));
    if (!json.isObject())
        fail(QStringLiteral("%1: not a JSON object").arg(what));
    const QJsonObject root = json.object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (it.key() != QStringLiteral("text_processing_config"))
            fail(QStringLiteral("%1: unknown member \"%2\"").arg(what, it.key()));
    }
    const QJsonValue settings = root.value(QStringLiteral("text_processing_config"));
    if (!settings.isObject())
        fail(QStringLiteral("%1: \"text_processing_config\" must be an object").arg(what));
    return settings.toObject();
}

// The JSON value as the setting's data type: whole numbers for integers, true or false for
// booleans, texts for strings.
QVariant setting_value(const QString &key, const QString &datatype, const QJsonValue &value)
{
    if (datatype == LXConfigObject::INTEGER && value.isDouble()) {
        const double number = value.toDouble();
        constexpr double limit = double(std::numeric_limits<qint32>::max());
        if (std::trunc(number) == number && std::abs(number) <= limit)
            return qint64(number);
    } else if (datatype == LXConfigObject::BOOLEAN && value.isBool()) {
        return value.toBool();
    } else if (datatype == LXConfigObject::STRING && value.isString()) {
        return value.toString();
    }
    fail(QStringLiteral("the setting \"%1\" takes %2 value")
             .arg(key, datatype == LXConfigObject::INTEGER ? QStringLiteral("a whole-number")
                                                           : QStringLiteral("a ") + datatype));
}

// The settings named, each of the kind its JSON value must have, then read as a package's are: a
// value the setting cannot use (outside its range, an empty fill character) takes its default,
// and the package's notice on standard error says which.
void apply_settings(LXTextProcessingConfig &config, const QJsonObject &settings)
{
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        LXConfigObject *setting = config.value_for_key(it.key());
        if (!setting)
            fail(QStringLiteral("unknown setting \"%1\"").arg(it.key()));
        setting->set_value(setting_value(it.key(), setting->datatype(), it.value()));
    }
    QList<LXSettingMisfit> misfits;
    config.apply_values(config.read_archive(config.encode(), &misfits));
    for (const LXSettingMisfit &misfit : misfits)
        std::cerr << "kestro-exercise: " << qUtf8Printable(LXSettingNotice::note(config, misfit)) << '\n';
}

void load_document(ToolDocument &document, const Options &options)
{
    if (!options.package.isEmpty()) {
        document.read_package_at(options.package);
        return;
    }
    document.set_source_string(
        as_the_program_reads(decode_utf8(read_bytes(options.text_file), platform::displayFileName(options.text_file))));
    if (!options.settings.isEmpty())
        apply_settings(*document.text_processing_config(), read_settings_json(options.settings));
}

void print_exercise(const LXTextProcessor::Exercise &exercise)
{
    for (const auto &section : exercise) {
        const QJsonObject line{{QStringLiteral("tag"), section.tag}, {QStringLiteral("text"), section.text}};
        std::cout << QJsonDocument(line).toJson(QJsonDocument::Compact).toStdString() << '\n';
    }
}

// Not QCoreApplication::arguments(): it decodes the bytes of a name that is not UTF-8 into U+FFFD,
// and the file would not be found.
QStringList arguments(int argc, char **argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << platform::decodeFileName(QByteArray(argv[i]));
    return args;
}

}  // namespace

int main(int argc, char **argv)
{
    platform::installPlainMessageHandler(stderr);  // standard output carries only the data
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Kestro"));
    if (argc < 2) {
        std::cerr << USAGE;
        return 1;
    }
    try {
        const Options options = parse_arguments(arguments(argc, argv));
        ToolDocument document;
        load_document(document, options);
        LXTextProcessor processor;
        if (options.seed) {
            platform::RandomSource random(*options.seed);
            print_exercise(processor.process(document, options.mode, random));
        } else {
            print_exercise(processor.process(document, options.mode));
        }
        std::cout.flush();
        return std::cout ? 0 : 1;
    } catch (const std::exception &error) {
        std::cerr << "kestro-exercise: " << error.what() << '\n' << USAGE;
        return 1;
    }
}
