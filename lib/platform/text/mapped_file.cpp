/*
 * Maps a data file into memory for reading after checking that it exists, is a regular file and is
 * long enough, and returns a message at the first check or call that fails.
 */
#include "platform/text/mapped_file.hpp"

#include <QFileInfo>

namespace platform::text {

std::optional<QString> mapReadOnly(const QString &path, const QString &what, qint64 minimumSize, MappedFile &into)
{
    auto file = std::make_unique<QFile>(path);
    if (!file->exists())
        return QStringLiteral("%1 %2 is missing").arg(what, path);
    // Opening a named pipe would wait for a writer for ever.
    if (!QFileInfo(path).isFile())
        return QStringLiteral("%1 %2 is not a regular file").arg(what, path);
    if (!file->open(QIODevice::ReadOnly))
        return QStringLiteral("cannot open %1 %2: %3").arg(what, path, file->errorString());
    const qint64 size = file->size();
    if (size < minimumSize)
        return QStringLiteral("%1 %2 is damaged: too short").arg(what, path);
    const uchar *data = file->map(0, size);
    if (!data)
        return QStringLiteral("cannot map %1 %2: %3").arg(what, path, file->errorString());
    // Written only after every check has passed. The QFile stays at its address when its pointer
    // moves, so the mapping remains valid.
    into = {std::move(file), data, size};
    return std::nullopt;
}

}  // namespace platform::text
