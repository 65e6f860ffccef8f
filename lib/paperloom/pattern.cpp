/*
 * Searches UTF-8 texts with an ICU regular expression compiled once per Pattern. Both found_in and
 * split go through each_match, which opens the text as a UText, makes a fresh matcher and hands
 * byte offsets to a callback. The callback's answer steers the walk: found_in stops at the first
 * match, split goes on to the last.
 */
#include "paperloom/pattern.hpp"

#include <unicode/regex.h>
#include <unicode/utext.h>

#include <stdexcept>

namespace Paperloom {

namespace {

// With a null first argument utext_openUTF8 allocates the UText, and utext_close is what frees it.
struct UTextClose {
    void operator()(UText *text) const { utext_close(text); }
};

// Runs `found(start, end)` for every match in the text, in byte offsets, until it returns false.
template <typename Found>
void each_match(const icu::RegexPattern &pattern, std::string_view text, Found found)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UText, UTextClose> utext(
        utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status));
    std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(status));
    // ICU calls do nothing once the status holds a failure, so one check covers both calls above;
    // it has to come before the matcher is used.
    if (U_FAILURE(status))
        throw std::runtime_error("Paperloom: cannot search a text");
    matcher->reset(utext.get());
    while (matcher->find(status) && U_SUCCESS(status)) {
        // On a UTF-8 UText the offsets count bytes, which is what substr needs: in "aéb" the "b"
        // starts at 3, not 2.
        const auto start = static_cast<std::size_t>(matcher->start64(status));
        const auto end = static_cast<std::size_t>(matcher->end64(status));
        if (!found(start, end))
            return;
    }
}

}  // namespace

Pattern::Pattern(std::string_view regex) : source_(regex)
{
    UErrorCode status = U_ZERO_ERROR;
    UParseError parse{};
    compiled_.reset(icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(source_), UREGEX_MULTILINE, parse, status));
    if (U_FAILURE(status))
        throw std::invalid_argument("Paperloom: the pattern \"" + source_ + "\" does not compile");
}

// Defined here, where icu::RegexPattern is a complete type that unique_ptr can delete; the header
// only declares it. A moved-from Pattern holds no compiled pattern and must not be searched with.
Pattern::~Pattern() = default;
Pattern::Pattern(Pattern &&) noexcept = default;
Pattern &Pattern::operator=(Pattern &&) noexcept = default;

bool Pattern::found_in(std::string_view text) const
{
    bool found = false;
    each_match(*compiled_, text, [&found](std::size_t, std::size_t) {
        found = true;
        return false;
    });
    return found;
}

std::vector<std::string> Pattern::split(std::string_view text) const
{
    std::vector<std::string> pieces;
    std::size_t at = 0;
    each_match(*compiled_, text, [&](std::size_t start, std::size_t end) {
        // at is the end of the last match that was cut. An empty match leaves it alone, so its
        // surroundings stay in one stretch: "x*" on "axb" gives "a", "x", "b".
        if (end > start) {
            pieces.emplace_back(text.substr(at, start - at));
            pieces.emplace_back(text.substr(start, end - start));
            at = end;
        }
        return true;
    });
    if (at < text.size())
        pieces.emplace_back(text.substr(at));
    return pieces;
}

}  // namespace Paperloom
