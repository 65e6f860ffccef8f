/*
 * Filters UTF-8 text for XML and escapes its markup characters. Two of the public functions are
 * instances of one template, which copies runs of ordinary ASCII in bulk and examines singly only
 * the characters between the runs. The third, escape, goes byte by byte and checks nothing, so
 * forbidden characters pass through it.
 */
#include "paperloom/xml_text.hpp"

#include <unicode/utf8.h>

namespace Paperloom {

namespace {

bool allowed(UChar32 c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

void append_escaped(std::string &out, char c)
{
    switch (c) {
    case '&':
        out += "&amp;";
        break;
    case '<':
        out += "&lt;";
        break;
    case '>':
        out += "&gt;";
        break;
    default:
        out += c;
    }
}

// Bytes copied as they stand: printable ASCII and the three allowed controls; with escaping,
// not "&", "<" or ">".
struct PlainBytes {
    bool table[2][256] = {};
    constexpr PlainBytes()
    {
        // Row 0 serves filtering alone and row 1 filtering with escaping; 0x7F is plain in both,
        // since XML 1.0 allows it.
        for (int escape = 0; escape < 2; ++escape) {
            for (int c = 0x20; c < 0x80; ++c)
                table[escape][c] = true;
            for (const unsigned char c : {'\t', '\n', '\r'})
                table[escape][c] = true;
        }
        for (const unsigned char c : {'&', '<', '>'})
            table[1][c] = false;
    }
};
constexpr PlainBytes PLAIN;

template <bool Escape>
std::string clean(std::string_view utf8)
{
    const bool *plain = PLAIN.table[Escape ? 1 : 0];
    std::string out;
    out.reserve(utf8.size() + utf8.size() / 16);
    const auto *bytes = reinterpret_cast<const uint8_t *>(utf8.data());
    const auto length = int32_t(utf8.size());
    int32_t i = 0;
    while (i < length) {
        int32_t run = i;
        while (run < length && plain[bytes[run]])
            ++run;
        out.append(utf8.data() + i, std::size_t(run - i));
        i = run;
        if (i == length)
            break;
        if (bytes[i] < 0x80) {  // a forbidden control, or a character to escape
            const char c = char(bytes[i++]);
            // Without escaping, "&", "<" and ">" count as plain, so only forbidden controls get
            // here and nothing is appended.
            if (allowed(UChar32(c)))
                append_escaped(out, c);
            continue;
        }
        const int32_t start = i;
        UChar32 c = 0;
        // U8_NEXT moves i forward even over an ill-formed sequence, so the loop cannot stall. The
        // bytes EF BF BE decode to U+FFFE, which allowed refuses, and all three are dropped.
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
