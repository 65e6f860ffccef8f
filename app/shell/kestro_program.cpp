#include "shell/kestro_program.hpp"

#include "document/lx_kestro_document.hpp"
#include "window/lx_kestro_window_controller.hpp"

#include <memory>

KestroProgram::KestroProgram()
    : documents(QStringLiteral("Kestro text"), [] { return std::make_unique<LXKestroDocument>(); }),
      interaction(documents, QStringLiteral("kestro"))
{
    LXAppDelegateInterface::set_shared(&delegate);
    documents.setPackageIndexName(QStringLiteral("index.plist"));
    hooks.create_window_controller = []() -> std::unique_ptr<platform::DocumentWindowController> {
        return LXKestroWindowController::create_window_controller();
    };
    hooks.make_current = [this](platform::DocumentWindowController *controller) {
        delegate.set_current_window_controller(dynamic_cast<LXWindowControllerInterface *>(controller));
    };
}

KestroProgram::~KestroProgram()
{
    LXAppDelegateInterface::set_shared(nullptr);
}
