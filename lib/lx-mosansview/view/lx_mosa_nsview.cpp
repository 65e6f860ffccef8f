/*
 * Gives a QObject the behaviour of a view configured by its description. make_mosa_nsview finds or
 * attaches the mixin part, turns it on, prepares its registry, stores the description and runs
 * configure_mosa_nsview, which sets name, accessibility text, tool tip, action and binding before
 * it builds the listed children. A contained child is known in two places: the registry, which
 * gives it a name, and the Qt parent, which shows it. The active_ flag separates objects whose
 * class merely has the mixin from those on which it is turned on.
 */
#include "lx_mosa_nsview.hpp"

#include "lx_layout_bridge.hpp"
#include "lx_mosa_nsview_attachment.hpp"
#include "mosansview/module/mosansview_logging.hpp"
#include "platform/app/control.hpp"
#include "platform/app/enabling.hpp"

#include <QPainter>
#include <QWidget>
#include <stdexcept>

LXMosaNSView::~LXMosaNSView() = default;

LXMosaNSView *LXMosaNSView::of(const QObject *object)
{
    if (!object)
        return nullptr;
    // A cross-cast from the QObject side of the object to its mixin side; the extension attached
    // at run time is asked when the class has no such side.
    if (auto *mixin = dynamic_cast<LXMosaNSView *>(const_cast<QObject *>(object)))
        return mixin;
    return dynamic_cast<LXMosaNSView *>(platform::actionExtension(object));
}

bool LXMosaNSView::has_mosa_mixin(const QObject *object)
{
    const LXMosaNSView *mixin = of(object);
    return mixin && mixin->is_mosa_active();
}

bool LXMosaNSView::make_mosa_nsview(QObject *object, const std::optional<LXViewConfig> &config)
{
    LXMosaNSView *mixin = of(object);
    if (mixin && mixin->active_)
        return true;
    // A control whose class derives from the mixin already has a part that is merely off, so it is
    // turned on in place and gets no attachment.
    if (!mixin)
        mixin = LXMosaNSViewAttachment::attach(object);
    // Set before configuring, so that a nested call for the same object returns true at once and
    // does not configure it twice.
    mixin->active_ = true;
    mixin->init_contained_views();
    // Without a config, the description stored earlier stays in force, or the defaults when there
    // was none.
    if (config)
        mixin->set_view_config(*config);
    mixin->configure_mosa_nsview();
    return false;
}

std::optional<QString> LXMosaNSView::var_title_of(QObject *object)
{
    LXMosaNSView *mixin = of(object);
    if (!mixin || !(mixin->active_ || mixin->has_own_var_title()))
        return std::nullopt;
    return mixin->var_title();
}

QVariant LXMosaNSView::value_of(QObject *object)
{
    if (const LXMosaNSView *mixin = of(object)) {
        // The optional is tested and not its content, so an own value that is an invalid QVariant
        // still wins over the platform's.
        if (std::optional<QVariant> own = mixin->own_value())
            return *own;
    }
    return platform::objectValue(object);
}

QString LXMosaNSView::inspection_text_of(const QObject *object)
{
    if (!object)
        return QStringLiteral("nil");
    return QStringLiteral("#<") + QString::fromLatin1(object->metaObject()->className()) + QStringLiteral(":0x") +
           QString::number(quintptr(object), 16) + QStringLiteral(">");
}

QString LXMosaNSView::inspection_text() const
{
    return inspection_text_of(mosa_object());
}

QWidget *LXMosaNSView::mosa_widget() const
{
    return qobject_cast<QWidget *>(mosa_object());
}

// ---- children ----

QWidget *LXMosaNSView::create_subview(const LXViewConfig &config)
{
    return add_subview(create_view_from_config(config));
}

QList<QWidget *> LXMosaNSView::add_subviews(const QList<QWidget *> &views)
{
    for (QWidget *view : views)
        add_subview(view);
    return views;
}

