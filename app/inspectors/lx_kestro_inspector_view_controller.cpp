/*
 * The constructor records the owner, and bound_model() asks for that owner's settings anew at each
 * call instead of keeping a pointer. The pane name given to one_button_pane_conf() is also the key
 * by which set_button_pane_enabled() finds the built pane.
 */
#include "inspectors/lx_kestro_inspector_view_controller.hpp"

#include "mosansview/view/lx_button_pane.hpp"
#include "text_processor/lx_text_processing_config.hpp"

LXKestroInspectorViewController::LXKestroInspectorViewController(LXWindowControllerInterface *owner, QObject *parent)
    : LXInspectorViewController(parent)
{
    set_owner(owner);
}

LXConfigModel *LXKestroInspectorViewController::bound_model()
{
    return processor_config();
}

QVariantMap LXKestroInspectorViewController::one_button_pane_conf(const QString &pane_name, const QString &button_name,
                                                                  const QString &title, const char *action)
{
    // The target is a plain pointer that does not keep the inspector alive.
    const QVariantMap button = {{"ui_title", title},
                                {"var_title", button_name},
                                {"viewtype", "button"},
                                {"action", QString::fromLatin1(action)},
                                {"action_target", QVariant::fromValue<QObject *>(this)}};
    return {{"ui_title", QString()},
            {"var_title", pane_name},
            {"viewtype", "button_pane"},
            {"enabled", true},
            {"views", QVariantList{button}}};
}

void LXKestroInspectorViewController::set_button_pane_enabled(const QString &pane_name, bool on)
{
    // A null control, or one that is not a button pane, casts to null and the call does nothing.
    if (auto *pane = qobject_cast<LXButtonPane *>(control(pane_name)))
        pane->set_enabled(on);
}
