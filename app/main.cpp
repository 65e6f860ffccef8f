// The program: the application and the program's pieces (kestro_program.hpp): the delegate, the
// document controller and its user side, and the hooks through which a document makes its window.

#include "platform/app/application.hpp"
#include "platform/foundation/bundle.hpp"
#include "platform/foundation/logging.hpp"
#include "platform/foundation/memory_policy.hpp"
#include "shell/kestro_program.hpp"

int main(int argc, char **argv)
{
    platform::keepLargeBlocksForReuse();
    platform::installPlainMessageHandler(stdout);  // diagnostic lines go to standard output
    // Before anything asks for the bundle: its resource folder and string tables follow the name.
    QApplication::setApplicationName(QStringLiteral("Kestro"));
    platform::Application app(argc, argv);
    // Qt's dialogs, context menus and key names in the language of our own texts.
    platform::Bundle::main().translateQt();
    // Its failure reporter (a dialog and one line) is in force while it lives.
    KestroProgram program;
    app.setDelegate(&program.delegate);
    app.setDocumentInteraction(&program.interaction);
    return app.run();
}
