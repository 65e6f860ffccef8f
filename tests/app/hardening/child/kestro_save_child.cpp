// kestro-save-child PACKAGE STOP: the saving side of the kill-during-save test. Opens PACKAGE in
// its window as the program does, then saves two versions of the long document over it
// (save_versions.hpp: version 1, then version 0) with the window's Save command.
//
// The package writer's pause points are counted over both saves. At the one numbered STOP (from
// 0) the child writes "stop SAVE SWAPPED" on standard output (SAVE: 0 or 1; SWAPPED: 1 when that
// save's new version is in place already) and stops itself (SIGSTOP), for the test to kill it
// there. When the saves end before that point it writes "steps N" (the number of points it
// passed) and ends with status 0. A failed save is written on standard error, status 1.

#include "../save_versions.hpp"

#include "platform/app/application.hpp"
#include "platform/app/responder_chain.hpp"
#include "platform/foundation/atomic_package_writer.hpp"
#include "platform/foundation/file_path.hpp"
#include "shell/kestro_program.hpp"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using Step = platform::AtomicPackageWriter::Step;

// No dialog can be answered here: a failure ends the child.
class FailingPanels : public platform::Panels {
public:
    QStringList chooseDocumentsToOpen(QWidget *) override { return {}; }
    QString chooseSaveLocation(QWidget *, const QString &, const QString &) override { return {}; }
    SaveChoice askToSaveChanges(QWidget *, const QString &) override { return SaveChoice::DontSave; }
    bool confirmRevert(QWidget *, const QString &) override { return false; }
    void showError(QWidget *, const QString &what, const QString &details) override
    {
        std::fprintf(stderr, "kestro-save-child: %s %s\n", qUtf8Printable(what), qUtf8Printable(details));
        std::_Exit(1);
    }
    void showAbout(QWidget *) override {}
};

void say(const std::string &line)
{
    const std::string text = line + '\n';
    if (::write(STDOUT_FILENO, text.data(), text.size()) != ssize_t(text.size()))
        std::_Exit(1);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: kestro-save-child PACKAGE STOP\n");
        return 2;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication::setApplicationName(QStringLiteral("Kestro"));
    platform::Application app(argc, argv);
    const QString package = platform::decodeFileName(QByteArray(argv[1]));
    const long stop = std::strtol(argv[2], nullptr, 10);

    KestroProgram program;
    app.setDelegate(&program.delegate);
    app.setDocumentInteraction(&program.interaction);
    program.delegate.applicationWillFinishLaunching();  // the menus
    FailingPanels panels;
    platform::Panels::install(&panels);

    const QList<platform::Document *> opened = program.interaction.openDocuments({package});
    auto *document = opened.isEmpty() ? nullptr : dynamic_cast<LXKestroDocument *>(opened.first());
    const QList<QWidget *> windows = platform::DocumentInteraction::windowsOf(document);
    if (!document || windows.isEmpty()) {
        std::fprintf(stderr, "kestro-save-child: %s did not open in a window\n", argv[1]);
        return 1;
    }
    QCoreApplication::processEvents();

    long passed = 0;
    int save = 0;
    platform::AtomicPackageWriter::setStepHook([&](Step step) {
        if (passed++ == stop) {
            say("stop " + std::to_string(save) + ' ' + (step == Step::Swapped ? '1' : '0'));
            ::raise(SIGSTOP);
        }
    });
    for (const int version : {1, 0}) {
        save_versions::make_version(*document, version);
        platform::sendActionAlongChain(QStringLiteral("saveDocument:"), nullptr, windows.first());
        ++save;
    }
    platform::AtomicPackageWriter::setStepHook({});
    say("steps " + std::to_string(passed));
    document->close();  // as its last window's closing would, before the program's pieces go
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
