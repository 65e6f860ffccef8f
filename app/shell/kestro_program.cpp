/*
 * Connects the delegate, the document controller and the window hooks when the program object is
 * made, and withdraws the shared delegate when it goes.
 */
#include "shell/kestro_program.hpp"

#include "document/lx_kestro_document.hpp"
#include "platform/app/qt_panels.hpp"
#include "window/lx_kestro_window_controller.hpp"

#include <memory>

namespace {

// The word-class models are derived from these treebanks, whose licence asks for the attribution
// (the full notices are installed beside the models, in lexicon/licenses).
const char *const kCredits =
    "Word classes are recognised by models trained on the Universal Dependencies treebanks "
    "UD English EWT and UD German GSD, licensed under CC BY-SA 4.0. The models are shared under "
    "the same licence: https://creativecommons.org/licenses/by-sa/4.0/";

}  // namespace

// The header declares documents before interaction, so it is already built when interaction
// receives it; that order must stay.
KestroProgram::KestroProgram()
    : documents(QStringLiteral("Kestro text"), [] { return std::make_unique<LXKestroDocument>(); }),
      interaction(documents, QStringLiteral("kestro"))
{
    LXAppDelegateInterface::set_shared(&delegate);
    documents.setPackageIndexName(QStringLiteral("index.plist"));
    platform::QtPanels::setAboutCredits(QString::fromLatin1(kCredits));
    hooks.create_window_controller = []() -> std::unique_ptr<platform::DocumentWindowController> {
        return LXKestroWindowController::create_window_controller();
    };
    hooks.make_current = [this](platform::DocumentWindowController *controller) {
        // A controller of another kind, or null, casts to null and leaves the delegate without a
        // current window.
        delegate.set_current_window_controller(dynamic_cast<LXWindowControllerInterface *>(controller));
    };
}

// Runs before the members are destroyed, so the shared pointer is cleared while the delegate still
// exists.
KestroProgram::~KestroProgram()
{
    LXAppDelegateInterface::set_shared(nullptr);
}
