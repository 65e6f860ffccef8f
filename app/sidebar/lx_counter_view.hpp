#pragma once
// The sidebar's statistics panel: one row per figure, a localised title at the left and the value
// at the right. Rows are registered under the keys "gaps", "characters", "words", "sentences" and
// "reading_time"; set_item_value shows a text in the row of its key. The panel only shows what it
// is given and keeps the last text of each row.

#include "mosansview/module/lx_localization_module.hpp"

#include <QHash>
#include <QWidget>

class QLabel;

class LXCounterView : public QWidget, public LXLocalizationModule {
    Q_OBJECT
public:
    explicit LXCounterView(QWidget *parent = nullptr);

    // Shows `text` in the value label of the row registered under `key`; an unknown key is ignored.
    void set_item_value(const QString &key, const QString &text);
    // The text shown in the row, "" for an unknown key.
    QString item_value(const QString &key) const;
    // The row's title as shown, "" for an unknown key.
    QString item_title(const QString &key) const;
    QStringList item_keys() const { return keys_; }

private:
    void add_item(const QString &key, const QString &title);

    QStringList keys_;
    QHash<QString, QLabel *> titles_;
    QHash<QString, QLabel *> values_;
};
