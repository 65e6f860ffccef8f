#pragma once
// The value of a choice control (pop-up, radio group): the tag last stored. Setting it selects the
// option that carries the tag, when one does and it is not selected already, and always sends the
// control's action, so a change of the bound setting, undo included, reaches the control's target.
// A user's choice goes to handle_value_change, or to a handler installed for one control.
//
// Choosing the option that is chosen already (a click on the selected radio button, the pop-up's
// current entry picked again) changes nothing: the controls then write, send and announce nothing,
// so the document gets no undo step and does not become edited.

#include <QVariant>
#include <functional>

namespace platform {
class Control;
}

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
    // Whether the chosen option is the one stored: bound, the setting already holds the tag as
    // the binding would write it (a setting keeps its type, so 1.0 holds the tag 1); unbound,
    // the value last set is the tag.
    bool choice_is_stored(const platform::Control &control) const;

    virtual bool has_selection() const = 0;
    virtual void select_tag(qint64 tag) = 0;
    virtual void send_choice_action() = 0;

private:
    QVariant value_;
    std::function<void()> value_change_handler_;
};
