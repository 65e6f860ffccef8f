// The program: the application, its document controller and the controller's user side, the
// application delegate, and the hooks through which a document makes its window.

#include "document/lx_document_window_hooks.hpp"
#include "document/lx_kestro_document.hpp"
#include "platform/app/application.hpp"
#include "platform/app/document_interaction.hpp"
#include "platform/foundation/bundle.hpp"
#include "platform/foundation/document_controller.hpp"
#include "platform/foundation/logging.hpp"
#include "shell/app_delegate.hpp"
#include "window/lx_kestro_window_controller.hpp"

#include <memory>

int main(int argc, char **argv)
{
    platform::installPlainMessageHandler(stdout);  // diagnostic lines go to standard output
    // Before anything asks for the bundle: its resource folder and string tables follow the name.
    QApplication::setApplicationName(QStringLiteral("Kestro"));
    platform::Application app(argc, argv);
    // Qt's dialogs, context menus and key names in the language of our own texts.
    platform::Bundle::main().translateQt();

    AppDelegate delegate;
    LXAppDelegateInterface::set_shared(&delegate);
    app.setDelegate(&delegate);

    platform::DocumentController documents(QStringLiteral("Kestro text"),
                                           [] { return std::make_unique<LXKestroDocument>(); });
    documents.setPackageIndexName(QStringLiteral("index.plist"));
    // Its failure reporter (a dialog and one line) is in force while it lives.
    platform::DocumentInteraction interaction(documents, QStringLiteral("kestro"));
    app.setDocumentInteraction(&interaction);

    LXDocumentWindowHooks hooks;
    hooks.create_window_controller = []() -> std::unique_ptr<platform::DocumentWindowController> {
        return LXKestroWindowController::create_window_controller();
    };
    hooks.make_current = [&delegate](platform::DocumentWindowController *controller) {
        delegate.set_current_window_controller(dynamic_cast<LXWindowControllerInterface *>(controller));
    };
    LXDocumentWindowHooks::Installation installation(hooks);

    const int status = app.run();
    LXAppDelegateInterface::set_shared(nullptr);
    return status;
}
