/*
 * Reads and writes whole text files, turning failures into a std::runtime_error that names the
 * path and the reason. Writing encodes the complete text in memory before it opens a QSaveFile,
 * whose commit puts the new content in place of the old, so a failure on the way leaves the
 * existing file untouched.
 */
#include "lx_file_helper_module.hpp"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <stdexcept>

namespace {

std::runtime_error file_error(const QString &what, const QString &path, const QString &reason)
{
    return std::runtime_error(QStringLiteral("%1 \"%2\": %3").arg(what, path, reason).toStdString());
}

QByteArray encode(const QString &content, const QString &encoding, const QString &path)
{
    // Stateless makes an incomplete sequence, such as a lone surrogate at the end, an error
    // instead of state kept for a next call.
    QStringEncoder encoder(encoding.toUtf8().constData(), QStringConverter::Flag::Stateless);
    if (!encoder.isValid())
        throw file_error(QStringLiteral("Cannot write"), path, QStringLiteral("unknown encoding %1").arg(encoding));
    QByteArray bytes = encoder.encode(content);
    // Some encoders replace a character they cannot represent by "?" without an error, so the
    // bytes must also decode to the very text that was given.
    QStringDecoder decoder(encoding.toUtf8().constData());
    if (encoder.hasError() || QString(decoder.decode(bytes)) != content)
        throw file_error(QStringLiteral("Cannot write"), path,
                         QStringLiteral("the text holds a character that %1 cannot represent").arg(encoding));
    return bytes;
}

}  // namespace

QString LXFileHelperModule::read_file(const QString &path, const QString &)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw file_error(QStringLiteral("Cannot read"), path, file.errorString());
    const QByteArray bytes = file.readAll();
    // readAll does not report a failure itself; without this check a partial read would pass for
    // the whole file.
    if (file.error() != QFileDevice::NoError)
        throw file_error(QStringLiteral("Cannot read"), path, file.errorString());
    return QString::fromUtf8(bytes);
}

void LXFileHelperModule::write_to_file(const QString &path, const QString &content, const QString &encoding)
{
    const QByteArray bytes = encode(content, encoding, path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw file_error(QStringLiteral("Cannot write"), path, file.errorString());
    // commit runs only after all bytes were accepted; otherwise the QSaveFile drops its temporary
    // data when it is destroyed.
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw file_error(QStringLiteral("Cannot write"), path, file.errorString());
}
