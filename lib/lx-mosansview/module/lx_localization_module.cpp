#include "mosansview/module/lx_localization_module.hpp"

#include "platform/foundation/bundle.hpp"

#include <limits>

namespace {

// Reads the decimal number at `at`; returns where the digits end. A number too large for any
// argument list is clamped, so it never overflows and never names an existing argument.
qsizetype readNumber(QStringView text, qsizetype at, qsizetype &number)
{
    constexpr qsizetype kClamp = std::numeric_limits<int>::max();
    number = 0;
    while (at < text.size() && text[at] >= u'0' && text[at] <= u'9') {
        number = std::min(kClamp, number * 10 + (text[at].unicode() - u'0'));
        ++at;
    }
    return at;
}

class Formatter {
public:
    Formatter(QStringView format, const QStringList &args) : format_(format), args_(args) {}

    QString run()
    {
        QString result;
        result.reserve(format_.size());
        qsizetype at = 0;
        while (at < format_.size()) {
            const qsizetype percent = format_.indexOf(u'%', at);
            if (percent < 0) {
                result.append(format_.sliced(at));
                break;
            }
            result.append(format_.sliced(at, percent - at));
            at = percent + appendConversion(percent, result);
        }
        return result;
    }

private:
    bool hasAt(qsizetype at, char16_t c) const { return at < format_.size() && format_[at] == c; }

    // Appends what the conversion starting at the "%" at `at` gives; returns its length.
    qsizetype appendConversion(qsizetype at, QString &result)
    {
        if (hasAt(at + 1, u'%')) {
            result.append(u'%');
            return 2;
        }
        if (hasAt(at + 1, u'@') && next_ < args_.size()) {
            result.append(args_[next_++]);
            return 2;
        }
        qsizetype index = 0;
        const qsizetype digitsEnd = readNumber(format_, at + 1, index);
        if (digitsEnd > at + 1 && hasAt(digitsEnd, u'$') && hasAt(digitsEnd + 1, u'@') && index >= 1 &&
            index <= args_.size()) {
            result.append(args_[index - 1]);
            return digitsEnd + 2 - at;
        }
        result.append(u'%');  // anything else stays as it stands
        return 1;
    }

    QStringView format_;
    const QStringList &args_;
    qsizetype next_ = 0;
};

}  // namespace

QString format_string(const QString &format, const QStringList &args)
{
    return Formatter(format, args).run();
}

QString loc_str(const QString &key, const QStringList &args)
{
    return format_string(platform::Bundle::main().localizedString(key), args);
}
