#include "lx_choice_value.hpp"

void LXChoiceValue::set_value(const QVariant &value)
{
    value_ = value;
    bool is_tag = false;
    const qint64 tag = value.toLongLong(&is_tag);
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
