/*
 * Keeps the value of a choice control and its selected option in step. set_value carries a value
 * into the selection and sends the action, user_chose reports a choice in the other direction, and
 * choice_is_stored tells a repeated choice from a new one.
 */
#include "lx_choice_value.hpp"

#include "platform/app/control.hpp"
#include "platform/app/value_binding.hpp"
#include "platform/foundation/key_value.hpp"

void LXChoiceValue::set_value(const QVariant &value)
{
    value_ = value;
    bool is_tag = false;
    const qint64 tag = value.toLongLong(&is_tag);
    // A value that does not convert to an integer leaves the selection alone, yet it is kept and
    // the action is still sent.
    if (is_tag && (!has_selection() || selected_tag() != tag))
        select_tag(tag);
    send_choice_action();
}

void LXChoiceValue::user_chose()
{
    if (value_change_handler_)
        value_change_handler_();
    else
        handle_value_change();
}

bool LXChoiceValue::choice_is_stored(const platform::Control &control) const
{
    const qint64 tag = selected_tag();
    const QVariantMap binding = control.infoForBinding(platform::Control::NSValueBinding);
    auto *observed =
        dynamic_cast<platform::KeyValueCoding *>(binding.value(QStringLiteral("NSObservedObject")).value<QObject *>());
    // With an observed object its setting decides and value_ is not consulted.
    if (observed) {
        const QVariant stored =
            platform::valueForKeyPath(observed, binding.value(QStringLiteral("NSObservedKeyPath")).toString());
        return platform::ValueBinding::fittedTo(QVariant(tag), stored) == stored;
    }
    bool is_tag = false;
    const qint64 stored = value_.toLongLong(&is_tag);
    return is_tag && stored == tag;
}
