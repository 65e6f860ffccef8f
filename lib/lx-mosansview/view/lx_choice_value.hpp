#pragma once
// The value of a choice control (pop-up, radio group): the tag last stored. Setting it selects the
// option that carries the tag, when one does and it is not selected already, and always sends the
// control's action, so a change of the bound setting, undo included, reaches the control's target.
// A user's choice goes to handle_value_change, or to a handler installed for one control.

#include <QVariant>
#include <functional>

class LXChoiceValue {
public:
    virtual ~LXChoiceValue() = default;

    QVariant value() const { return value_; }
    void set_value(const QVariant &value);
    void setValue(const QVariant &value) { set_value(value); }

    // Reports the user's choice; replaceable for one control with set_value_change_handler.
    virtual void handle_value_change() = 0;
    void set_value_change_handler(std::function<void()> handler) { value_change_handler_ = std::move(handler); }

    virtual qint64 selected_tag() const = 0;

protected:
    void user_chose();

    virtual bool has_selection() const = 0;
    virtual void select_tag(qint64 tag) = 0;
    virtual void send_choice_action() = 0;

private:
    QVariant value_;
    std::function<void()> value_change_handler_;
};
