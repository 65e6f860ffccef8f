#pragma once
// File names on Linux are bytes, most often UTF-8 but not always. Qt's QFile::decodeName turns a
// byte that is no part of valid UTF-8 into U+FFFD, so QFile::encodeName cannot give the name back
// and the file cannot be reached again. These two keep every name: valid UTF-8 decodes exactly as
// QFile::decodeName decodes it; every other byte b (0x80..0xFF) becomes the lone surrogate
// U+DC00+b, which encodes back into b. Paths the platform layer hands to the system go through
// encodeFileName; names it reads from the system come back through decodeFileName.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>

class QFileDevice;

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

// The path a write to `path` reaches: a symbolic link there followed to what it names (a chain of
// them too, and a dangling one to the name it gives), as QSaveFile follows it, so that a file
// written whole replaces the linked file and the link stays. Any other path as it is.
QString linkTarget(const QString &path);
// Whether a folder is at `path` (a symbolic link to one followed).
bool isFolderAt(const QString &path);
// What is at `path` (a symbolic link followed) when it is a special file: a named pipe, a socket or
// a device. A file written whole beside it and renamed would replace it; opened and written into,
// a pipe would wait for a reader and a device take the bytes. None for a file, a folder or nothing.
enum class SpecialFile { None, Pipe, Socket, Device };
SpecialFile specialFileAt(const QString &path);

// Writes all of `data` to the open `file`, in as many writes as it takes. Qt's write gives back a
// short count and no error when the system took only part of the bytes (a disk that filled up
// on the way); the next write then fails with the system's reason, which the file's errorString
// gives. False when a write failed.
bool writeWhole(QFileDevice &file, QByteArrayView data);

// Qt's file classes (QFile, QSaveFile) name a file by the UTF-8 of its path, so they cannot reach
// a name that holds a byte that is not UTF-8. writeUnderName runs `write` with a path they can
// reach, whose file then is `path`: `path` itself where Qt's encoding keeps its bytes; otherwise
// a stand-in name of plain characters in the same folder (reached through the folder's descriptor
// where the folder's own name is not UTF-8 either), renamed onto the name's own bytes once `write`
// succeeded. A symbolic link at `path` is written through. `write` returns whether it wrote the
// file whole, leaving nothing behind otherwise; false here sets `reason` (when given) to the
// system's reason of a failure of its own and leaves `reason` as `write` set it otherwise.
bool writeUnderName(const QString &path, const std::function<bool(const QString &reachable)> &write,
                    QString *reason = nullptr);

}  // namespace platform
