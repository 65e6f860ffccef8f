#pragma once
// The small text operations of the gap markup, each defined by its ICU pattern. A long exercise
// runs them on thousands of short texts, and every ICU search sets up a matcher of its own, so
// each operation first tests whether the text allows the same result to be computed directly
// (one line, plain white space, printable ASCII) and uses the pattern otherwise. Either way the
// result is the pattern's.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <optional>

class LXGapMarkup {
public:
    // Every match of "\n|\t|\s\s+" (tried in this order at each position) becomes one blank.
    static QString fold_white_space(const QString &text);
    // Removes every match of "\(\d+cr\)", a credits mark without white space.
    static QString remove_credits_marks(const QString &text);
    // The match of "(?<=\()(\d+)\s*(?=cr\))": the digits of the first credits mark and the white
    // space after them.
    static std::optional<QString> credits_digits(const QString &text);
    // Removes every match of "\<.+?\>", an appendix in angle brackets.
    static QString remove_appendix(const QString &text);
    // Removes what "[[:punct:]]" matches: the punctuation categories; symbols such as "<" stay.
    static QString remove_punctuation(const QString &text);
    // The code points of remove_punctuation(remove_appendix(text)) (punctuation kept unless
    // `without_punctuation`), counted without making either text.
    static qsizetype count_without_appendix(QStringView text, bool without_punctuation);
    // Removes every match of "^\s+": white space at the start of each line.
    static QString remove_line_start_space(const QString &text);
    // The pieces between single matches of "\s" (leading and inner empty pieces kept, trailing
    // ones dropped, none for the empty text).
    static QStringList split_at_white_space(const QString &text);
    // Calls `piece` with each of split_at_white_space(text) in turn; a text whose white space is
    // plain blanks is not copied.
    static void for_each_piece_at_white_space(const QString &text, const std::function<void(QStringView)> &piece);
    // True when the text is not empty and surely holds no white space, so that
    // split_at_white_space gives the text itself.
    static bool is_one_word(const QString &text);

    // Whether the text may hold a credits mark: whether it holds the "cr)" that ends one.
    static bool may_hold_credits_mark(const QString &text);

    // The pieces of platform::text::split(text, separator), each stripped; a text without the
    // separator is not copied. The separator is not a blank (which splits by a rule of its own).
    static QStringList stripped_pieces(const QString &text, QChar separator);
    // The first of stripped_pieces, or "" when there is none.
    static QString first_stripped_piece(const QString &text, QChar separator);

    // Group 3 of the first match of "(.*)(\[(.*?)\])(.*)": inside the last "[" of a line that
    // has a "]" after it, up to the first such "]".
    static std::optional<QString> last_bracket_content(const QString &text);
    // The text without its markup: every bracket hint (a "[" up to the first "]" after it on its
    // line) and every credits mark ("(2cr)", also "(2 cr)") removed wherever it stands, the blanks
    // left on both sides of a removed piece folded to one, and the result stripped.
    static QString without_brackets_and_credits(const QString &text);

    // platform::text::strip and lowerAscii, giving back the text itself when nothing changes.
    static QString stripped(const QString &text);
    static QString lower_ascii(const QString &text);

    // Whether `c` may be white space to ICU's "\s": a superset of [\t\n\f\r\p{Z}] and of
    // \p{White_Space} (vertical tab and NEL included); surrogates count as "may be".
    // The ASCII test is inline, as every scan of a text asks it for every character.
    static bool may_be_space(QChar c)
    {
        const char16_t u = c.unicode();
        if (u < 0x80)
            return (u >= 0x09 && u <= 0x0D) || u == 0x20;
        return may_be_non_ascii_space(c);
    }
    // Whether `c` is a character at which ICU ends a line, and whether the text holds one.
    static bool is_line_terminator(QChar c)
    {
        const char16_t u = c.unicode();
        return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
    }
    static bool has_line_terminator(QStringView text);

private:
    static bool may_be_non_ascii_space(QChar c);
    static qsizetype count_without_appendix_the_long_way(QStringView text, bool without_punctuation);
};
