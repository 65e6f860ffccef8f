#pragma once
// Text as XML character data. XML 1.0 allows tab, line feed, carriage return and the code points
// U+0020–U+D7FF, U+E000–U+FFFD and U+10000–U+10FFFF; a reader refuses a document with anything
// else, so the rest (other C0 controls, U+FFFE, U+FFFF, surrogates) and ill-formed UTF-8 are
// dropped before escaping. Escaping replaces "&", "<" and ">" only.

#include <string>
#include <string_view>

namespace Paperloom {

// The UTF-8 text without the code points XML 1.0 forbids and without ill-formed sequences.
std::string drop_forbidden_characters(std::string_view utf8);
// "&", "<", ">" as entity references; nothing else changes.
std::string escape(std::string_view text);
// drop_forbidden_characters, then escape, in one pass.
std::string character_data(std::string_view utf8);

}  // namespace Paperloom
