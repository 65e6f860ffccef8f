#pragma once
// Loose values as controls and archives deliver them (a slider's 5.0, a check box's 1, a tag
// typed as text) turned into the whole numbers the program works with.

#include <QString>
#include <optional>

namespace platform {

bool isIntegralType(int typeId);
// Integral, real or boolean.
bool isNumericType(int typeId);

// The whole number toward zero; nothing for NaN, infinities and values beyond qint64.
std::optional<qint64> truncatedInteger(double value);

// Leading white space, an optional sign and the digits that follow ("3.7" reads 3, " -7 words"
// reads -7); nothing when no digit follows. Very long digit runs saturate instead of overflowing.
std::optional<qint64> leadingInteger(const QString &text);

}  // namespace platform
