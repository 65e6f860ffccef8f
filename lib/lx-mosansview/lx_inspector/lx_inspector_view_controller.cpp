#include "lx_inspector_view_controller.hpp"

#include "lx_inspector_content_view.hpp"
#include "lx_inspector_view.hpp"
#include "mosansview/model/lx_config_model.hpp"
#include "platform/app/control.hpp"

LXInspectorViewController::LXInspectorViewController(QObject *parent) : QObject(parent)
{
    activate_mosa_mixin();
}

LXInspectorViewController::~LXInspectorViewController()
{
    // A view that was never placed belongs to its controller.
    if (view_ && !view_->parentWidget())
        delete view_;
}

LXInspectorViewController *LXInspectorViewController::initialize()
{
    if (initialized_)
        return this;
    initialized_ = true;
    content_views_setup_ = false;
    // A view asked for in a subclass's constructor was titled by this class's ui_title, as the
    // subclass did not exist yet: it gets the real title now.
    if (view_)
        view_->set_ui_title(ui_title());
    create_content_view();
    did_initialize();
    return this;
}

LXInspectorView *LXInspectorViewController::view()
{
    if (!view_)
        view_ = LXInspectorView::create_with_title(ui_title());
    return view_;
}

LXInspectorContentView *LXInspectorViewController::content_view()
{
    return view()->content_view();
}

QWidget *LXInspectorViewController::control(const QString &name)
{
    return content_view()->get_view(name);
}

QString LXInspectorViewController::ui_title() const
{
    return LXInspectorView::DEFAULT_TITLE;
}

bool LXInspectorViewController::create_content_view()
{
    LXInspectorContentView *content = content_view();
    content->create_contained_subviews(QVariant(view_configs()));
    content->apply_standard_layout();
    setup_bindings();
    content_views_setup_ = true;
    return true;
}

void LXInspectorViewController::setup_bindings()
{
    // Bound once: a second set of bindings on the same controls would write every change twice.
    if (bindings_done_)
        return;
    bindings_done_ = true;
    LXConfigModel *model = bound_model();
    if (!model)
        return;
    for (const auto &[name, view] : content_view()->contained_views().entries()) {
        if (!model->value_for_key(name))
            continue;
        platform::Control *control = platform::controlFor(view);
        if (!control || !control->exposedBindings().contains(platform::Control::NSValueBinding))
            continue;
        QVariantMap spec{{QStringLiteral("binding"), platform::Control::NSValueBinding},
                         {QStringLiteral("toObject"), QVariant::fromValue<QObject *>(model)},
                         {QStringLiteral("withKeyPath"), name + QStringLiteral(".value")}};
        LXMosaNSView::of(view)->configure_bindings(spec);
        bound_keys_.append(name);
    }
}

std::optional<bool> LXInspectorViewController::view_did_move_to_superview()
{
    if (content_views_setup_)
        return std::nullopt;
    return create_content_view();
}
