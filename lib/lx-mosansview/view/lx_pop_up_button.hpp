#pragma once
// A pop-up list of options, each standing for an integer tag. Its `value` is the tag last stored:
// setting it (from the description, the binding or code) selects the option with that tag and
// always sends the control's action, so a change of the bound setting, undo included, is
// announced to the control's target. A user's choice writes the chosen tag into the bound setting
// and then sets the value, unless the setting holds that tag already; an unbound pop-up only moves
// its selection. An entry's text too wide for the button is shown shortened by "…".
//
// The wheel changes the choice only while the pop-up has the keyboard focus; over an unfocused
// pop-up it scrolls the view around it.

#include "lx_choice_value.hpp"
#include "lx_mosa_nsview_of.hpp"
#include "platform/app/control.hpp"

#include <QComboBox>

class QStyleOptionComboBox;
#include <functional>

class LXPopUpButton : public QComboBox,
                      public LXMosaNSViewOf<LXPopUpButton>,
                      public platform::Control,
                      public LXChoiceValue {
    Q_OBJECT
public:
    static inline const QString HANDLE_VALUE_CHANGE = QStringLiteral("handle_value_change");

    explicit LXPopUpButton(QWidget *parent = nullptr);

    QWidget *controlWidget() const override { return const_cast<LXPopUpButton *>(this); }

    LXPopUpButton *init_with_config(const LXViewConfig &config);

    using LXChoiceValue::set_value;
    using LXChoiceValue::setValue;
    using LXChoiceValue::value;
    void handle_value_change() override;

    qint64 selected_tag() const override;
    qint64 tag_at(int index) const;

    QVariant objectValue() const override { return currentIndex(); }
    void setObjectValue(const QVariant &value) override { set_value(value); }
    QStringList exposedBindings() const override { return {NSValueBinding}; }
    QVariant valueForBinding(const QString &) const override { return selected_tag(); }
    void setValueFromBinding(const QString &, const QVariant &value) override { set_value(value); }

    bool performAction(const QString &selector, QObject *sender) override;

protected:
    void configure() override;
    void paintEvent(QPaintEvent *event) override;
    std::optional<QVariant> own_value() const override { return value(); }
    bool has_selection() const override { return currentIndex() >= 0; }
    void select_tag(qint64 tag) override;
    void send_choice_action() override { sendAction(); }
    void wheelEvent(QWheelEvent *event) override;

private:
    QString shown_text(const QStyleOptionComboBox &option) const;
};
