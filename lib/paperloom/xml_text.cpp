#include "paperloom/xml_text.hpp"

#include <unicode/utf8.h>

namespace Paperloom {

namespace {

bool allowed(UChar32 c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

void append_escaped(std::string &out, char c)
{
    switch (c) {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    default: out += c;
    }
}

template <bool Escape>
std::string clean(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size() + utf8.size() / 16);
    const auto *bytes = reinterpret_cast<const uint8_t *>(utf8.data());
    const auto length = int32_t(utf8.size());
    int32_t i = 0;
    while (i < length) {
        if (bytes[i] < 0x80) {  // ASCII: the common road
            const char c = char(bytes[i++]);
            if (!allowed(UChar32(c)))
                continue;
            if constexpr (Escape)
                append_escaped(out, c);
            else
                out += c;
            continue;
        }
        const int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);  // c < 0 for an ill-formed sequence (surrogates included)
        if (c >= 0 && allowed(c))
            out.append(utf8.data() + start, std::size_t(i - start));
    }
    return out;
}

}  // namespace

std::string drop_forbidden_characters(std::string_view utf8)
{
    return clean<false>(utf8);
}

std::string escape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        append_escaped(out, c);
    return out;
}

std::string character_data(std::string_view utf8)
{
    return clean<true>(utf8);
}

}  // namespace Paperloom
