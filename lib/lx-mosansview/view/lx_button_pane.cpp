/*
 * Builds a horizontal row of buttons from a description and lets its owner wire and enable them.
 * The confirm buttons come into being in init_with_config, so their actions must be set after it:
 * set_child_action finds a button by name and returns silently when there is none.
 */
#include "lx_button_pane.hpp"

#include "platform/app/control.hpp"
#include "platform/app/enabling.hpp"

LXButtonPane::LXButtonPane(QWidget *parent) : platform::StackView(parent)
{
    activate_mosa_mixin();
}

LXButtonPane *LXButtonPane::init_with_config(const LXViewConfig &config)
{
    LXConfigurableViewModule::init_with_config(config);
    // The order matters for the layout: "submit" is added after "cancel" and so follows it in the
    // row.
    if (config["viewtype"].toString() == CONFIRM_BUTTON_PANE)
        create_contained_subviews(QVariantList{cancel_conf(), submit_conf()});
    return this;
}

void LXButtonPane::configure()
{
    setOrientation(Qt::Horizontal);
    set_gravity(LXNSStackViewModule::Gravity::Trailing);
}

QWidget *LXButtonPane::add_subview(QWidget *view)
{
    return add_subview_in_gravity(view);
}

void LXButtonPane::set_child_action(const QString &name, const QString &action, QObject *target)
{
    // The names passed in must equal the var_title values in cancel_conf and submit_conf.
    platform::Control *control = platform::controlFor(get_view(name));
    if (!control)
        return;
    control->setAction(action);
    control->setTarget(target);
}

void LXButtonPane::set_cancel_action(const QString &action, QObject *target)
{
    set_child_action(QStringLiteral("cancel"), action, target);
}

void LXButtonPane::set_submit_action(const QString &action, QObject *target)
{
    set_child_action(QStringLiteral("submit"), action, target);
}

void LXButtonPane::set_enabled(bool flag)
{
    for (QWidget *child : contained_views().views())
        platform::setEnabledIfControl(child, flag);
}

QVariantMap LXButtonPane::cancel_conf() const
{
    // Only the title is localised; var_title stays fixed, so the lookup by name works in every
    // language.
    return {{QStringLiteral("ui_title"), loc_str(QStringLiteral("Cancel"))},
            {QStringLiteral("var_title"), QStringLiteral("cancel")},
            {QStringLiteral("viewtype"), QStringLiteral("button")}};
}

QVariantMap LXButtonPane::submit_conf() const
{
    return {{QStringLiteral("ui_title"), loc_str(QStringLiteral("Apply"))},
            {QStringLiteral("var_title"), QStringLiteral("submit")},
            {QStringLiteral("viewtype"), QStringLiteral("button")}};
}

QVariantMap LXButtonPane::custom_button_conf() const
{
    return {{QStringLiteral("ui_title"), loc_str(QStringLiteral("Custom"))},
            {QStringLiteral("var_title"), QStringLiteral("custom_button")},
            {QStringLiteral("viewtype"), QStringLiteral("button")}};
}
