#pragma once
// A row of push buttons gathered at the trailing edge. A plain pane holds the buttons its
// description lists under `views`; a "confirm_button_pane" also makes "cancel" ("Cancel") and
// "submit" ("Apply"), whose actions its owner sets. The buttons of a pane are enabled and
// disabled together.

#include "lx_mosa_nsview_of.hpp"
#include "lx_nsstack_view_module.hpp"
#include "mosansview/module/lx_localization_module.hpp"
#include "platform/layout/stack_view.hpp"

class LXButtonPane : public platform::StackView,
                     public LXLocalizationModule,
                     public LXMosaNSViewOf<LXButtonPane>,
                     public LXNSStackViewModule {
    Q_OBJECT
public:
    static inline const QString CONFIRM_BUTTON_PANE = QStringLiteral("confirm_button_pane");

    explicit LXButtonPane(QWidget *parent = nullptr);

    // Builds the pane from its description; a confirm pane then adds "cancel" and "submit".
    LXButtonPane *init_with_config(const LXViewConfig &config);
    // Sets the action and target of "cancel" or "submit"; does nothing when the pane lacks it.
    void set_cancel_action(const QString &action, QObject *target);
    void set_submit_action(const QString &action, QObject *target);
    // Enables or disables every registered child that has an enabled state.
    void set_enabled(bool flag);

    // Children go into the pane's gravity area.
    QWidget *add_subview(QWidget *view) override;

    QVariantMap cancel_conf() const;
    QVariantMap submit_conf() const;
    QVariantMap custom_button_conf() const;

protected:
    void configure() override;
    platform::StackView *stack_view() override { return this; }
    LXViewContainerModule &stack_container() override { return *this; }

private:
    void set_child_action(const QString &name, const QString &action, QObject *target);
};
