#pragma once
// A check box built from a description: its title is the description's `ui_title`, its box
// stands beside the title as `imageposition` says (right of it by default). Its value is its
// state as a number, 1 on and 0 off; it takes its state from its binding, never from `value`.

#include "lx_mosa_nsview_of.hpp"
#include "platform/app/control.hpp"

#include <QCheckBox>

class LXCheckboxView : public QCheckBox, public LXMosaNSViewOf<LXCheckboxView>, public platform::Control {
    Q_OBJECT
public:
    // Image positions as the platform numbers them.
    static constexpr int NSImageLeft = 2;
    static constexpr int NSImageRight = 3;

    explicit LXCheckboxView(QWidget *parent = nullptr);

    QWidget *controlWidget() const override { return const_cast<LXCheckboxView *>(this); }

    // On for any value but nil and false (0 and "" switch it on), then announces the state
    // through the check box's own handle_notification.
    void set_checkbox_state(const QVariant &value);

    QVariant objectValue() const override { return isChecked() ? 1 : 0; }
    void setObjectValue(const QVariant &value) override;
    QStringList exposedBindings() const override { return {NSValueBinding}; }

protected:
    void configure() override;
};
