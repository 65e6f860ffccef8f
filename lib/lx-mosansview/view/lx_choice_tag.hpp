#pragma once
// The integer tag of a choice as a description gives it: an integer unchanged, a fractional
// number truncated toward zero, a text read by the decimal integer at its start with an optional
// sign and leading blanks (0 when it has none).

#include <QVariant>

class LXChoiceTag {
public:
    static qint64 from(const QVariant &tag);
};
