#include "lx_nth_word_scanner.hpp"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

namespace {

// ICU's "\s" is \p{White_Space}. Every scan asks this for every code point, so ASCII, nearly all
// of a typical text, is answered without a property lookup.
inline bool white_space(UChar32 c)
{
    if (c < 0x80)
        return c == 0x20 || (c >= 0x09 && c <= 0x0D);
    return u_isUWhiteSpace(c);
}

// The offset of the first code point at or after `i` for which white_space(c) == White, or
// `length`. Code points are read as ICU reads them: a surrogate pair is one, a lone surrogate is
// one by itself. ASCII, which never starts a pair, is tested without decoding.
template <bool White>
inline qsizetype skip_while(const char16_t *units, qsizetype i, qsizetype length)
{
    while (i < length) {
        const char16_t unit = units[i];
        if (unit < 0x80) {
            if (white_space(unit) != White)
                return i;
            ++i;
            continue;
        }
        qsizetype next = i;
        UChar32 c;
        U16_NEXT(units, next, length, c);
        if (white_space(c) != White)
            return i;
        i = next;
    }
    return length;
}

}  // namespace

QList<LXNthWordScanner::Word> LXNthWordScanner::chosen_words(QStringView text, qsizetype words_before)
{
    if (words_before < 0)
        return {};
    return choose(words(text), words_before);
}

std::vector<LXNthWordScanner::RunWord> LXNthWordScanner::words(QStringView text)
{
    std::vector<RunWord> found;
    found.reserve(std::size_t(text.size() / 6));
    const char16_t *units = text.utf16();
    const qsizetype length = text.size();
    qsizetype previous_end = -1;  // end of the word before, -1 before the first word
    qsizetype at = 0;
    while (true) {
        const qsizetype start = skip_while<true>(units, at, length);
        if (start == length)
            break;
        const qsizetype end = skip_while<false>(units, start, length);
        const bool same_run = previous_end >= 0 && start == previous_end + 1 && units[previous_end] == u' ';
        found.push_back({{start, end}, same_run});
        previous_end = end;
        at = end;
    }
    return found;
}

QList<LXNthWordScanner::Word> LXNthWordScanner::choose(const std::vector<RunWord> &words, qsizetype words_before)
{
    QList<Word> chosen;
    if (words_before < 0)
        return chosen;
    chosen.reserve(qsizetype(words.size()) / (words_before + 1) + 1);
    qsizetype counted = 0;  // words of the current run since it began or since the last chosen word
    for (const RunWord &word : words) {
        if (!word.continues_run)
            counted = 0;
        if (counted == words_before) {
            chosen.append(word.word);
            counted = 0;
        } else {
            ++counted;
        }
    }
    return chosen;
}

bool LXNthWordScanner::is_white_space(char32_t c)
{
    return white_space(UChar32(c));
}
