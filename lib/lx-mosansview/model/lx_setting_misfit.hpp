#pragma once
// A value that a stored document holds for a setting and that the setting cannot take: of another
// kind (a text in an integer setting, a fraction between a slider's stops, an object), outside
// the setting's range, or a text with half a character in it (a lone UTF-16 surrogate, which no
// UTF-8 file, and so no export, can hold). The setting takes its default instead; whoever opened
// the document says so once, naming the setting, what it held and what it uses now.

#include <QString>
#include <QVariant>

struct LXSettingMisfit {
    enum class Fault { WrongKind, OutOfRange, BrokenText };

    QString key;
    Fault fault = Fault::WrongKind;
    // The stored value when it is a plain one (a number, a truth value, a text); invalid otherwise.
    QVariant held;
    // For a value that is no plain one: the class it was archived as (an object, "NSArray",
    // "NSDictionary").
    QString held_class;
    // The value the setting holds instead: its default.
    QVariant used;
};
