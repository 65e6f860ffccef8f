#pragma once
// How reading or writing a keyed archive fails: one ArchiveError whose message starts with
// "keyed archive: ", and text from the archive quoted so that it cannot break the message.

#include <QString>

namespace platform::archive {

// Throws ArchiveError("keyed archive: " + message).
[[noreturn]] void fail(const QString &message);

// Text from the archive or the tree, quoted for a one-line message: control characters (a NUL
// would end the message early) become escapes, and long text is cut.
QString quoted(const QString &text);

}  // namespace platform::archive
