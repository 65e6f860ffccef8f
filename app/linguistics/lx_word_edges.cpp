#include "lx_word_edges.hpp"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

namespace {

constexpr char32_t APOSTROPHE = 0x0027;
constexpr char32_t RIGHT_SINGLE_QUOTE = 0x2019;  // also the typographic apostrophe

bool is_apostrophe(char32_t c)
{
    return c == APOSTROPHE || c == RIGHT_SINGLE_QUOTE;
}

// The code point that begins at `i`, and the one that ends at `end`.
char32_t point_at(QStringView word, qsizetype i)
{
    UChar32 c;
    U16_GET(word.utf16(), 0, i, word.size(), c);
    return char32_t(c);
}

char32_t point_before(QStringView word, qsizetype end)
{
    qsizetype i = end;
    UChar32 c;
    U16_PREV(word.utf16(), 0, i, c);
    return char32_t(c);
}

qsizetype units_of(char32_t c)
{
    return c > 0xFFFF ? 2 : 1;
}

bool is_letter(QChar c)
{
    return u_isalpha(UChar32(c.unicode()));
}

// A full stop behind the inner dots of an abbreviation belongs to it ("U.S.", "z.B.", "e.g."):
// the part before it holds a dot between two letters.
bool ends_abbreviation(QStringView word, qsizetype start, qsizetype dot)
{
    for (qsizetype i = start + 1; i + 1 < dot; ++i) {
        if (word[i] == u'.' && is_letter(word[i - 1]) && is_letter(word[i + 1]))
            return true;
    }
    return false;
}

}  // namespace

bool LXWordEdges::is_sentence_punctuation(char32_t c)
{
    const UChar32 point = UChar32(c);
    if (is_apostrophe(c))
        return false;
    switch (u_charType(point)) {
    case U_START_PUNCTUATION:
    case U_END_PUNCTUATION:
    case U_INITIAL_PUNCTUATION:
    case U_FINAL_PUNCTUATION:
        return true;
    default:
        break;
    }
    if (u_hasBinaryProperty(point, UCHAR_TERMINAL_PUNCTUATION) || u_hasBinaryProperty(point, UCHAR_QUOTATION_MARK))
        return true;
    if (u_hasBinaryProperty(point, UCHAR_DASH) && !u_hasBinaryProperty(point, UCHAR_HYPHEN))
        return true;
    return c == 0x2026 || c == 0x00A1 || c == 0x00BF;  // "…", "¡", "¿"
}

LXWordEdges::Part LXWordEdges::gap_part(QStringView word)
{
    Part part{0, word.size()};
    // Whether a single quotation mark opened the word: the apostrophe at its end then closes it.
    bool single_quote_opened = false;
    for (bool changed = true; changed && !part.empty();) {
        changed = false;
        while (!part.empty() && is_sentence_punctuation(point_at(word, part.start))) {
            const char32_t c = point_at(word, part.start);
            single_quote_opened = single_quote_opened || c == 0x2018 || c == 0x201A || c == 0x201B;
            part.start += units_of(c);
        }
        while (!part.empty() && is_sentence_punctuation(point_before(word, part.end))) {
            const char32_t c = point_before(word, part.end);
            if (c == u'.' && ends_abbreviation(word, part.start, part.end - 1))
                break;
            part.end -= units_of(c);
        }
        if (part.empty())
            break;
        const bool opens = is_apostrophe(point_at(word, part.start));
        const bool closes = is_apostrophe(point_before(word, part.end));
        if (closes && (single_quote_opened || (opens && part.end - part.start >= 2))) {
            // A pair of single quotes around the word.
            if (opens && !single_quote_opened)
                part.start += 1;
            part.end -= 1;
            single_quote_opened = false;
            changed = true;
        }
    }
    // Nothing but punctuation: no part for a gap.
    bool holds_more = false;
    for (qsizetype i = part.start; i < part.end && !holds_more;) {
        const char32_t c = point_at(word, i);
        holds_more = !u_ispunct(UChar32(c));
        i += units_of(c);
    }
    return holds_more ? part : Part{part.start, part.start};
}
