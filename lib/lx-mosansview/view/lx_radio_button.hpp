#pragma once
// A single column of radio buttons, one per option, each standing for an integer tag (its
// position when the option has none). The group is named from its description while it is made.
// Its `value` is the tag last stored: setting it selects the cell with that tag and always sends
// the control's action. A user's choice sets the value (and so sends the action) and, when bound,
// writes the tag into the bound setting and sets the value again; a click on the button already
// chosen does none of this.

#include "lx_choice_value.hpp"
#include "lx_mosa_nsview_of.hpp"
#include "platform/app/control.hpp"

#include <QList>
#include <QWidget>
#include <functional>

class QButtonGroup;
class QRadioButton;

class LXRadioButton : public QWidget,
                      public LXMosaNSViewOf<LXRadioButton>,
                      public platform::Control,
                      public LXChoiceValue {
    Q_OBJECT
public:
    static inline const QString HANDLE_VALUE_CHANGE = QStringLiteral("handle_value_change");

    explicit LXRadioButton(QWidget *parent = nullptr);

    QWidget *controlWidget() const override { return const_cast<LXRadioButton *>(this); }

    LXRadioButton *init_with_config(const LXViewConfig &config);

    using LXChoiceValue::set_value;
    using LXChoiceValue::setValue;
    using LXChoiceValue::value;
    void handle_value_change() override;

    QList<QRadioButton *> cells() const { return cells_; }
    qint64 tag_of(const QRadioButton *cell) const;
    qint64 selected_tag() const override;
    QRadioButton *selected_cell() const;
    int number_of_rows() const { return int(cells_.size()); }
    int number_of_columns() const { return 1; }

    QVariant objectValue() const override { return selected_tag(); }
    void setObjectValue(const QVariant &value) override { set_value(value); }
    QStringList exposedBindings() const override { return {NSValueBinding}; }
    QVariant valueForBinding(const QString &) const override { return selected_tag(); }
    void setValueFromBinding(const QString &, const QVariant &value) override { set_value(value); }

    bool performAction(const QString &selector, QObject *sender) override;

protected:
    void configure() override;
    std::optional<QVariant> own_value() const override { return value(); }
    bool has_selection() const override { return selected_cell() != nullptr; }
    void select_tag(qint64 tag) override;
    void send_choice_action() override { sendAction(); }
    bool has_own_var_title() const override { return true; }

private:
    QRadioButton *prototype(const QString &title);
    void make_cells(int rows);

    QButtonGroup *group_;
    QList<QRadioButton *> cells_;
};
