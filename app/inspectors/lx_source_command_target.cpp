/*
 * Asks the given window for its source editor and logs the command when there is none to act on.
 */
#include "inspectors/lx_source_command_target.hpp"

#include "base/kestro_logging.hpp"
#include "modules/lx_window_controller_interface.hpp"

LXSourceTextviewController *source_editor_for_command(LXWindowControllerInterface *window, const QString &command)
{
    // A null window gives a null editor, so the one test below catches both failures.
    LXSourceTextviewController *editor = window ? window->src_text_controller() : nullptr;
    if (!editor)
        qCWarning(kestroLog).noquote() << command
                                       << (window ? QStringLiteral(": the window has no source text controller")
                                                  : QStringLiteral(": no document window"));
    return editor;
}
