#pragma once
// Guards run before libplist sees the data. Its parsers and plist_free recurse once per nesting
// level, so hostile nesting would overflow the stack; a keyed archive is flat, so a low limit
// costs nothing. And libplist asserts (aborts) when a dictionary key holds a NUL character.
//
// A binary property list is checked from its trailer and offset table down: every offset and
// reference in range, nesting no deeper than MAX_PLIST_DEPTH, no key with a NUL character or given
// twice, integers within 64 bits, strings without a NUL, a byte outside ASCII in an ASCII string
// or a lone surrogate. A failure throws ArchiveError.

#include <QByteArrayView>

namespace platform::archive {

void checkBinaryPlist(QByteArrayView data);

}  // namespace platform::archive
