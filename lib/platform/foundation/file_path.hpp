#pragma once
// File names on Linux are bytes, most often UTF-8 but not always. Qt's QFile::decodeName turns a
// byte that is no part of valid UTF-8 into U+FFFD, so QFile::encodeName cannot give the name back
// and the file cannot be reached again. These two keep every name: valid UTF-8 decodes exactly as
// QFile::decodeName decodes it; every other byte b (0x80..0xFF) becomes the lone surrogate
// U+DC00+b, which encodes back into b. Paths the platform layer hands to the system go through
// encodeFileName; names it reads from the system come back through decodeFileName.

#include <QByteArray>
#include <QString>

namespace platform {

QByteArray encodeFileName(const QString &path);
QString decodeFileName(const QByteArray &path);
// The path as a message shows it: each byte that is not UTF-8 as U+FFFD.
QString displayFileName(const QString &path);
// A path as Qt's file dialogs give it back (each name decoded with QFile::decodeName, a byte that
// is not UTF-8 turned into U+FFFD) made into the path of what it names: each name holding U+FFFD
// is looked up in its folder, among the names that show the same, and taken with its very bytes.
// A name that matches no entry (a new file) or more than one stays as it is.
QString pathFromDialog(const QString &path);

}  // namespace platform
