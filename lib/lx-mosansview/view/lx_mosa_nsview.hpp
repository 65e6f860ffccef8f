#pragma once
// The mixin that makes a view (or a window or view controller) configurable from its view
// description and a container of named children. It gathers the single-concern mixins and adds
// what joins them: configuring name, accessibility label, tool tip, action and target, one value
// binding and nested children from the description; showing children; the visual-format fragments
// of the description's `width` and `height`; an enabled state passed to the registered children.
//
// An object has the mixin in one of two ways:
//   - its class derives from LXMosaNSView and turns it on in its constructor (activate_mosa_mixin),
//     or its class derives from it and it is turned on later by make_mosa_nsview (the controls);
//   - make_mosa_nsview attaches an LXMosaNSViewAttachment to any other object at run time; the
//     attachment answers actions before the object's class does.
// An object's class overrides the mixin's virtual operations (a stack view's add_subview), while
// a mixin attached at run time comes before everything of the object's class.

#include "lx_configurable_view_module.hpp"
#include "lx_constraints_module.hpp"
#include "lx_notification_handler_module.hpp"
#include "lx_var_title_module.hpp"
#include "lx_view_container_module.hpp"
#include "mosansview/module/lx_debug_module.hpp"
#include "platform/app/action_dispatch.hpp"

#include <QList>
#include <QObject>
#include <QVariant>
#include <optional>

class QColor;
class QPainter;
class QRectF;
class QWidget;

class LXMosaNSView : public LXConstraintsModule,
                     public LXConfigurableViewModule,
                     public LXVarTitleModule,
                     public LXViewContainerModule,
                     public LXNotificationHandlerModule,
                     public platform::ActionResponder {
public:
    ~LXMosaNSView() override;

    // The mixin part of an object (by its class or attached), turned on or not; null for none.
    static LXMosaNSView *of(const QObject *object);
    static bool has_mosa_mixin(const QObject *object);
    // Gives the object the mixin, a new empty registry and the description (when one is given) and
    // configures it. Returns true, changing nothing, when the object had the mixin already.
    static bool make_mosa_nsview(QObject *object, const std::optional<LXViewConfig> &config = std::nullopt);
    // The name of an object that answers one; nullopt for an object without a name.
    static std::optional<QString> var_title_of(QObject *object);
    // The object's own value where its class has a `value`, else its platform object value.
    static QVariant value_of(QObject *object);
    // "#<Class:0x...>".
    static QString inspection_text_of(const QObject *object);

    virtual QObject *mosa_object() const = 0;
    QWidget *mosa_widget() const;
    bool is_mosa_active() const { return active_; }

    // Children.
    QWidget *create_subview(const LXViewConfig &config);
    QList<QWidget *> add_subviews(const QList<QWidget *> &views);
    virtual QWidget *add_subview(QWidget *view);
    QWidget *create_contained_subview(const QVariant &description);
    virtual QList<QWidget *> create_contained_subviews(const QVariant &descriptions);
    QWidget *add_contained_subview(QWidget *view, const QString &name);
    bool displays_view(const QWidget *view) const;

    // Sizes and visual-format fragments.
    virtual QVariant width() const;
    QVariant set_width(const QVariant &value);
    QString h_constraint();
    virtual QVariant height() const;
    QVariant set_height(const QVariant &value);
    QString v_constraint();

    // Enabled state.
    std::optional<bool> active_state() const { return active_state_; }
    bool toggle_is_active();
    bool set_active_state(bool state);
    void set_ui_state(bool state = false);

    // Configuration from the description.
    void configure_mosa_nsview();
    // True after an explicit action, nullopt after the implicit "handle_notification:" aimed at
    // the view itself, false when nothing was set.
    std::optional<bool> configure_action();
    // Binds the view by a description {binding, toObject, withKeyPath, options}; a missing binding
    // name is completed in the description as "value".
    void configure_bindings(QVariantMap &bind_spec);

    static void draw_colored_background(QPainter &painter, const QColor &color, const QRectF &rect);

    bool performAction(const QString &selector, QObject *sender) override;

protected:
    LXMosaNSView() = default;
    // For classes that include the mixin in their definition: the mixin is on from the start.
    void activate_mosa_mixin() { active_ = true; }
    // A class with a `value` operation of its own answers it here.
    virtual std::optional<QVariant> own_value() const { return std::nullopt; }
    // A class that names itself without the mixin (the radio group) answers true.
    virtual bool has_own_var_title() const { return false; }
    // A view that shows its title as its text (a label) answers true: a screen reader then reads
    // the text it shows now, not the title it was built with.
    virtual bool named_by_shown_text() const { return false; }

    QString inspection_text() const override;
    QWidget *constraints_view() const override { return mosa_widget(); }
    QString container_name() override { return var_title(); }
    QWidget *container_widget() const override { return mosa_widget(); }
    QObject *factory_object() const override { return mosa_object(); }
    QString handler_notification_name() const override { return notification_name(); }
    const QObject *handler_object() const override { return mosa_object(); }
    const LXDebugModule *handler_log() const override { return this; }
    void build_children_from_config(const QVariant &views) override;

private:
    QString fragment(const QVariant &size) const;

    bool active_ = false;
    std::optional<bool> active_state_;
};
