#pragma once
// The control face of a widget, as the desktop platform's controls have it: an action sent to a
// target when the user operates the control, an object value, an enabled state of its own, and
// value bindings to a key path of an observed object.
//
// Programmatic changes (setObjectValue, a bound value arriving from the model) are never reported:
// only the control itself calls userDidChangeValue, from the signals that user input alone emits.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <map>
#include <memory>

class QWidget;

namespace platform {

class UserGesture;
class ValueBinding;

class Control {
public:
    static inline const QString NSValueBinding = QStringLiteral("value");

    Control();
    virtual ~Control();
    Control(const Control &) = delete;
    Control &operator=(const Control &) = delete;

    virtual QWidget *controlWidget() const = 0;

    QString action() const { return action_; }
    void setAction(const QString &selector) { action_ = selector; }
    QObject *target() const { return target_; }
    void setTarget(QObject *target) { target_ = target; }
    // Sends the action to the target with the control as sender; false without an action or
    // when nobody answered it.
    bool sendAction();

    virtual QVariant objectValue() const = 0;
    // Shows the value; a programmatic change that is not reported to anybody.
    virtual void setObjectValue(const QVariant &value) = 0;

    virtual bool isControlEnabled() const;
    virtual void setControlEnabled(bool on);

    // The binding names this control offers; bind() refuses any other.
    virtual QStringList exposedBindings() const { return {}; }
    // The value a binding writes into the observed object after a user change.
    virtual QVariant valueForBinding(const QString &binding) const;
    // Shows a value that arrived through a binding (the platform's setValue:). Programmatic.
    virtual void setValueFromBinding(const QString &binding, const QVariant &value);

    // Binds `binding` to the key path of `observed` (a QObject implementing KeyValueCoding); the
    // control shows the current value at once. Replaces an earlier binding of that name. Returns
    // false when the control does not expose the binding or the observed object cannot be bound.
    bool bind(const QString &binding, QObject *observed, const QString &keyPath, const QVariantMap &options = {});
    void unbind(const QString &binding);
    bool isBound(const QString &binding = NSValueBinding) const;
    // {"NSObservedObject": QObject*, "NSObservedKeyPath": text, "NSOptions": map}; empty when unbound.
    QVariantMap infoForBinding(const QString &binding) const;

protected:
    // Called by the control after the user changed its value: writes the value through the bound
    // binding (without the model's change coming back to the control) and then sends the action.
    void userDidChangeValue();
    // Writes the bound value only, for controls that send their action at another moment.
    void commitBinding(const QString &binding = NSValueBinding);
    // Runs the handling of a user's input where the event entered: an exception is reported
    // (EventBoundary) instead of unwinding into Qt's event loop.
    void atEventBoundary(const std::function<void()> &handle);
    // A user action of many events (a drag, from press to release): the changes it makes form
    // one undoable step. Ending a gesture that did not begin does nothing.
    void beginUserGesture();
    void endUserGesture();

private:
    QString action_;
    QPointer<QObject> target_;
    std::map<QString, std::unique_ptr<ValueBinding>> bindings_;
    std::unique_ptr<UserGesture> gesture_;
};

// The control face of an object: the object itself when its class is a Control, an adapter for
// the standard Qt controls (buttons, line edits, combo boxes, sliders, labels), made on first use
// and owned by the widget, and null for everything else (plain widgets, frames, stacks, windows).
Control *controlFor(QObject *object);

// The object value of a control, an invalid QVariant for anything else.
QVariant objectValue(QObject *object);

}  // namespace platform
