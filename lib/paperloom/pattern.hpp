#pragma once
// A regular expression the element tree searches texts with: ICU syntax, compiled with the
// multi-line option only ("^" after every line break, "." no line break, case-sensitive), like
// every pattern of the tree. Texts are UTF-8.
//
// Cutting (split) gives the stretch before the first match, the match, the stretch up to the
// next match, that match, and so on, and last the stretch after the last match when it is not
// empty; a stretch in front of a match is given even when it is empty. A match of no characters
// cuts nothing. Groups play no part: a match is always the whole match.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class RegexPattern;
U_NAMESPACE_END

namespace Paperloom {

class Pattern {
public:
    // Throws std::invalid_argument naming the pattern when ICU refuses it.
    explicit Pattern(std::string_view regex);
    ~Pattern();
    Pattern(Pattern &&) noexcept;
    Pattern &operator=(Pattern &&) noexcept;

    const std::string &source() const { return source_; }
    // A match anywhere in the text.
    bool found_in(std::string_view text) const;
    // The text in stretches and matches, in order (see above).
    std::vector<std::string> split(std::string_view text) const;

private:
    std::string source_;
    std::unique_ptr<icu::RegexPattern> compiled_;
};

}  // namespace Paperloom
