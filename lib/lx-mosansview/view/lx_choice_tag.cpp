#include "lx_choice_tag.hpp"

#include <cmath>
#include <limits>

qint64 LXChoiceTag::from(const QVariant &tag)
{
    switch (tag.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = tag.toDouble();
        if (!std::isfinite(d) || std::fabs(d) >= 9.2e18)
            return 0;
        return qint64(std::trunc(d));
    }
    case QMetaType::QString: {
        const QString text = tag.toString();
        qsizetype at = 0;
        while (at < text.size() && text[at].isSpace())
            ++at;
        bool negative = false;
        if (at < text.size() && (text[at] == u'+' || text[at] == u'-'))
            negative = text[at++] == u'-';
        qint64 value = 0;
        constexpr qint64 limit = std::numeric_limits<qint64>::max() / 10 - 10;
        for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at)
            value = value < limit ? value * 10 + (text[at].unicode() - u'0') : value;
        return negative ? -value : value;
    }
    default:
        return tag.toLongLong();
    }
}