QWidget *LXMosaNSView::add_subview(QWidget *view)
{
    QWidget *host = mosa_widget();
    if (!host)
        throw std::runtime_error(("Cannot add a subview to " + inspection_text() + ": it is not a view").toStdString());
    // A view that is already a direct child is left as it is, neither shown nor laid out again.
    if (!displays_view(view))
        LXLayoutBridge::add_subview(host, view, key_for_viewobject(view));
    return view;
}

QWidget *LXMosaNSView::create_contained_subview(const QVariant &description)
{
    // A single description is wrapped, so both forms take one path. All entries of a list are
    // passed on for creation, but the first one's view alone is looked up by its var_title, added
    // and returned.
    const QVariantList list =
        description.typeId() == QMetaType::QVariantList ? description.toList() : QVariantList{description};
    create_contained_views(list);
    const std::optional<LXViewConfig> first = list.isEmpty() ? std::nullopt : LXViewConfig::from_variant(list.first());
    const QString name = first ? (*first)["var_title"].toString() : QString();
    QWidget *view = get_view(name);
    qCInfo(mosansviewLog, "view %s", qUtf8Printable(inspection_text_of(view)));
    return add_contained_subview(view, name);
}

QList<QWidget *> LXMosaNSView::create_contained_subviews(const QVariant &descriptions)
{
    const QList<QWidget *> views = create_contained_views(descriptions).views();
    return add_subviews(views);
}

QWidget *LXMosaNSView::add_contained_subview(QWidget *view, const QString &name)
{
    // Registering comes first, because add_subview asks for the view's key to name it in the
    // parent's layout.
    add_view_to_container(view, name);
    return add_subview(view);
}

bool LXMosaNSView::displays_view(const QWidget *view) const
{
    const QWidget *host = mosa_widget();
    return host && view && view->parentWidget() == host;
}

void LXMosaNSView::build_children_from_config(const QVariant &views)
{
    // Only an object that already has the mixin builds children while it is initialised; a
    // control that gains it later builds them once, when it is configured by the mixin.
    if (active_)
        create_contained_subviews(views);
}

// ---- sizes and fragments ----

QVariant LXMosaNSView::width() const
{
    return view_config()["width"];
}

// Changes the description, not the widget's geometry; the value takes effect when a fragment is
// next built from width().
QVariant LXMosaNSView::set_width(const QVariant &value)
{
    return view_config().set(QStringLiteral("width"), value);
}

QVariant LXMosaNSView::height() const
{
    return view_config()["height"];
}

QVariant LXMosaNSView::set_height(const QVariant &value)
{
    return view_config().set(QStringLiteral("height"), value);
}

QString LXMosaNSView::fragment(const QVariant &size) const
{
    const QVariant name = view_config()["var_title"];
    // The visual format refers to views by name, so a fragment without one could not be resolved.
    if (LXViewConfig::is_nil(name))
        throw std::runtime_error(
            ("Cannot build the visual-format fragment of " + inspection_text() + ": its description has no var_title")
                .toStdString());
    // The name list with the size 200 gives [list(200)]; a nil size gives [list].
    QString result = QStringLiteral("[") + LXViewConfig::text_form(name);
    if (!LXViewConfig::is_nil(size))
        result += QStringLiteral("(") + LXViewConfig::text_form(size) + QStringLiteral(")");
    return result + QStringLiteral("]");
}

QString LXMosaNSView::h_constraint()
{
    QString result = fragment(width());
    // A view named "unnamed_view" announces each horizontal fragment made of it, to trace where
    // such a view is laid out.
    if (view_config()["var_title"].toString() == QStringLiteral("unnamed_view"))
        qCInfo(mosansviewLog, "\th_constraint %s for %s", qUtf8Printable(result), qUtf8Printable(inspection_text()));
    return result;
}

QString LXMosaNSView::v_constraint()
{
    return fragment(height());
}

// ---- enabled state ----

bool LXMosaNSView::toggle_is_active()
{
    // An unset state counts as off, so the first toggle stores true.
    const bool next = !active_state_.value_or(false);
    set_active_state(next);
    return next;
}

