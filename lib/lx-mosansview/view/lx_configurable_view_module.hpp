#pragma once
// Gives an object its view description (`view_config`) and the fixed order in which a described
// object sets itself up (`init_with_config`): store the description, copy its notification name,
// run the class's own `configure`, then build the children it lists.

#include "lx_view_config.hpp"
#include "mosansview/module/lx_notification_name_module.hpp"

#include <optional>

class LXConfigurableViewModule : public LXNotificationNameModule {
public:
    // The description; an object that was never given one reads a wrapper of its own over the
    // shared defaults, made at the first read and kept.
    LXViewConfig &view_config();
    const LXViewConfig &view_config() const;
    void set_view_config(const LXViewConfig &config);
    // Forgets the description, so that the next read makes the default wrapper again.
    void clear_view_config() { view_config_.reset(); }
    bool has_view_config() const { return view_config_.has_value(); }

    // Copies the description's `notification_name` into the object when it is not nil; returns it,
    // or a null text when nothing was copied.
    QString autoconfigure();

    // Stores the description, copies its notification name, runs `configure`, then builds the
    // children listed under `views` when that key is not nil.
    void init_with_config(const LXViewConfig &config);

protected:
    // The class's own set-up, reading its keys through view_config().
    virtual void configure() {}
    // Builds the children listed in a description (a mixin that holds children provides it).
    virtual void build_children_from_config(const QVariant &views) { Q_UNUSED(views); }

private:
    mutable std::optional<LXViewConfig> view_config_;
};
