/*
 * Carries one value between a control and a key path in both directions. A change of the observed
 * object arrives through the observation and is pushed to the control; a user's value is fitted to
 * the current value's type and then written. The committing_ flag joins the two paths, muting the
 * first while the second runs.
 */
#include "value_binding.hpp"

#include "control.hpp"
#include "platform/foundation/key_value.hpp"
#include "platform/foundation/value_conversion.hpp"

#include <cmath>

namespace platform {

ValueBinding::ValueBinding(Control *control, const QString &binding, QObject *observed, const QString &keyPath,
                           const QVariantMap &options)
    : control_(control), binding_(binding), observed_(observed), keyPath_(keyPath), options_(options)
{
    if (KeyValueCoding *coding = observedCoding())
        observation_ = observeKeyPath(coding, keyPath_, this, [this] { observedValueChanged(); });
}

ValueBinding::~ValueBinding()
{
    disconnect(observation_);
}

bool ValueBinding::isValid() const
{
    return observedCoding() != nullptr && !keyPath_.isEmpty();
}

QVariantMap ValueBinding::info() const
{
    return {{QStringLiteral("NSObservedObject"), QVariant::fromValue<QObject *>(observed_.data())},
            {QStringLiteral("NSObservedKeyPath"), keyPath_},
            {QStringLiteral("NSOptions"), options_}};
}

KeyValueCoding *ValueBinding::observedCoding() const
{
    // A destroyed observed object reads as null here, so it is treated like one without key-value
    // access.
    return dynamic_cast<KeyValueCoding *>(observed_.data());
}

void ValueBinding::pushToControl()
{
    KeyValueCoding *coding = observedCoding();
    if (!coding)
        return;
    control_->setValueFromBinding(binding_, valueForKeyPath(coding, keyPath_));
}

void ValueBinding::observedValueChanged()
{
    if (!committing_)
        pushToControl();
}

void ValueBinding::commit(const QVariant &value)
{
    KeyValueCoding *coding = observedCoding();
    if (!coding)
        return;
    // The old value is read before the write, because its type decides what is written.
    const QVariant written = fittedTo(value, valueForKeyPath(coding, keyPath_));
    committing_ = true;
    // The write may run observers that destroy this binding (an unbind while the model reacts);
    // the guard outlives it.
    QPointer<ValueBinding> alive(this);
    setValueForKeyPath(coding, written, keyPath_);
    if (alive)
        committing_ = false;
}

QVariant ValueBinding::fittedTo(const QVariant &value, const QVariant &current)
{
    const int from = value.typeId();
    const int to = current.typeId();
    if (!value.isValid() || !current.isValid() || from == to)
        return value;
    if (!isNumericType(from) || !isNumericType(to))
        return value;
    if (to == QMetaType::Bool)
        return QVariant(value.toDouble() != 0.0);
    if (isIntegralType(to)) {
        const double d = value.toDouble();
        // 9.2e18 lies just under the qint64 limit of about 9.223e18, so llround below cannot
        // overflow; larger, infinite and NaN values pass through unconverted.
        if (!std::isfinite(d) || std::fabs(d) >= 9.2e18)
            return value;
        // Rounds to nearest: 2.6 replacing an int becomes 3, and -2.5 becomes -3.
        QVariant fitted(qint64(std::llround(d)));
        fitted.convert(current.metaType());
        return fitted;
    }
    return QVariant(value.toDouble());
}

}  // namespace platform
