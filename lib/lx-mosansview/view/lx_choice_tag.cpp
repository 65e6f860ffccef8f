/*
 * Turns a variant into an integer tag, answering 0 for floating-point numbers and texts that give
 * no integer.
 */
#include "lx_choice_tag.hpp"

#include "platform/foundation/value_conversion.hpp"

qint64 LXChoiceTag::from(const QVariant &tag)
{
    // These types bypass QVariant's own conversion, which would round 2.7 to 3 and fail on "12
    // pt".
    switch (tag.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return platform::truncatedInteger(tag.toDouble()).value_or(0);
    case QMetaType::QString:
        return platform::leadingInteger(tag.toString()).value_or(0);
    default:
        return tag.toLongLong();
    }
}