bool LXMosaNSView::set_active_state(bool state)
{
    // The first call records the state without touching the view: from unset, false changes
    // nothing on screen, and a following true is then passed on as a change.
    if (active_state_.has_value() && *active_state_ != state)
        set_ui_state(state);
    active_state_ = state;
    return state;
}

void LXMosaNSView::set_ui_state(bool state)
{
    // The list comes from the registry and not from the Qt children, so a view added through
    // add_subview alone is not in it.
    QList<QObject *> children;
    for (QWidget *child : contained_views().views())
        children.append(child);
    platform::setEnabledForViewAndChildren(mosa_object(), children, state);
}

// ---- configuration ----

void LXMosaNSView::configure_mosa_nsview()
{
    // Copies the notification name first, because configure_action below falls back on it.
    autoconfigure();
    set_var_title(view_config()["var_title"].toString());
    if (QWidget *widget = mosa_widget()) {
        const LXViewConfig &config = view_config();
        const QString title =
            LXViewConfig::is_nil(config["ui_title"]) ? QString() : LXViewConfig::text_form(config["ui_title"]);
        // An explicit label wins. A view that shows its title as text otherwise gets an empty
        // name, which lets Qt read out the current text; other views are named by their title.
        if (config.is_set("accessibility_label"))
            widget->setAccessibleName(LXViewConfig::text_form(config["accessibility_label"]));
        else
            widget->setAccessibleName(named_by_shown_text() ? QString() : title);
        widget->setToolTip(config.is_set("toolTip") ? LXViewConfig::text_form(config["toolTip"]) : title);
    }
    configure_action();
    if (view_config().is_not_nil("bind")) {
        QVariantMap binding_description = view_config()["bind"].toMap();
        configure_bindings(binding_description);
        // binding_description is a copy, so it is written back to keep the completed binding name.
        view_config().set(QStringLiteral("bind"), binding_description);
    }
    // Children are built last, when this view already has its own name, action and binding.
    const QVariant views = view_config()["views"];
    if (!LXViewConfig::is_nil(views))
        create_contained_subviews(views);
}

std::optional<bool> LXMosaNSView::configure_action()
{
    platform::Control *control = platform::controlFor(mosa_object());
    const QVariant action = view_config()["action"];
    if (!LXViewConfig::is_nil(action)) {
        if (!control)
            return false;
        control->setAction(action.toString());
        // The target is null when action_target holds no QObject.
        control->setTarget(view_config()["action_target"].value<QObject *>());
        return true;
    }
    // Tests for null, so an empty but non-null name still gets the implicit action.
    if (notification_name().isNull() || !control)
        return false;
    // Aimed at the view's own object, this action arrives in performAction, which hands it to
    // handle_notification.
    control->setAction(HANDLE_NOTIFICATION);
    control->setTarget(mosa_object());
    return std::nullopt;
}

void LXMosaNSView::configure_bindings(QVariantMap &bind_spec)
{
    // Done before the control is looked up, so the description is completed even for an object
    // that has no control to bind.
    if (LXViewConfig::is_nil(bind_spec.value(QStringLiteral("binding"))))
        bind_spec.insert(QStringLiteral("binding"), platform::Control::NSValueBinding);
    platform::Control *control = platform::controlFor(mosa_object());
    if (!control)
        return;
    control->bind(bind_spec.value(QStringLiteral("binding")).toString(),
                  bind_spec.value(QStringLiteral("toObject")).value<QObject *>(),
                  bind_spec.value(QStringLiteral("withKeyPath")).toString(),
                  bind_spec.value(QStringLiteral("options")).toMap());
}

void LXMosaNSView::draw_colored_background(QPainter &painter, const QColor &color, const QRectF &rect)
{
    painter.fillRect(rect, color);
}

bool LXMosaNSView::performAction(const QString &selector, QObject *sender)
{
    // False tells the caller that the action was not handled here.
    if (selector != HANDLE_NOTIFICATION)
        return false;
    handle_notification(sender);
    return true;
}
