#pragma once
// The sidebar's statistics panel: five rows, each with a localised name at its left and a value
// at its right, under the keys "gaps", "characters", "words", "sentences" and "reading_time", in
// that order whatever order values arrive in. The panel listens to the source editor's
// statistics_changed (show_statistics) and shows each figure's text verbatim (no number
// formatting, no units); it keeps nothing beyond what its labels show. A row reads "0" until its first value arrives.
//
// The rows are laid out by the toolkit's visual-format constraints each time the panel is put
// into a parent, after dropping the panel's previous ones, so repeated moves never duplicate them.

#include "mosansview/module/lx_localization_module.hpp"
#include "mosansview/view/lx_mosa_nsview_of.hpp"
#include "platform/layout/stack_view.hpp"

#include <QStringList>
#include <QVariant>
#include <QWidget>

class LXCounterItemView;

class LXCounterView : public QWidget, public LXLocalizationModule, public LXMosaNSViewOf<LXCounterView> {
    Q_OBJECT
public:
    // A new panel with its five rows and no layout yet.
    static LXCounterView *create();
    explicit LXCounterView(QWidget *parent = nullptr);

    // Shows the text form of `value` in the row of `key` and names the row "<value> <label>" for
    // assistive technology. A key without a row changes nothing and is reported in one line.
    void set_item_value(const QString &key, const QVariant &value);
    // The text shown in the row, "" for an unknown key.
    QString item_value(const QString &key) const;
    // Shows each (key, text) pair in its row: what the source editor publishes after a recount.
    void show_statistics(const QList<std::pair<QString, QString>> &items);
    // The row's name as shown, "" for an unknown key.
    QString item_title(const QString &key) const;
    QStringList item_keys() const;
    LXCounterItemView *item(const QString &key) const;

    static QStringList horizontal_formats(const QStringList &keys);
    static QString vertical_format();

protected:
    bool event(QEvent *event) override;

private:
    void create_views();
    void setup_constraints();
};

// One row of the panel: a horizontal stack with the name label "label" at the leading edge and
// the value label "value_label" at the trailing edge.
class LXCounterItemView : public platform::StackView, public LXMosaNSViewOf<LXCounterItemView> {
    Q_OBJECT
public:
    // A row from its description {var_title: key, ui_title: localised name}.
    static LXCounterItemView *create(const QVariantMap &config);
    explicit LXCounterItemView(QWidget *parent = nullptr);

    void update_value(const QVariant &value);
    QString title() const;
    QString value_text() const;

protected:
    void configure() override;

private:
    QWidget *label();
    QWidget *value_label();
    QWidget *make_label(const QString &name, const QVariant &title);
};
