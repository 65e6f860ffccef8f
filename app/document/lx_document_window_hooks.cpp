/*
 * Holds the installed hooks in one pointer shared by the whole program, without owning them, and
 * carries out the steps that give a document its window.
 */
#include "document/lx_document_window_hooks.hpp"

#include "platform/foundation/document.hpp"
#include "platform/foundation/document_window_controller.hpp"

namespace {

LXDocumentWindowHooks *installed_hooks = nullptr;

}  // namespace

LXDocumentWindowHooks *LXDocumentWindowHooks::installed()
{
    return installed_hooks;
}

void LXDocumentWindowHooks::install(LXDocumentWindowHooks *hooks)
{
    installed_hooks = hooks;
}

platform::DocumentWindowController *LXDocumentWindowHooks::make_window_controller(platform::Document &document) const
{
    if (!create_window_controller)
        return nullptr;
    std::unique_ptr<platform::DocumentWindowController> controller = create_window_controller();
    if (!controller)
        return nullptr;
    // Taken before the move below empties the unique_ptr; from then on the document owns the
    // controller and this pointer only refers to it.
    platform::DocumentWindowController *made = controller.get();
    document.addWindowController(std::move(controller));
    if (make_current)
        make_current(made);
    made->showWindow();
    return made;
}
