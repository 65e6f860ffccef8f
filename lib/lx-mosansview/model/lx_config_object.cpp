/*
 * Every write to the value goes through store, which keeps the replaced value, may register an
 * undo step and then emits valueChanged. Fitting a value to the setting is a separate matter:
 * coerce, of_kind and fitted are successively stricter checks that return the acceptable value or
 * an invalid QVariant. The assignments here do not call them, so a caller that wants a value in
 * range must pass it through fitted first. encode normalises the archived copy and leaves the held
 * value alone, while is_on and integer_of read whatever is held leniently.
 */
#include "lx_config_object.hpp"

#include "platform/foundation/value_conversion.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

LXConfigObject::LXConfigObject(const QString &datatype, const QVariant &initial_value)
{
    datatype_ = datatype;
    // The value is stored as given, not coerced to the data type, and previous_value_ stays
    // invalid.
    set_value(initial_value);
    set_notification_name(QStringLiteral("config_changed"));
}

LXConfigObject::~LXConfigObject()
{
    // Undo steps capture this setting; they must not outlive it.
    if (undo_manager_)
        undo_manager_->removeAllActionsWithTarget(this);
}

QVariant LXConfigObject::set_value(const QVariant &new_value)
{
    store(new_value, true);
    return new_value;
}

QVariant LXConfigObject::set_value_in_run(const QVariant &new_value, quint64 run)
{
    // Without an undo manager each change counts as a start, and register_value_undo then returns
    // at once. With one, typing 1, 12, 125 over a 7 as one run registers a single step that
    // restores 7, although previous_value_ ends up as 12.
    const bool starts_run = !undo_manager_ || !undo_manager_->continuesRun(this, run);
    store(new_value, starts_run);
    // The run is noted only while registration is on; otherwise the later changes of the run would
    // skip their undo step although the first had registered none.
    if (starts_run && undo_manager_ && undo_manager_->isUndoRegistrationEnabled())
        undo_manager_->noteRun(this, run);
    return new_value;
}

void LXConfigObject::store(const QVariant &new_value, bool with_undo_step)
{
    // This must come first: register_value_undo reads previous_value_, and the assignment below
    // overwrites the value it is taken from.
    previous_value_ = value();
    if (with_undo_step)
        register_value_undo();
    value_ = new_value;
    // Emitted last, so observers already read the new value and the matching previous one; it
    // fires even when the two are equal.
    emit valueChanged();
}

void LXConfigObject::register_value_undo()
{
    if (!undo_manager_)
        return;
    // The step needs its own copy, since the next assignment replaces previous_value_.
    const QVariant restore = previous_value_;
    // Undoing goes through setValue, which registers a step back to the value being undone; this
    // is what gives redo its step.
    undo_manager_->registerUndo(this, [this, restore] { setValue(restore); });
}

void LXConfigObject::set_undo_manager(platform::UndoManager *manager)
{
    // Held in a QPointer, which turns null when the manager is destroyed; the null checks before
    // its uses rely on that.
    undo_manager_ = manager;
}

