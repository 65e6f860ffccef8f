#pragma once
// A file or a folder held in memory: a regular file with its contents, or a directory with named
// members, each again a file wrapper. Document packages are directory wrappers.
//
// Two ways to read from disk:
//  - readPackage takes of a package folder only the members asked for, each opened once (no
//    check-then-open race), never through a link that leaves the folder, never blocking on a
//    pipe, and each bounded in size. Other entries are not looked at, so a stray link, a link
//    loop or an unreadable extra file cannot keep a good package from opening. A member that is
//    a link out of the package, a pipe, a device or larger than its bound is refused with a
//    message of its own; a missing member is simply absent from the wrapper.
//  - readFromPath takes the whole tree: regular files and folders, links and other kinds of
//    entry left out.
// Writing goes through AtomicPackageWriter, so a failed write never leaves a half-written file or
// package behind, and members of the replaced package that the new version does not name are
// kept. Paths are encoded with encodeFileName (file_path.hpp), so names that are not UTF-8 work.
// Every failure throws ReadError, WriteError or std::runtime_error with a message that names the
// path and the cause.

#include <QByteArray>
#include <QString>
#include <stdexcept>
#include <utility>
#include <vector>

namespace platform {

// A file or package that could not be read. what() is the whole message, naming the path;
// cause() says what is wrong in plain words, for a report that names the file its own way.
class ReadError : public std::runtime_error {
public:
    ReadError(const QString &message, const QString &cause);
    ReadError(const std::string &message, const QString &cause);
    const QString &cause() const { return cause_; }

private:
    QString cause_;
};

// A file or package that could not be written. what() is the whole message, naming the path, the
// cause and what is on disk now; cause() says what went wrong in plain words, and outcome() what
// the target is now, for a report that names the file its own way.
class WriteError : public std::runtime_error {
public:
    enum class Outcome {
        OldVersionKept,  // the version that was there stays, whole
        NothingWritten,  // nothing reached the target's folder (there may be no version there)
    };
    WriteError(const QString &message, const QString &cause, Outcome outcome);
    const QString &cause() const { return cause_; }
    Outcome outcome() const { return outcome_; }

private:
    QString cause_;
    Outcome outcome_;
};

class FileWrapper {
public:
    using Member = std::pair<QString, FileWrapper>;
    using Members = std::vector<Member>;

    // A member readPackage takes, the most bytes it may hold, and what a refusal of a larger one
    // says is wrong (by default that it is larger than so many bytes).
    struct PackageMember {
        QString name;
        qint64 maxSize;
        QString tooLarge = {};
    };

    // How deep folders may nest in a tree that is read whole, or carried over into a new version
    // of a package: deeper ones are refused with a message, never cut off.
    static constexpr int kMaxDepth = 128;

    // An empty regular file.
    FileWrapper();
    static FileWrapper regularFile(const QByteArray &contents, const QString &preferredFilename = {});
    // Member names must be plain file names: not empty, not "." or "..", no "/" and no NUL.
    static FileWrapper directory(Members members, const QString &preferredFilename = {});

    // The whole tree at `path`.
    static FileWrapper readFromPath(const QString &path);
    // The contents of the regular file at `path` (a link to one is followed). Anything else (a
    // folder, a named pipe, a device) is refused at once, never waited on. Throws ReadError.
    static QByteArray readRegularFileContents(const QString &path);
    // The package folder at `path` with only the members named, in the order given; a member
    // that is a folder comes back as an empty directory wrapper, unread. Anything at `path` that
    // is a regular file, not a folder, comes back as an empty regular-file wrapper, unread (the
    // caller refuses it as no package). Throws ReadError.
    static FileWrapper readPackage(const QString &path, const std::vector<PackageMember> &members);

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

    // Writes the wrapper to `path` atomically (AtomicPackageWriter), replacing what is there but
    // keeping the members of a replaced folder that the wrapper does not name. Throws WriteError.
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
