#include "lx_gap_markup.hpp"

#include "platform/text/icu_text.hpp"

#include <unicode/uchar.h>

#include <algorithm>

using platform::text::Regex;

namespace {

bool is_blank_feed_or_tab(QChar c)
{
    return c == u' ' || c == u'\n' || c == u'\t';
}

// True when the text's white space is single plain blanks only.
bool has_only_single_blanks(const QString &text)
{
    bool after_blank = false;
    for (const QChar c : text) {
        const bool blank = c == u' ';
        if ((blank && after_blank) || (!blank && LXGapMarkup::may_be_space(c)))
            return false;
        after_blank = blank;
    }
    return true;
}

// True when every character of the text that may be white space passes `allowed`.
template <typename Allowed>
bool white_space_is_only(const QString &text, Allowed allowed)
{
    for (const QChar c : text) {
        if (!allowed(c) && LXGapMarkup::may_be_space(c))
            return false;
    }
    return true;
}

bool has_only_plain_blanks(const QString &text)
{
    return white_space_is_only(text, [](QChar c) { return c == u' '; });
}

std::optional<QString> group_of_first_match(const Regex &pattern, const QString &text, int group)
{
    const auto match = pattern.findFirst(text);
    return match ? std::optional<QString>(match->group(group)) : std::nullopt;
}

// True when every character is printable ASCII. There "\d" is [0-9] and "\s" the blank alone,
// whichever of ICU's definitions of white space applies.
bool is_printable_ascii(const QString &text)
{
    for (const QChar c : text) {
        if (c < u' ' || c > u'~')
            return false;
    }
    return true;
}

qsizetype skip_ascii_digits(QStringView text, qsizetype at)
{
    while (at < text.size() && text[at] >= u'0' && text[at] <= u'9')
        ++at;
    return at;
}

qsizetype skip_blanks(QStringView text, qsizetype at)
{
    while (at < text.size() && text[at] == u' ')
        ++at;
    return at;
}

// On printable ASCII text: where the digits of a credits mark that opens at `open` end, when at
// least one digit follows the "(" and the white space after the digits (only blanks, if
// `with_blanks`) is followed by "cr)"; -1 otherwise.
qsizetype ascii_credits_digits_end(QStringView text, qsizetype open, bool with_blanks)
{
    const qsizetype digits_end = skip_ascii_digits(text, open + 1);
    if (digits_end == open + 1)
        return -1;
    const qsizetype end = with_blanks ? skip_blanks(text, digits_end) : digits_end;
    return text.sliced(end).startsWith(u"cr)") ? end : -1;
}

// [[:punct:]] is the general category P, which is what u_ispunct tests. ASCII letters and
// digits, most of any text, are never punctuation and need no lookup.
bool is_punctuation(char32_t point)
{
    const bool ascii_alphanumeric =
        (point >= u'a' && point <= u'z') || (point >= u'A' && point <= u'Z') || (point >= u'0' && point <= u'9');
    return !ascii_alphanumeric && u_ispunct(UChar32(point));
}

}  // namespace

bool LXGapMarkup::may_be_non_ascii_space(QChar c)
{
    const char16_t u = c.unicode();
    if (c.isSurrogate())
        return true;
    const int8_t type = u_charType(u);
    return u_isUWhiteSpace(u) || type == U_SPACE_SEPARATOR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR;
}

bool LXGapMarkup::has_line_terminator(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return is_line_terminator(c); });
}

QString LXGapMarkup::fold_white_space(const QString &text)
{
    if (has_only_single_blanks(text))
        return text;
    if (!white_space_is_only(text, is_blank_feed_or_tab)) {
        static const Regex white_space(QStringLiteral("\\n|\\t|\\s\\s+"));
        return white_space.replaceAllLiteral(text, QStringLiteral(" "));
    }
    // A feed or a tab stands alone; a blank takes all the white space after it.
    QString folded;
    folded.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u' ' && i + 1 < text.size() && is_blank_feed_or_tab(text[i + 1])) {
            while (i + 1 < text.size() && is_blank_feed_or_tab(text[i + 1]))
                ++i;
            folded += u' ';
        } else {
            folded += is_blank_feed_or_tab(c) ? QChar(u' ') : c;
        }
    }
    return folded;
}

// Looking for the ")" first is much faster than looking for "cr)" on the short texts of gaps.
bool LXGapMarkup::may_hold_credits_mark(const QString &text)
{
    return text.contains(u')') && text.contains(QStringLiteral("cr)"));
}

QString LXGapMarkup::remove_credits_marks(const QString &text)
{
    if (!may_hold_credits_mark(text))
        return text;
    if (!is_printable_ascii(text)) {
        static const Regex credits_mark(QStringLiteral("\\(\\d+cr\\)"));
        return credits_mark.replaceAllLiteral(text, QString());
    }
    QString kept;
    qsizetype copied = 0;
    qsizetype at = 0;
    for (qsizetype open = text.indexOf(u'('); open >= 0; open = text.indexOf(u'(', at)) {
        const qsizetype digits_end = ascii_credits_digits_end(text, open, false);
        if (digits_end < 0) {
            at = open + 1;
            continue;
        }
        kept += QStringView(text).sliced(copied, open - copied);
        copied = at = digits_end + 3;
    }
    if (copied == 0)
        return text;
    kept += QStringView(text).sliced(copied);
    return kept;
}

