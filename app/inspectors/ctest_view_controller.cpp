/*
 * Describes a pane with a single button and passes its press on to the window's source editor,
 * which is looked up anew for each command.
 */
#include "inspectors/ctest_view_controller.hpp"

#include "inspectors/lx_source_command_target.hpp"
#include "source_text/lx_source_textview_controller.hpp"

CtestViewController::CtestViewController(LXWindowControllerInterface *owner, QObject *parent)
    : LXKestroInspectorViewController(owner, parent)
{
}

QString CtestViewController::ui_title() const
{
    return loc_str(QStringLiteral("CTest"));
}

QVariantList CtestViewController::view_configs()
{
    return {create_ctest_button_conf()};
}

QVariantMap CtestViewController::create_ctest_button_conf()
{
    // The last argument names the invokable method below, so the two must be renamed together.
    return one_button_pane_conf(BUTTON_PANE, CTEST_BUTTON, loc_str(QStringLiteral("Create CTest")), "create_ctest");
}

bool CtestViewController::create_ctest()
{
    LXSourceTextviewController *editor = source_editor_for_command(window_controller(), QStringLiteral("Create CTest"));
    // A null editor ends the test early and gives false.
    return editor && editor->create_ctest();
}
