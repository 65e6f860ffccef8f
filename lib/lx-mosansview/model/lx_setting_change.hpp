#pragma once
// One change of one setting, as a settings model announces it: which setting (its key in the
// model) and its value before and after. Every assignment is announced, also one that stores the
// value the setting held already (a bound control writes what it shows), so old and new may be
// equal.

#include <QString>
#include <QVariant>

struct LXSettingChange {
    QString key;
    QVariant old_value;
    QVariant new_value;
};