std::optional<QString> LXGapMarkup::credits_digits(const QString &text)
{
    if (!may_hold_credits_mark(text))
        return std::nullopt;
    if (!is_printable_ascii(text)) {
        static const Regex credits_digits(QStringLiteral("(?<=\\()(\\d+)\\s*(?=cr\\))"));
        return group_of_first_match(credits_digits, text, 0);
    }
    for (qsizetype open = text.indexOf(u'('); open >= 0; open = text.indexOf(u'(', open + 1)) {
        const qsizetype end = ascii_credits_digits_end(text, open, true);
        if (end >= 0)
            return text.sliced(open + 1, end - open - 1);
    }
    return std::nullopt;
}

QString LXGapMarkup::remove_appendix(const QString &text)
{
    if (!text.contains(u'<'))
        return text;
    if (has_line_terminator(text)) {
        static const Regex appendix(QStringLiteral("\\<.+?\\>"));
        return appendix.replaceAllLiteral(text, QString());
    }
    // Each "<" goes up to the first ">" after at least one character; without one, no later "<"
    // has one either.
    QString kept;
    qsizetype copied = 0;
    for (qsizetype open = text.indexOf(u'<'); open >= 0; open = text.indexOf(u'<', copied)) {
        const qsizetype close = text.indexOf(u'>', open + 2);
        if (close < 0)
            break;
        kept += QStringView(text).sliced(copied, open - copied);
        copied = close + 1;
    }
    if (copied == 0)
        return text;
    kept += QStringView(text).sliced(copied);
    return kept;
}

QString LXGapMarkup::remove_punctuation(const QString &text)
{
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size && !text[i].isSurrogate() && !is_punctuation(text[i].unicode()))
        ++i;
    if (i == size)
        return text;
    QString kept;
    kept.reserve(size);
    kept += QStringView(text).first(i);
    while (i < size) {
        char32_t point = text[i].unicode();
        qsizetype length = 1;
        if (text[i].isHighSurrogate() && i + 1 < size && text[i + 1].isLowSurrogate()) {
            point = QChar::surrogateToUcs4(text[i], text[i + 1]);
            length = 2;
        }
        if (!is_punctuation(point))
            kept += QStringView(text).sliced(i, length);
        i += length;
    }
    return kept;
}

// Surrogates and line terminators, rare in a gap, take the long way: removing an appendix may
// join the halves of a pair, and the appendix of a text with a terminator is found otherwise.
// Each "<" goes up to the first ">" after at least one character, as in remove_appendix; once a
// "<" finds none, no later one can.
qsizetype LXGapMarkup::count_without_appendix(QStringView text, bool without_punctuation)
{
    qsizetype count = 0;
    qsizetype appendix_end = -1;
    bool appendix_possible = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isSurrogate() || is_line_terminator(c))
            return count_without_appendix_the_long_way(text, without_punctuation);
        if (i <= appendix_end)
            continue;
        if (c == u'<' && appendix_possible) {
            appendix_end = text.indexOf(u'>', i + 2);
            appendix_possible = appendix_end >= 0;
            if (appendix_possible)
                continue;
        }
        if (!without_punctuation || !is_punctuation(c.unicode()))
            ++count;
    }
    return count;
}

qsizetype LXGapMarkup::count_without_appendix_the_long_way(QStringView text, bool without_punctuation)
{
    const QString kept = remove_appendix(text.toString());
    return platform::text::codePointCount(without_punctuation ? remove_punctuation(kept) : kept);
}

QString LXGapMarkup::remove_line_start_space(const QString &text)
{
    if (!has_only_plain_blanks(text)) {
        static const Regex line_start_space(QStringLiteral("^\\s+"));
        return line_start_space.replaceAllLiteral(text, QString());
    }
    qsizetype blanks = 0;
    while (blanks < text.size() && text[blanks] == u' ')
        ++blanks;
    return text.sliced(blanks);
}

QStringList LXGapMarkup::split_at_white_space(const QString &text)
{
    if (is_one_word(text))
        return {text};
    if (!has_only_plain_blanks(text)) {
        static const Regex white_space(QStringLiteral("\\s"));
        return white_space.split(text);
    }
    QStringList pieces = text.split(u' ');
    while (!pieces.isEmpty() && pieces.last().isEmpty())
        pieces.removeLast();
    return pieces;
}

QStringList LXGapMarkup::stripped_pieces(const QString &text, QChar separator)
{
    Q_ASSERT(separator != u' ');
    if (text.contains(separator)) {
        QStringList pieces = platform::text::split(text, QString(separator));
        for (QString &piece : pieces)
            piece = stripped(piece);
        return pieces;
    }
    if (text.isEmpty())
        return {};
    return {stripped(text)};
}

