/*
 * Sorts meta types into integral and numeric ones, and reads whole numbers from reals and text
 * without overflowing.
 */
#include "value_conversion.hpp"

#include <QMetaType>
#include <cmath>
#include <limits>

namespace platform {

bool isIntegralType(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool isNumericType(int typeId)
{
    return isIntegralType(typeId) || typeId == QMetaType::Double || typeId == QMetaType::Float ||
           typeId == QMetaType::Bool;
}

std::optional<qint64> truncatedInteger(double value)
{
    // The bound lies just below 2^63, about 9.223e18, so the cast below cannot overflow.
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e18)
        return std::nullopt;
    return qint64(std::trunc(value));
}

std::optional<qint64> leadingInteger(const QString &text)
{
    qsizetype at = 0;
    while (at < text.size() && text[at].isSpace())
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-'))
        negative = text[at++] == u'-';
    constexpr qint64 limit = std::numeric_limits<qint64>::max() / 10 - 10;
    qint64 value = 0;
    const qsizetype digitsStart = at;
    // A value below the limit is at most 922337203685477569, and ten times that plus 9 still fits
    // a qint64. Once the limit is reached, further digits are passed over and the value stays as
    // it is.
    for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at)
        value = value < limit ? value * 10 + (text[at].unicode() - u'0') : value;
    if (at == digitsStart)
        return std::nullopt;
    return negative ? -value : value;
}

}  // namespace platform