namespace {

bool is_integral(const QVariant &v)
{
    return platform::isIntegralType(v.typeId());
}

bool is_real(const QVariant &v)
{
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

// A real that is a whole number within the integers' range, as that integer.
QVariant whole_number(double d)
{
    const std::optional<qint64> n = platform::truncatedInteger(d);
    // Comparing the truncated number with the original rejects fractions: 5.0 gives 5, but 5.5
    // truncates to 5, differs and gives an invalid value.
    return n && double(*n) == d ? QVariant(*n) : QVariant();
}

}  // namespace

QVariant LXConfigObject::coerce(const QVariant &value, const QString &datatype)
{
    const int type = value.typeId();
    const bool is_bool = type == QMetaType::Bool;
    if (datatype == INTEGER) {
        if (is_integral(value))
            return QVariant(value.toLongLong());
        if (is_real(value))
            return whole_number(value.toDouble());
        if (is_bool)
            return QVariant(qint64(value.toBool() ? 1 : 0));
        return {};
    }
    if (datatype == BOOLEAN) {
        if (is_bool)
            return value;
        // A 2 is refused here rather than taken as true, although is_on would read it as on.
        if (is_integral(value) && (value.toLongLong() == 0 || value.toLongLong() == 1))
            return QVariant(value.toLongLong() == 1);
        if (is_real(value) && (value.toDouble() == 0.0 || value.toDouble() == 1.0))
            return QVariant(value.toDouble() == 1.0);
        return {};
    }
    if (datatype == STRING)
        return type == QMetaType::QString ? value : QVariant();
    // An unknown data type accepts nothing, so encode then writes the raw value.
    return {};
}

bool LXConfigObject::SliderStops::holds(double value) const
{
    // At least two ticks and a positive span keep the step below from dividing by zero or being
    // zero itself.
    if (ticks < 2 || maximum <= minimum || !std::isfinite(value))
        return false;
    const double step = double(maximum - minimum) / (ticks - 1);
    const double stop = std::round((value - double(minimum)) / step);
    // Finds the nearest stop and accepts a tiny error relative to the step. With 20 ticks over 0
    // to 20 the step is 20/19, about 1.0526: that value is stop 1 and holds, while 1.5 also rounds
    // to stop 1 but lies 0.447 away and fails.
    return stop >= 0 && stop < ticks && std::fabs(double(minimum) + stop * step - value) <= 1e-9 * std::fabs(step);
}

QVariant LXConfigObject::of_kind(const QVariant &value) const
{
    QVariant coerced = coerce(value, datatype_);
    // The slider search is left for reals that coerce refused in an integer setting; whole numbers
    // have already become integers.
    if (coerced.isValid() || datatype_ != INTEGER || !range_ || !is_real(value))
        return coerced;
    const double d = value.toDouble();
    for (const SliderStops &slider : range_->sliders) {
        if (slider.holds(d))
            return QVariant(d);
    }
    return {};
}

QVariant LXConfigObject::fitted(const QVariant &value) const
{
    QVariant fit = of_kind(value);
    if (fit.isValid() && datatype_ == STRING && needs_character_ && fit.toString().isEmpty())
        return {};
    if (!fit.isValid() || datatype_ != INTEGER || !range_)
        return fit;
    // A real that is left here is a slider stop. It is compared untruncated, so 20.5 fails a
    // maximum of 20 although its whole part would pass.
    if (is_real(fit)) {
        const double d = fit.toDouble();
        return d >= double(range_->minimum) && d <= double(range_->maximum) ? fit : QVariant();
    }
    const qint64 n = fit.toLongLong();
    return n >= range_->minimum && n <= range_->maximum ? fit : QVariant();
}

namespace {

platform::ArchiveValue archive_value(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
        return platform::ArchiveValue(v.toBool());
    case QMetaType::Double:
    case QMetaType::Float:
        return platform::ArchiveValue(v.toDouble());
    case QMetaType::QString:
        return platform::ArchiveValue(v.toString());
    default:
        if (is_integral(v))
            return platform::ArchiveValue(v.toLongLong());
        return {};
    }
}

platform::ArchiveValue archive_text(const QString &text)
{
    // A null text, such as the key of a setting that has none, is archived as no value, while an
    // empty text stays a text.
    return text.isNull() ? platform::ArchiveValue() : platform::ArchiveValue(text);
}

}  // namespace

platform::ArchiveValue LXConfigObject::encode() const
{
    // Writing normalises the value, so a slider's 5.0 is stored as the integer 5. A value that does
    // not fit its data type at all is written as it stands rather than lost.
    const QVariant normal = coerce(value_, datatype_);
    platform::ArchiveObject object;
    object.className = CLASS_NAME;
    object.classChain = {CLASS_NAME, QStringLiteral("NSObject")};
    object.members = {
        {QStringLiteral("key"), archive_text(key_)},
        {QStringLiteral("datatype"), archive_text(datatype_)},
        {QStringLiteral("value"), archive_value(normal.isValid() ? normal : value_)},
    };
    return platform::ArchiveValue(std::move(object));
}

QVariant LXConfigObject::valueForKey(const QString &key) const
{
    if (key == QLatin1String("value"))
        return value_;
    if (key == QLatin1String("previous_value"))
        return previous_value_;
    if (key == QLatin1String("key"))
        return key_;
    if (key == QLatin1String("datatype"))
        return datatype_;
    return {};
}

void LXConfigObject::setValueForKey(const QVariant &value, const QString &key)
{
    // Other keys are readable through valueForKey but ignored here, without an error.
    if (key == QLatin1String("value"))
        setValue(value);
}

QMetaObject::Connection LXConfigObject::observeValueForKey(const QString &key, QObject *context,
                                                           std::function<void()> callback)
{
    // Changes can be observed for "value" alone; another key gives a default, unconnected
    // Connection that the caller can test.
    if (key != QLatin1String("value"))
        return {};
    return connect(this, &LXConfigObject::valueChanged, context, std::move(callback));
}

bool LXConfigObject::is_on(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return value.toLongLong() != 0;
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble() != 0.0;
    // Texts are off whatever they say, even "1".
    default:
        return false;
    }
}

qint64 LXConfigObject::integer_of(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return value.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float: {
        const double real = std::trunc(value.toDouble());
        // NaN has to be caught first, because clamp would pass it on and converting it to an
        // integer is undefined.
        if (std::isnan(real))
            return 0;
        constexpr double limit = double(std::numeric_limits<qint32>::max());
        // So -2.7 gives -2 and 1e12 gives 2147483647; the lower limit is -2147483647. Stored
        // integers take the branch above and are not clamped.
        return qint64(std::clamp(real, -limit, limit));
    }
    default:
        return 0;
    }
}