// Only trailing empty pieces are dropped, so an empty first piece stands for itself, and without
// a separator the first piece is the whole text.
QString LXGapMarkup::first_stripped_piece(const QString &text, QChar separator)
{
    Q_ASSERT(separator != u' ');
    return stripped(text.left(text.indexOf(separator)));
}

void LXGapMarkup::for_each_piece_at_white_space(const QString &text, const std::function<void(QStringView)> &piece)
{
    if (is_one_word(text) || !has_only_plain_blanks(text)) {
        for (const QString &word : split_at_white_space(text))
            piece(word);
        return;
    }
    // Trailing empty pieces are dropped: the pieces end with the last character that is no blank.
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ')
        --end;
    if (end == 0)
        return;
    for (const QStringView word : QStringView(text).first(end).tokenize(u' '))
        piece(word);
}

bool LXGapMarkup::is_one_word(const QString &text)
{
    return !text.isEmpty() && white_space_is_only(text, [](QChar) { return false; });
}

std::optional<QString> LXGapMarkup::last_bracket_content(const QString &text)
{
    if (!text.contains(u'['))
        return std::nullopt;
    if (has_line_terminator(text)) {
        static const Regex brackets(QStringLiteral("(.*)(\\[(.*?)\\])(.*)"));
        return group_of_first_match(brackets, text, 3);
    }
    const qsizetype last_close = text.lastIndexOf(u']');
    const qsizetype open = last_close > 0 ? text.lastIndexOf(u'[', last_close - 1) : -1;
    if (open < 0)
        return std::nullopt;
    const qsizetype close = text.indexOf(u']', open + 1);
    return text.sliced(open + 1, close - open - 1);
}

// A blank on each side of a removed piece leaves one: "went [go] (2cr) now" reads "went now".
// Other runs of white space stay as they are, so the words of the answer stay as the fill
// counts them.
namespace {

// The code point at `i` of `text` and the UTF-16 units it takes.
std::pair<char32_t, qsizetype> code_point_at(QStringView text, qsizetype i)
{
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return {QChar::surrogateToUcs4(text[i], text[i + 1]), 2};
    return {text[i].unicode(), 1};
}

// Past the code points from `i` on that `accepts`.
template <typename Accepts>
qsizetype skip_code_points(QStringView text, qsizetype i, Accepts accepts)
{
    while (i < text.size()) {
        const auto [c, units] = code_point_at(text, i);
        if (!accepts(c))
            break;
        i += units;
    }
    return i;
}

// The end of the piece of markup that starts at `i` of a text without line terminators: a "["
// up to the first "]" after it, or a credits mark "(" digits, white space, "cr)" (as
// "\[.*?\]|\(\d+\s*cr\)" reads it: Unicode digits and white space); -1 when none starts there.
qsizetype markup_piece_end(QStringView text, qsizetype i)
{
    if (text[i] == u'[') {
        const qsizetype close = text.indexOf(u']', i + 1);
        return close < 0 ? -1 : close + 1;
    }
    if (text[i] != u'(')
        return -1;
    const qsizetype digits_end = skip_code_points(text, i + 1, [](char32_t c) { return u_isdigit(UChar32(c)); });
    if (digits_end == i + 1)
        return -1;
    const qsizetype space_end =
        skip_code_points(text, digits_end, [](char32_t c) { return u_isUWhiteSpace(UChar32(c)); });
    return text.sliced(space_end).startsWith(u"cr)") ? space_end + 3 : -1;
}

// The pieces of markup in `text`, left to right, as [start, end) pairs.
QList<std::pair<qsizetype, qsizetype>> markup_pieces(const QString &text)
{
    QList<std::pair<qsizetype, qsizetype>> pieces;
    if (LXGapMarkup::has_line_terminator(text)) {
        static const Regex markup(QStringLiteral("\\[.*?\\]|\\(\\d+\\s*cr\\)"));
        for (const platform::text::RegexMatch &piece : markup.findAll(text))
            pieces.append({piece.start, piece.end});
        return pieces;
    }
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype end = markup_piece_end(text, i);
        if (end < 0) {
            ++i;
            continue;
        }
        pieces.append({i, end});
        i = end;
    }
    return pieces;
}

}  // namespace

QString LXGapMarkup::without_brackets_and_credits(const QString &text)
{
    if (!text.contains(u'[') && !text.contains(u')'))
        return stripped(text);
    QString result;
    result.reserve(text.size());
    qsizetype copied = 0;
    for (const auto &[start, end] : markup_pieces(text)) {
        result += QStringView(text).sliced(copied, start - copied);
        copied = end;
        if (copied < text.size() && text[copied] == u' ' && (result.isEmpty() || result.back() == u' '))
            ++copied;
    }
    result += QStringView(text).sliced(copied);
    return stripped(result);
}

QString LXGapMarkup::stripped(const QString &text)
{
    const auto strippable = [](QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r') || c == u'\0'; };
    if (text.isEmpty() || (!strippable(text.front()) && !strippable(text.back())))
        return text;
    return platform::text::strip(text);
}

QString LXGapMarkup::lower_ascii(const QString &text)
{
    for (const QChar c : text) {
        if (c >= u'A' && c <= u'Z')
            return platform::text::lowerAscii(text);
    }
    return text;
}
