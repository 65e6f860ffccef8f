#include "application.hpp"

#include "platform/app/document_interaction.hpp"
#include "platform/app/event_boundary.hpp"
#include "platform/app/responder_chain.hpp"
#include "platform/foundation/bundle.hpp"

#include <QFileInfo>
#include <QUrl>

namespace platform {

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

int Application::run()
{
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
