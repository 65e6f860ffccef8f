#include "platform/foundation/plist_path.hpp"

namespace platform::archive {

[[noreturn]] void failDuplicateKey(const PathStep &dictionary, const QString &key)
{
    // Readers differ in which of the two they keep (libplist keeps the last one of an XML list).
    fail(QStringLiteral("%1 has the key %2 twice").arg(dictionary.dictionaryName(), quoted(key)));
}

}  // namespace platform::archive
