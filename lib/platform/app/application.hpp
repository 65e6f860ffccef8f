#pragma once
// The running desktop application: a QApplication with a delegate that hears of the launch, the
// document controller's user side (document_interaction.hpp), and the program's end when its last
// window closes.
//
// Launch, in run(): the delegate's applicationWillFinishLaunching (the program builds its menus),
// then its applicationDidFinishLaunching, then the documents named on the command line are
// opened (several at once; each failure is reported and the others still open), or one untitled
// document when none is named (or when none could be opened), then the event loop runs. The
// program ends when its last visible top-level window closes, leaving out the windows that turn
// Qt::WA_QuitOnClose off.
//
// With the environment variable <NAME>_REPORT_FIRST_PAINT set (NAME: the application's name in
// capitals), the first window's first paint is told as the line "first paint" on standard output,
// so a benchmark can time a launch from outside the process.

#include <QApplication>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QStringList>

namespace platform {

class DocumentInteraction;

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual void applicationWillFinishLaunching() {}
    virtual void applicationDidFinishLaunching() {}
};

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int &argc, char **argv);
    ~Application() override;

    static Application *instance();

    // The icon named by the bundle's Info.ini (CFBundleIconFile: a path in the resource folder);
    // null without one. Every window of the application shows it.
    static QIcon bundleIcon();

    // The delegate (a QObject that is an ApplicationDelegate) is also the last responder of every
    // responder chain. Not owned.
    void setDelegate(QObject *delegate);
    QObject *delegateObject() const;

    // The document controller's user side; not owned. Must be set before run().
    void setDocumentInteraction(DocumentInteraction *interaction);
    DocumentInteraction *documentInteraction() const;

    // The paths named on the command line (the arguments after the program's name that are not
    // options of Qt's own), each with the very bytes it was given (file_path.hpp).
    QStringList documentPaths() const;
    // The same from a list of arguments decoded with decodeFileName, the program's name first:
    // everything after it that is not an option (all of it after "--"), made absolute; "file:"
    // URLs become local paths.
    static QStringList documentPathsFrom(const QStringList &arguments);
    // The arguments as decodeFileName decodes them; QCoreApplication::arguments() turns each byte
    // that is not UTF-8 into U+FFFD, so a name holding one could not be opened.
    static QStringList decodedArguments(int argc, char **argv);

    // Launches as described above and runs the event loop; returns the exit code.
    int run();

private:
    void reportFirstPaintIfAsked();

    QStringList arguments_;
    QPointer<QObject> delegate_;
    DocumentInteraction *interaction_ = nullptr;
};

}  // namespace platform
