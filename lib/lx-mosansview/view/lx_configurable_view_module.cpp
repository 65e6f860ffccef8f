/*
 * Holds a description that is created on first read and drives the set-up steps that depend on it.
 * init_with_config stores the description before anything else, because autoconfigure reads it
 * through view_config() and a class's configure is meant to do the same.
 */
#include "lx_configurable_view_module.hpp"

LXViewConfig &LXConfigurableViewModule::view_config()
{
    if (!view_config_)
        view_config_.emplace();
    return *view_config_;
}

const LXViewConfig &LXConfigurableViewModule::view_config() const
{
    // view_config_ is mutable, so that a read through a const object can create the default
    // wrapper too.
    if (!view_config_)
        view_config_.emplace();
    return *view_config_;
}

void LXConfigurableViewModule::set_view_config(const LXViewConfig &config)
{
    view_config_ = config;
}

QString LXConfigurableViewModule::autoconfigure()
{
    const QVariant name = view_config()["notification_name"];
    if (LXViewConfig::is_nil(name))
        return QString();
    set_notification_name(name.toString());
    return name.toString();
}

void LXConfigurableViewModule::init_with_config(const LXViewConfig &config)
{
    set_view_config(config);
    autoconfigure();
    configure();
    const QVariant views = config["views"];
    if (!LXViewConfig::is_nil(views))
        build_children_from_config(views);
}
