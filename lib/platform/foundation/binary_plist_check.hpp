#pragma once
// Guards run before libplist sees the data. Its parsers and plist_free recurse once per nesting
// level, so hostile nesting would overflow the stack; a keyed archive is flat, so a low limit
// costs nothing. And libplist asserts (aborts) when a dictionary key holds a NUL character.
//
// A binary property list is checked from its trailer and offset table down: every offset and
// reference in range, nesting no deeper than MAX_PLIST_DEPTH, no key with a NUL character or given
// twice, integers within 64 bits, strings without a NUL, a byte outside ASCII in an ASCII string
// or a lone surrogate. A failure throws ArchiveError.
//
// One exception: a string that is an entry of the top-level "$objects" list (how a keyed archive
// stores every text it holds) may hold a lone surrogate. It is a value one reader of the archive
// cannot take, not damage to the archive, so it must not make the whole archive unreadable; but
// libplist would drop the surrogate without a word. Such strings come back from the check, as
// stored, for the archive's reader to hand on.

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <map>

namespace platform::archive {

// Strings of "$objects" with a lone surrogate, by their place in the list, as stored.
using StringsWithLoneSurrogates = std::map<uint64_t, QString>;

StringsWithLoneSurrogates checkBinaryPlist(QByteArrayView data);

}  // namespace platform::archive
