#include "application.hpp"

#include "platform/app/document_interaction.hpp"
#include "platform/app/event_boundary.hpp"
#include "platform/app/responder_chain.hpp"
#include "platform/foundation/bundle.hpp"
#include "platform/foundation/file_path.hpp"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace platform {

namespace {

// Watches for the first paint of a visible top-level window and tells it once the paint has
// been delivered (on the next turn of the event loop), then removes itself.
class FirstPaintReporter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !reported_) {
            auto *widget = qobject_cast<QWidget *>(watched);
            if (widget && widget->window()->isVisible()) {
                reported_ = true;
                QTimer::singleShot(0, this, [this] {
                    std::fputs("first paint\n", stdout);
                    std::fflush(stdout);
                    deleteLater();
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool reported_ = false;
};

}  // namespace

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    // QApplication has taken its own options out of argv.
    arguments_ = decodedArguments(argc, argv);
    // The program ends with its last visible top-level window that has Qt::WA_QuitOnClose (the
    // default): the windows that only serve the documents (help, choosers) turn it off, so the
    // program ends with its last document window.
    setQuitOnLastWindowClosed(true);
    if (applicationVersion().isEmpty())
        setApplicationVersion(Bundle::main().infoValue(QStringLiteral("CFBundleShortVersionString")).toString());
    if (const QIcon icon = bundleIcon(); !icon.isNull())
        setWindowIcon(icon);
}

QIcon Application::bundleIcon()
{
    const QString file = Bundle::main().infoValue(QStringLiteral("CFBundleIconFile")).toString();
    if (file.isEmpty())
        return {};
    const QFileInfo info(file);
    const QString path = Bundle::main().pathForResource(info.completeBaseName(), info.suffix(), info.path());
    return path.isEmpty() ? QIcon() : QIcon(path);
}

Application::~Application()
{
    setApplicationDelegate(nullptr);
}

Application *Application::instance()
{
    return qobject_cast<Application *>(QCoreApplication::instance());
}

void Application::setDelegate(QObject *delegate)
{
    delegate_ = delegate;
    setApplicationDelegate(delegate);
}

QObject *Application::delegateObject() const
{
    return delegate_;
}

void Application::setDocumentInteraction(DocumentInteraction *interaction)
{
    interaction_ = interaction;
}

DocumentInteraction *Application::documentInteraction() const
{
    return interaction_;
}

QStringList Application::documentPaths() const
{
    return documentPathsFrom(arguments_);
}

QStringList Application::decodedArguments(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << decodeFileName(QByteArray(argv[i]));
    return arguments;
}

namespace {

// The local path of a "file:" URL, its escaped bytes kept as they are (QUrl::toLocalFile would
// decode those that are not UTF-8 into U+FFFD); empty for any other URL.
QString localPathOfUrl(const QString &argument)
{
    // Bytes beyond ASCII escaped, so that QUrl sees only ASCII; escapes already there stay.
    QByteArray encoded;
    for (const char byte : encodeFileName(argument)) {
        if (static_cast<unsigned char>(byte) < 0x80)
            encoded += byte;
        else
            encoded += '%' + QByteArray(1, byte).toHex().toUpper();
    }
    const QUrl url = QUrl::fromEncoded(encoded);
    if (!url.isLocalFile())
        return {};
    return decodeFileName(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

// Absolute and clean, by strings alone: QFileInfo would lose the bytes that are not UTF-8.
QString absolutePath(const QString &path)
{
    if (path.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(path);
    QByteArray cwd;
    if (char *current = ::getcwd(nullptr, 0)) {
        cwd = current;
        std::free(current);
    }
    return QDir::cleanPath(decodeFileName(cwd) + QLatin1Char('/') + path);
}

}  // namespace

QStringList Application::documentPathsFrom(const QStringList &arguments)
{
    QStringList paths;
    bool optionsEnded = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && argument.startsWith(QLatin1Char('-')))
            continue;
        const QString path = argument.startsWith(QLatin1String("file:")) ? localPathOfUrl(argument) : argument;
        if (!path.isEmpty())
            paths.append(absolutePath(path));
    }
    return paths;
}

void Application::reportFirstPaintIfAsked()
{
    const QByteArray variable = applicationName().toUpper().toLatin1() + "_REPORT_FIRST_PAINT";
    if (qEnvironmentVariableIsEmpty(variable.constData()))
        return;
    installEventFilter(new FirstPaintReporter(this));
}

int Application::run()
{
    reportFirstPaintIfAsked();
    auto *delegate = dynamic_cast<ApplicationDelegate *>(delegate_.data());
    if (delegate) {
        EventBoundary::run(QStringLiteral("applicationWillFinishLaunching"),
                           [delegate] { delegate->applicationWillFinishLaunching(); });
        EventBoundary::run(QStringLiteral("applicationDidFinishLaunching"),
                           [delegate] { delegate->applicationDidFinishLaunching(); });
    }
    if (interaction_)
        interaction_->openLaunchDocuments(documentPaths());
    return exec();
}

}  // namespace platform
