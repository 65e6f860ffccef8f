/*
 * Describes the C-test button and its enclosing pane as nested maps, then forwards the button's
 * action to the window's source editor.
 */
#include "inspectors/lx_ctest_inspector.hpp"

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
    // The action is given by name and sent to this object, so the string must match the invokable
    // method's name.
    const QVariantMap button = {{"ui_title", loc_str(QStringLiteral("Create CTest"))},
                                {"var_title", CTEST_BUTTON},
                                {"viewtype", "button"},
                                {"action", "create_ctest"},
                                {"action_target", QVariant::fromValue<QObject *>(this)}};
    // The pane starts enabled and carries the name that set_command_enabled() later uses to switch
    // it.
    return {{"ui_title", QString()},
            {"var_title", BUTTON_PANE},
            {"viewtype", "button_pane"},
            {"enabled", true},
            {"views", QVariantList{button}}};
}

bool CtestViewController::create_ctest()
{
    LXSourceTextviewController *editor = source_editor_for_command(window_controller(), QStringLiteral("Create CTest"));
    // Gives false both when no editor was found and when the editor reports no change.
    return editor && editor->create_ctest();
}
