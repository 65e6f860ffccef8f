#pragma once
// Writes a file wrapper (a single file or a whole package folder) so that the target is, at
// every moment, either the complete old version or the complete new one:
//  1. the new version is written beside the target under a hidden temporary name, every file and
//     folder of it flushed to disk (fsync);
//  2. it takes the target's place in one step: a plain rename where nothing is in the way, an
//     exchange of the two names (renameat2 RENAME_EXCHANGE) where an old version exists, so the
//     old version stays whole until the new one is in place;
//  3. the old version, now under the temporary name, is removed, and the folder is flushed.
// Any failure before the swap removes the temporary copy and leaves the target untouched; the
// error names the target and the cause. A crash at any point leaves the target readable (at worst
// a hidden ".NAME.saving-XXXXXX" sibling stays behind).

#include <QByteArray>
#include <QString>

namespace platform {

class FileWrapper;

class AtomicPackageWriter {
public:
    explicit AtomicPackageWriter(const QString &targetPath);
    virtual ~AtomicPackageWriter();

    // Throws std::runtime_error.
    void write(const FileWrapper &wrapper);

protected:
    // Writes one regular file of the new version and flushes it to disk.
    virtual void writeRegularFile(const QByteArray &path, const QByteArray &contents);

private:
    QByteArray createTemporary(bool directory) const;
    void writeTree(const QByteArray &path, const FileWrapper &wrapper);
    void writeDirectoryMembers(const QByteArray &path, const FileWrapper &wrapper);
    void swapIntoPlace(const QByteArray &temporary, bool isDirectory);
    void replaceWithoutExchange(const QByteArray &temporary);

    QByteArray target_;
    QByteArray parent_;
};

}  // namespace platform
