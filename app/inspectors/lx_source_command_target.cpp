#include "inspectors/lx_source_command_target.hpp"

#include "base/kestro_logging.hpp"
#include "window/lx_kestro_window_controller.hpp"

LXSourceTextviewController *source_editor_for_command(LXWindowControllerInterface *window, const QString &command)
{
    auto *kestro_window = dynamic_cast<LXKestroWindowController *>(window);
    LXSourceTextviewController *editor = kestro_window ? kestro_window->src_text_controller() : nullptr;
    if (!editor)
        qCWarning(kestroLog).noquote() << command
                                       << (kestro_window ? QStringLiteral(": the window has no source text controller")
                                                         : QStringLiteral(": no document window"));
    return editor;
}
