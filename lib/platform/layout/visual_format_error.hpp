#pragma once
// The error a visual-format string raises when it cannot be read: the message names what was
// expected and shows the string with a caret under the position where reading stopped.

#include <QString>
#include <stdexcept>

namespace platform {

class VisualFormatError : public std::invalid_argument {
public:
    VisualFormatError(const QString &reason, const QString &format, int position)
        : std::invalid_argument(message(reason, format, position).toStdString()), reason_(reason), format_(format),
          position_(position)
    {
    }

    // The platform's name for this kind of error, as a failure report shows it.
    static QString name() { return QStringLiteral("NSInvalidArgumentException"); }

    const QString &reason() const { return reason_; }
    const QString &format() const { return format_; }
    int position() const { return position_; }

    static QString message(const QString &reason, const QString &format, int position)
    {
        return QStringLiteral("Unable to parse constraint format: \n") + reason + QLatin1Char('\n') + format +
               QLatin1Char('\n') + QString(qMax(position, 0), QLatin1Char(' ')) + QLatin1Char('^');
    }

private:
    QString reason_;
    QString format_;
    int position_;
};

}  // namespace platform
