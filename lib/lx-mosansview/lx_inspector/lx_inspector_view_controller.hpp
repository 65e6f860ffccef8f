#pragma once
// The base of every sidebar inspector. A concrete inspector states its controls (view_configs),
// its title (ui_title) and the settings model its controls edit (bound_model); the base builds
// the inspector view, the controls into its content view, lays them out and binds every control
// named after a setting of the model to that setting's value ("<key>.value"), once.
//
// Two phases: construct, then initialize(). No virtual call happens in a constructor; a subclass
// may prepare in its own constructor (set notification names through content_view(); the view
// made then is retitled with the subclass's ui_title by initialize()), and does what needs the
// built controls in did_initialize().
//
// Ownership: the controller is a QObject. While its view has no parent widget the controller owns
// it; once placed (in a pane) the view belongs to its parent and the pane adopts the controller,
// so the controller lives as long as its view.

#include "mosansview/module/lx_localization_module.hpp"
#include "mosansview/view/lx_mosa_nsview_of.hpp"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <optional>

class LXConfigModel;
class LXInspectorContentView;
class LXInspectorView;

class LXInspectorViewController : public QObject,
                                  public LXLocalizationModule,
                                  public LXMosaNSViewOf<LXInspectorViewController> {
    Q_OBJECT
public:
    ~LXInspectorViewController() override;

    // The second phase: builds, lays out and binds the controls, then did_initialize(). Returns
    // this. A second call changes nothing.
    LXInspectorViewController *initialize();

    // Made on first use with ui_title() and kept (allowed before initialize()).
    LXInspectorView *view();
    LXInspectorContentView *content_view();
    // The control registered under `name` in the content view, null for none.
    QWidget *control(const QString &name);

    // "default title" unless the subclass gives its own.
    virtual QString ui_title() const;

    bool create_content_view();
    // Binds each control named after a setting of bound_model() that exposes the value binding;
    // others are skipped silently. Runs once: a later call binds nothing again.
    void setup_bindings();
    // The names bound by setup_bindings, in order.
    QStringList bound_keys() const { return bound_keys_; }

    // Nothing once the content is set up (returns nullopt); otherwise builds it.
    std::optional<bool> view_did_move_to_superview();
    bool content_views_setup() const { return content_views_setup_; }

protected:
    explicit LXInspectorViewController(QObject *parent = nullptr);

    // The controls, top to bottom (a list of view descriptions). Asked once, by initialize().
    virtual QVariantList view_configs() = 0;
    // The model the controls are bound to; may be null (nothing is bound then).
    virtual LXConfigModel *bound_model() = 0;
    // Runs at the end of initialize(), with the controls built and bound.
    virtual void did_initialize() {}

private:
    QPointer<LXInspectorView> view_;
    bool initialized_ = false;
    bool content_views_setup_ = false;
    bool bindings_done_ = false;
    QStringList bound_keys_;
};
