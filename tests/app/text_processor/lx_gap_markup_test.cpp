// Every markup operation gives what its pattern gives, on short texts built at random from the
// characters that matter to the patterns, and on every character.

#include "text_processor/lx_gap_markup.hpp"
#include "text_processor/lx_gap_parts.hpp"

#include "platform/text/icu_text.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>

using platform::text::Regex;

namespace {

// No match gives nullopt, while a group that matched nothing gives an empty string, so "[]" and a
// text without brackets stay distinct.
std::optional<QString> group_of(const Regex &pattern, const QString &text, int group)
{
    const auto match = pattern.findFirst(text);
    return match ? std::optional<QString>(match->group(group)) : std::nullopt;
}

// The seeds are fixed, one for each value of the flag, so a failing text turns up again on the
// next run.
QStringList random_texts(bool with_line_ends)
{
    // The blank is listed twice to make runs of white space likelier, and "cr)" is one piece so
    // that whole credits marks come up often enough to be tested.
    QStringList pieces = {"a", "B", "ä", " ", " ",   "\t", "[", "]", "<", ">",      "(", ")",     "/",
                          "2", "٣", "c", "r", "cr)", ".",  "!", "$", "+", "\u00A0", "😀", "\u2003"};
    if (with_line_ends)
        pieces += {"\n", "\n", "\r", "\v", "\f", "\u0085", "\u2028"};
    std::mt19937 random(with_line_ends ? 2 : 1);
    QStringList texts;
    for (int i = 0; i < 4000; ++i) {
        QString text;
        // Lengths run from 0 to 11 pieces, so the empty text can occur too.
        const int length = int(random() % 12);
        for (int j = 0; j < length; ++j)
            text += pieces[qsizetype(random() % pieces.size())];
        texts << text;
    }
    return texts;
}

}  // namespace

TEST(LXGapMarkup, EveryOperationGivesWhatItsPatternGives)
{
    using Text = std::function<QString(const QString &)>;
    using Group = std::function<std::optional<QString>(const QString &)>;
    // Alternatives are tried in order, so fold turns "\n\n" into two blanks but " \n" into one,
    // and leaves a single no-break space alone. The greedy start of last_bracket finds "d" in "a
    // [b] c [d] e", where the lazy start of first_bracket finds "b". A dot stops at a line end,
    // which is why the texts with line ends get a round of their own.
    const Regex fold("\\n|\\t|\\s\\s+"), credits("\\(\\d+cr\\)"), appendix("\\<.+?\\>"), punctuation("[[:punct:]]"),
        line_start("^\\s+"), space("\\s"), last_bracket("(.*)(\\[(.*?)\\])(.*)"), first_bracket(".*?\\[(.*?)\\](.*)");
    const QList<std::tuple<const char *, Text, Text>> rewrites = {
        {"fold", LXGapMarkup::fold_white_space, [&](const QString &t) { return fold.replaceAllLiteral(t, " "); }},
        {"credits", LXGapMarkup::remove_credits_marks,
         [&](const QString &t) { return credits.replaceAllLiteral(t, ""); }},
        {"appendix", LXGapMarkup::remove_appendix, [&](const QString &t) { return appendix.replaceAllLiteral(t, ""); }},
        {"punctuation", LXGapMarkup::remove_punctuation,
         [&](const QString &t) { return punctuation.replaceAllLiteral(t, ""); }},
        {"line start", LXGapMarkup::remove_line_start_space,
         [&](const QString &t) { return line_start.replaceAllLiteral(t, ""); }},
    };
    const QList<std::tuple<const char *, Group, Group>> groups = {
        {"last bracket", LXGapMarkup::last_bracket_content,
         [&](const QString &t) { return group_of(last_bracket, t, 3); }},
        // The bracket as the generator reads it: in the text with its white space folded.
        {"first bracket",
         [](const QString &t) -> std::optional<QString> {
             // The direct code finds the bracket in the raw text and folds its content afterwards,
             // while the pattern reads text already folded; both must give the same content. In "a
             // [b] c" the bracket opens at 2 and closes at 4, so one character from 3 on is taken.
             const auto bracket = LXGapParts::first_bracket(t);
             return bracket ? std::optional(LXGapMarkup::fold_white_space(
                                  t.sliced(bracket->open + 1, bracket->close - bracket->open - 1)))
                            : std::nullopt;
         },
         [&](const QString &t) { return group_of(first_bracket, LXGapMarkup::fold_white_space(t), 1); }},
    };
    for (const bool line_ends : {false, true}) {
        for (const QString &text : random_texts(line_ends)) {
            for (const auto &[name, direct, pattern] : rewrites)
                ASSERT_EQ(direct(text), pattern(text)) << name << ": " << text.toStdString();
            for (const auto &[name, direct, pattern] : groups)
                ASSERT_EQ(direct(text), pattern(text)) << name << ": " << text.toStdString();
            ASSERT_EQ(LXGapMarkup::split_at_white_space(text), space.split(text)) << text.toStdString();
            QStringList visited;
            // The visiting form must hand over the same pieces in the same order as the list form
            // checked above.
            LXGapMarkup::for_each_piece_at_white_space(text, [&](QStringView piece) { visited << piece.toString(); });
            ASSERT_EQ(visited, space.split(text)) << text.toStdString();
            // The expected count takes out the appendix first and the punctuation second, then
            // counts code points, so the emoji among the pieces counts as one although it fills
            // two UTF-16 units.
            const QString kept = appendix.replaceAllLiteral(text, "");
            for (const bool without_punctuation : {false, true}) {
                const QString counted = without_punctuation ? punctuation.replaceAllLiteral(kept, "") : kept;
                ASSERT_EQ(LXGapMarkup::count_without_appendix(text, without_punctuation),
                          platform::text::codePointCount(counted))
                    << without_punctuation << ": " << text.toStdString();
            }
        }
    }
}

