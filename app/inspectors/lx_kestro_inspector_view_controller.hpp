#pragma once
// The program's inspector base: an inspector of one document window. Its controls are bound to
// the exercise settings of that window's own document (never "the current" one), in the
// source-mode inspectors too.
//
// Make one with make<T>(owner): construct, then initialize(). Every concrete inspector has the
// constructor (LXWindowControllerInterface *owner, QObject *parent = nullptr).

#include "modules/lx_kestro_connectors_module.hpp"
#include "mosansview/lx_inspector/lx_inspector_view_controller.hpp"

class LXKestroInspectorViewController : public LXInspectorViewController, public LXKestroConnectorsModule {
    Q_OBJECT
public:
    explicit LXKestroInspectorViewController(LXWindowControllerInterface *owner, QObject *parent = nullptr);

    template <class Inspector>
    static Inspector *make(LXWindowControllerInterface *owner, QObject *parent = nullptr)
    {
        auto *inspector = new Inspector(owner, parent);
        inspector->initialize();
        return inspector;
    }

protected:
    // The owner's document's exercise settings; null without a window or document.
    LXConfigModel *bound_model() override;

    // The description of a pane named `pane_name` holding one button named `button_name`,
    // titled `title`, whose click calls the slot `action` of this inspector.
    QVariantMap one_button_pane_conf(const QString &pane_name, const QString &button_name, const QString &title,
                                     const char *action);
    // Turns the buttons of the pane named `pane_name` on or off.
    void set_button_pane_enabled(const QString &pane_name, bool on);
};
