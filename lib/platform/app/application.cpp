#include "application.hpp"

#include "platform/app/document_interaction.hpp"
#include "platform/app/event_boundary.hpp"
#include "platform/app/responder_chain.hpp"
#include "platform/foundation/bundle.hpp"

#include <QEvent>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <cstdio>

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
    // The program ends with its last visible top-level window: a document window or any other
    // one that is open (a template chooser keeps it running).
    setQuitOnLastWindowClosed(true);
    if (applicationVersion().isEmpty())
        setApplicationVersion(Bundle::main().infoValue(QStringLiteral("CFBundleShortVersionString")).toString());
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
    return documentPathsFrom(arguments());
}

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
        const QString path = argument.startsWith(QLatin1String("file:")) ? QUrl(argument).toLocalFile() : argument;
        if (!path.isEmpty())
            paths.append(QFileInfo(path).absoluteFilePath());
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
