/*
 * Ties a widget's value to an action and to bindings on an observed object. A user change is first
 * written through the value binding and then announced by the action; a value arriving through a
 * binding is by default just shown with setObjectValue. The control owns its bindings, at most one
 * for each name.
 */
#include "control.hpp"

#include "action_dispatch.hpp"
#include "event_boundary.hpp"
#include "platform/foundation/user_gesture.hpp"
#include "value_binding.hpp"
#include "widget_control.hpp"

#include <QWidget>

namespace platform {

Control::Control() = default;
Control::~Control() = default;

bool Control::sendAction()
{
    if (action_.isEmpty())
        return false;
    QWidget *self = controlWidget();
    // target_ is a QPointer, so a destroyed target reads as null and the action then travels up
    // the widget's parents.
    return platform::sendAction(action_, target_, self);
}

bool Control::isControlEnabled() const
{
    return controlWidget()->isEnabled();
}

void Control::setControlEnabled(bool on)
{
    controlWidget()->setEnabled(on);
}

QVariant Control::valueForBinding(const QString &) const
{
    return objectValue();
}

void Control::setValueFromBinding(const QString &, const QVariant &value)
{
    setObjectValue(value);
}

bool Control::bind(const QString &binding, QObject *observed, const QString &keyPath, const QVariantMap &options)
{
    if (!exposedBindings().contains(binding))
        return false;
    // The earlier binding goes before the new one is made, so if the new one is not valid the name
    // stays unbound.
    unbind(binding);
    auto made = std::make_unique<ValueBinding>(this, binding, observed, keyPath, options);
    if (!made->isValid())
        return false;
    // Taken before the move, which leaves made null.
    ValueBinding *installed = made.get();
    bindings_[binding] = std::move(made);
    installed->pushToControl();
    return true;
}

void Control::unbind(const QString &binding)
{
    bindings_.erase(binding);
}

bool Control::isBound(const QString &binding) const
{
    return bindings_.count(binding) > 0;
}

QVariantMap Control::infoForBinding(const QString &binding) const
{
    const auto found = bindings_.find(binding);
    return found == bindings_.end() ? QVariantMap() : found->second->info();
}

void Control::userDidChangeValue()
{
    // The bound value is written first, so that the action's receiver runs after the commit.
    commitBinding();
    sendAction();
}

void Control::commitBinding(const QString &binding)
{
    const auto found = bindings_.find(binding);
    if (found != bindings_.end())
        found->second->commit(valueForBinding(binding));
}

void Control::atEventBoundary(const std::function<void()> &handle)
{
    const QWidget *self = controlWidget();
    const QString what = QString::fromLatin1(self->metaObject()->className()) +
                         (action_.isEmpty() ? QString() : QStringLiteral(" ") + action_);
    EventBoundary::run(what, handle);
}

void Control::beginUserGesture()
{
    // A second begin keeps the gesture already running, so a single end closes it.
    if (!gesture_)
        gesture_ = std::make_unique<UserGesture>();
}

void Control::endUserGesture()
{
    gesture_.reset();
}

Control *controlFor(QObject *object)
{
    if (!object)
        return nullptr;
    if (auto *control = dynamic_cast<Control *>(object))
        return control;
    return WidgetControl::adapterFor(object);
}

QVariant objectValue(QObject *object)
{
    Control *control = controlFor(object);
    return control ? control->objectValue() : QVariant();
}

}  // namespace platform
