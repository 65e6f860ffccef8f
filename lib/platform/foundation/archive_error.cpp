/*
 * Builds the messages of archive errors and throws them as ArchiveError.
 */
#include "platform/foundation/archive_error.hpp"

#include "platform/foundation/keyed_archive.hpp"

namespace platform::archive {

[[noreturn]] void fail(const QString &message)
{
    throw ArchiveError(QStringLiteral("keyed archive: %1").arg(message).toStdString());
}

QString quoted(const QString &text)
{
    constexpr qsizetype maxShown = 60;
    QString shown;
    for (const QChar c : text.left(maxShown)) {
        // A newline, for example, is shown as \x0a.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    // Source characters count, not escapes: 60 are shown whole, 61 lose the last and gain dots.
    if (text.size() > maxShown)
        shown += QStringLiteral("...");
    return QStringLiteral("\"%1\"").arg(shown);
}

}  // namespace platform::archive