TEST(LXGapMarkup, CreditsDigitsAndPiecesGiveWhatTheirPatternsGive)
{
    // Group 0 is compared below, and it takes in the white space after the digits: "(2 cr)" gives
    // "2 " with its blank. The parenthesis and "cr)" are merely looked at and stay outside the
    // match.
    const Regex credits_digits("(?<=\\()(\\d+)\\s*(?=cr\\))"), space("\\s");
    for (const bool line_ends : {false, true}) {
        for (const QString &text : random_texts(line_ends)) {
            ASSERT_EQ(LXGapMarkup::credits_digits(text), group_of(credits_digits, text, 0)) << text.toStdString();
            // The check runs one way: a text called one word must come through the split whole,
            // but a text refused may still be one.
            if (LXGapMarkup::is_one_word(text)) {
                ASSERT_EQ(space.split(text), QStringList{text}) << text.toStdString();
            }
            QStringList pieces = platform::text::split(text, "/");
            for (QString &piece : pieces)
                piece = platform::text::strip(piece);
            // Both functions are held to the plain way of splitting at each slash and then
            // stripping each piece; the second must give the first of those pieces.
            ASSERT_EQ(LXGapMarkup::stripped_pieces(text, u'/'), pieces) << text.toStdString();
            ASSERT_EQ(LXGapMarkup::first_stripped_piece(text, u'/'), pieces.value(0, "")) << text.toStdString();
        }
    }
}

