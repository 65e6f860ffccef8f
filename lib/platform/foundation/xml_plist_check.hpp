#pragma once
// Guards run before libplist sees the data. Its parsers and plist_free recurse once per nesting
// level, so hostile nesting would overflow the stack; a keyed archive is flat, so a low limit
// costs nothing. And libplist asserts (aborts) when a dictionary key holds a NUL character.
//
// An XML property list must be well-formed XML of elements and text only; constructs the
// platform never writes (comments, CDATA, processing instructions, entity declarations) are
// refused so that libplist's own parser cannot read a structure other than the one checked here.
// libplist also reads broken values as other values without a word (an integer "drei" as 0, one
// beyond 64 bits as the largest, "010" as octal, text inside <true/> as nothing, of a key given
// twice the last, a document without <plist> as if it had one), so every value is checked here.
// A failure throws ArchiveError.

#include <QByteArray>

namespace platform::archive {

void checkXmlPlist(const QByteArray &data);

}  // namespace platform::archive
