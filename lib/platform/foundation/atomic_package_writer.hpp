#pragma once
// Writes a file wrapper (a single file or a whole package folder) so that the target is, at
// every moment, either the complete old version or the complete new one:
//  1. the new version is written beside the target under a hidden temporary name
//     ".NAME.saving-XXXXXX", every file and folder of it flushed to disk (fsync); the folder and
//     each file and folder in it take the permissions of the old version's member of the same
//     name, and the members of the old folder that the new version does not name are carried
//     into it (hard-linked, or copied where a link cannot be made; folders, links and pipes made
//     anew), so files the program does not know survive a save;
//  2. it takes the target's place in one step: a plain rename where nothing is in the way, an
//     exchange of the two names (renameat2 RENAME_EXCHANGE) where an old version exists, so the
//     old version stays whole until the new one is in place;
//  3. the parent folder is flushed, the old version (now under the temporary name) removed, and
//     so are temporary copies of the same target that an earlier save left when it died.
// Any failure before the swap removes the temporary copy and leaves the target untouched; the
// error (WriteError) names the target and the cause, and says whether the old version stays or
// nothing was written at all. A crash at any point leaves the target readable; the temporary copy
// it leaves behind goes with the next successful save of the same target.
// Writes into one folder take turns: each holds a lock (flock) on the target's parent folder from
// before it looks at the old version until it has cleaned up, so a save never carries over from a
// version that another save is taking apart (its members would be lost without a word). A write
// waits for the one before it a few seconds at most (kTurnWaitMilliseconds), then writes nothing
// and says that another program is saving into the folder. How it waits is the program's to say
// (setTurnWait): a program with windows keeps them answering meanwhile.
// The folder is opened once, and everything the write makes is made in the folder it holds open:
// should another program move the folder away or delete it while the write waits its turn, the
// write notices once it has its turn, writes nothing and says that the folder is gone (or was
// replaced); it never writes into a folder that took the old one's name meanwhile.
// A symbolic link at the target is followed, as the exports follow it (linkTarget in
// file_path.hpp): the package it names is written, whether one is there yet or not, and the link
// stays. A link is where the user keeps the package (in a synced folder, say); replacing it with a
// folder would move the work out of that place without a word.
// While a write runs it also holds a lock on its temporary copy, so a save of the same target by a
// writer that does not take turns never takes it for a leftover. A copy cannot be made and locked
// in one step, and another save's sweep may remove it in between; so once locked, the copy is
// checked to be still the one under its name, and made anew when it is not.
// A writer that does not take turns may still add a member to the old version after the carry
// over; once the new version is in place, such late members are moved into it. One that cannot be
// moved makes the write put the old version back and fail.
// Folders nested deeper than FileWrapper::kMaxDepth are not carried over: such a save fails
// before the swap, and the old version stays. A device or a socket in the old version is linked
// into the new one (the same node: neither can be made anew as it was), or, where no link can be
// made, moved across with the late members.

#include <QByteArray>
#include <QString>

#include <functional>
#include <sys/types.h>

namespace platform {

class FileWrapper;
class WriteError;

class AtomicPackageWriter {
public:
    explicit AtomicPackageWriter(const QString &targetPath);
    virtual ~AtomicPackageWriter();

    // Throws WriteError.
    void write(const FileWrapper &wrapper);

    // How long a write waits for another write into the same folder, in this process or another,
    // before it gives up without writing anything.
    static constexpr int kTurnWaitMilliseconds = 3000;
    // What a write does while it waits its turn: `wait(milliseconds)` between looks at the lock.
    // The thread sleeps unless a wait is installed; a program with windows installs one that keeps
    // them answering. Returns the former one.
    using TurnWait = std::function<void(int milliseconds)>;
    static TurnWait setTurnWait(TurnWait wait);

    // Whether `entry` is a name a write to the target `targetName` gives its temporary copy.
    static bool isTemporaryNameOf(const QByteArray &entry, const QByteArray &targetName);

    // The points of a write, in order, at which a pause point can hold it: the temporary copy
    // made (not yet locked), each file of it created, filled and flushed, the old version's
    // other members carried over, the copy complete and flushed, the copy swapped into place.
    enum class Step { TemporaryCreated, FileCreated, FileFilled, FileFlushed, MembersCarried, ReadyToSwap, Swapped };
    // Called by every write in this process at each step; for tests that stop or race a write at
    // a chosen point. None by default; returns the former hook.
    using StepHook = std::function<void(Step)>;
    static StepHook setStepHook(StepHook hook);

protected:
    // Writes one regular file of the new version with the permissions `mode` and flushes it to disk.
    virtual void writeRegularFile(const QByteArray &path, const QByteArray &contents, mode_t mode);

private:
    struct State;
    void openFolder(State &state) const;
    void checkFolderInPlace(const State &state) const;
    WriteError failure(const State &state, const std::exception &error) const;
    void createTemporary(State &state, bool directory) const;
    bool makeLockedTemporary(State &state, bool directory) const;
    void writeTree(const QByteArray &path, int dirfd, int oldDirfd, const FileWrapper &wrapper);
    void swapIntoPlace(State &state, const FileWrapper &wrapper);
    void replaceWithoutExchange(State &state, const FileWrapper &wrapper);
    void takeLateMembers(State &state, const FileWrapper &wrapper, const QByteArray &formerName,
                         const std::function<void()> &putBack);
    void removeLeftovers(const State &state) const;

    QByteArray target_;
    QByteArray parent_;
    QByteArray name_;
};

}  // namespace platform