TEST(LXGapMarkup, CharacterClassesAgreeWithTheEngineOnEveryCharacter)
{
    QString all;
    for (char32_t point = 1; point <= 0x10FFFF; ++point) {
        // Surrogates are left out because they are no characters on their own.
        if (point < 0xD800 || point > 0xDFFF)
            all += QString::fromUcs4(&point, 1);
    }
    EXPECT_EQ(LXGapMarkup::remove_punctuation(all), Regex("[[:punct:]]").replaceAllLiteral(all, ""));

    // These two tests may say yes too often but must not miss a character. Whatever they turn down
    // is collected, and the engine must find no white space in the one string and no line end in
    // the other.
    QString never_space, never_line_end;
    for (char16_t unit = 1; unit < 0xD800; ++unit) {
        if (!LXGapMarkup::may_be_space(QChar(unit)))
            never_space += QChar(unit);
        if (!LXGapMarkup::has_line_terminator(QString(QChar(unit))))
            never_line_end += QChar(unit);
    }
    EXPECT_FALSE(Regex("\\s").contains(never_space));
    // A dot does not match a line terminator, so a single one missed would keep the pattern from
    // covering the whole string.
    EXPECT_TRUE(Regex("^.*$").matchesWhole(never_line_end));
}

// Brackets and credits marks are markup wherever they stand: what is left is the answer as
// written, with one blank where a blank stood on both sides of a removed piece.
TEST(LXGapMarkup, WithoutBracketsAndCreditsLeavesTheAnswerAsWritten)
{
    // Unlike the credits pattern further up, this operation allows white space before "cr", so "(3
    // cr)" goes as well. A bracket or mark that does not close is plain text and stays. The digit
    // \U0001D7D0 takes two UTF-16 units and must be read as one character.
    const QList<QPair<QString, QString>> cases = {
        {"went [go]", "went"},
        {"lief [laufen] (2cr)", "lief"},
        {"ging (2cr) [gehen]", "ging"},
        {"voted/decided [vote] (2cr)", "voted/decided"},
        {" ging [ gehen ] ", "ging"},
        {"house (3 cr)", "house"},
        {"New [x] York", "New York"},
        {"[islands/mountains]", ""},
        {"went [go", "went [go"},
        {"a  b", "a  b"},  // white space that no removed piece left stays as the fill counts it
        {"house", "house"},
        {"house (\uFF13\u2003cr)", "house"},  // any Unicode digit and white space, as a pattern reads them
        {"house (\U0001D7D0cr)", "house"},
        {"house (cr) (2cr", "house (cr) (2cr"},
        {"a [b\nc] d", "a [b\nc] d"},  // a bracket ends on its own line
    };
    for (const auto &[text, answer] : cases)
        EXPECT_EQ(LXGapMarkup::without_brackets_and_credits(text), answer) << text.toStdString();
}

// The scan agrees with the pattern "\[.*?\]|\(\d+\s*cr\)" on every text of markup characters.
TEST(LXGapMarkup, WithoutBracketsAndCreditsScansAsThePatternReads)
{
    // Each character here is a single UTF-16 unit, so picking by index cannot cut one in half.
    const QString alphabet = QStringLiteral("[]()2\u0663 \u2003crx/");
    const Regex markup("\\[.*?\\]|\\(\\d+\\s*cr\\)");
    std::mt19937 random(7);
    for (int round = 0; round < 20000; ++round) {
        QString text;
        for (int n = int(random() % 12); n > 0; --n)
            text += alphabet[qsizetype(random() % alphabet.size())];
        QString expected;
        qsizetype copied = 0;
        for (const platform::text::RegexMatch &piece : markup.findAll(text)) {
            expected += QStringView(text).sliced(copied, piece.start - copied);
            copied = piece.end;
            // One blank after a removed piece is skipped if the result is empty or already ends in
            // a blank. In "x [c] r" the result is "x " and the piece ends at 5, where a blank
            // stands, so copying goes on at 6 and gives "x r". Since a piece starts with a bracket
            // or parenthesis, the skip cannot run past the start of the next one.
            if (copied < text.size() && text[copied] == u' ' && (expected.isEmpty() || expected.back() == u' '))
                ++copied;
        }
        expected += QStringView(text).sliced(copied);
        ASSERT_EQ(LXGapMarkup::without_brackets_and_credits(text), LXGapMarkup::stripped(expected))
            << text.toStdString();
    }
}
