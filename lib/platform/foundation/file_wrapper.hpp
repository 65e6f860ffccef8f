#pragma once
// A file or a folder held in memory: a regular file with its contents, or a directory with named
// members, each again a file wrapper. Document packages are directory wrappers.
//
// Reading from disk takes the whole tree (regular files and folders; other kinds of entry, such
// as pipes or sockets, are left out, so reading never blocks on one). Writing goes through
// AtomicPackageWriter, so a failed write never leaves a half-written file or package behind.
// Every failure throws std::runtime_error with a message that names the path and the cause.

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

namespace platform {

class FileWrapper {
public:
    using Member = std::pair<QString, FileWrapper>;
    using Members = std::vector<Member>;

    // An empty regular file.
    FileWrapper();
    static FileWrapper regularFile(const QByteArray &contents, const QString &preferredFilename = {});
    // Member names must be plain file names: not empty, not "." or "..", no "/" and no NUL.
    static FileWrapper directory(Members members, const QString &preferredFilename = {});

    static FileWrapper readFromPath(const QString &path);

    bool isDirectory() const { return directory_; }
    bool isRegularFile() const { return !directory_; }

    const QByteArray &regularFileContents() const { return contents_; }
    const Members &fileWrappers() const { return members_; }
    // The member with exactly this name, or null.
    const FileWrapper *member(const QString &name) const;

    QString preferredFilename() const { return preferredFilename_; }
    void setPreferredFilename(const QString &name) { preferredFilename_ = name; }
    // The name the wrapper was read from disk under; empty for one built in memory.
    QString filename() const { return filename_; }

    // Writes the wrapper to `path` atomically (AtomicPackageWriter), replacing what is there.
    void writeToPath(const QString &path) const;

    static bool isValidMemberName(const QString &name);

private:
    static FileWrapper readDirectory(const QByteArray &path, const QString &name, int depth);
    static FileWrapper readRegularFile(const QByteArray &path, const QString &name);

    bool directory_ = false;
    QByteArray contents_;
    Members members_;
    QString preferredFilename_;
    QString filename_;
};

}  // namespace platform
