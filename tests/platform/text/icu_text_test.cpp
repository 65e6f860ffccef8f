/*
 * Pins down how the regex class, its match types and the string helpers beside it behave on fixed
 * inputs. Splitting and pattern matching are table-driven: each table row becomes a test of its
 * own, and pattern rows go through one helper that reduces a search to the texts of its whole
 * matches. The later tests look at single matches, at the lazy walk with the eager search as its
 * reference, and at replacement and escaping. Offsets are expected in UTF-16 units, so many inputs
 * hold surrogate pairs, where units and characters differ. The tests share no state and run in any
 * order.
 */
#include "platform/text/icu_text.hpp"

#include <gtest/gtest.h>

using namespace platform::text;

// Readable failure messages for QString (found by argument-dependent lookup).
static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

QStringList matchTexts(const Regex &regex, const QString &text)
{
    QStringList texts;
    for (const RegexMatch &m : regex.findAll(text))
        texts.append(m.group(0));
    return texts;
}

// --- split ------------------------------------------------------------------------------------

struct SplitCase {
    const char *name;
    QString text;
    QString separator;
    bool isPattern;
    QStringList expected;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it the
// struct would show up as raw bytes.
void PrintTo(const SplitCase &c, std::ostream *os)
{
    *os << c.name;
}

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, KeepsLeadingAndInnerEmptiesDropsTrailing)
{
    const SplitCase &c = GetParam();
    // One table serves two functions: the member split takes the separator as a pattern, the free
    // split takes it as literal text.
    const QStringList pieces = c.isPattern ? Regex(c.separator).split(c.text) : split(c.text, c.separator);
    EXPECT_EQ(pieces, c.expected);
}

// In ",a,,b,," the empty pieces before "a" and between the commas stay, and the two after "b" go;
// ",,," has nothing but empties, so no piece is left. The lookahead matches without width at 1 and
// 3 of "abab", which cuts it into "a", "ba" and "b". An empty match at the very start yields no
// empty first piece. A literal single blank is a special separator: it stands for any run of white
// space, and leading white space gives no empty piece, unlike the leading "/".
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitTest,
    ::testing::Values(SplitCase{"commas", ",a,,b,,", ",\\s*", true, {"", "a", "", "b"}},
                      SplitCase{"comma_blank_kept_before", " a , b", ",\\s*", true, {" a ", "b"}},
                      SplitCase{"only_separators", ",,,", ",", true, {}}, SplitCase{"empty_text", "", ",", true, {}},
                      SplitCase{"blank_lines", "a\n\n\nb", "\n\n", true, {"a", "\nb"}},
                      SplitCase{"four_line_feeds", "a\n\n\n\nb", "\n\n", true, {"a", "", "b"}},
                      SplitCase{"crlf_is_no_blank_line", "a\r\n\r\nb", "\n\n", true, {"a\r\n\r\nb"}},
                      SplitCase{"non_word", "don't--", "\\W", true, {"don", "t"}},
                      SplitCase{"single_white_space", "a  b", "\\s", true, {"a", "", "b"}},
                      SplitCase{"lookahead_empty_match", "abab", "(?=b)", true, {"a", "ba", "b"}},
                      SplitCase{"empty_match_everywhere", "abc", "x*", true, {"a", "b", "c"}},
                      SplitCase{"empty_match_keeps_pairs", "a\U0001F600b", "x*", true, {"a", "\U0001F600", "b"}},
                      SplitCase{"literal_slash", "/a/b//c/", "/", false, {"", "a", "b", "", "c"}},
                      SplitCase{"literal_is_not_a_pattern", "a.b", ".", false, {"a", "b"}},
                      SplitCase{"literal_empty_text", "", "/", false, {}},
                      SplitCase{"literal_blank_is_white_space", "  a \t\v b  ", " ", false, {"a", "b"}},
                      SplitCase{"white_space_not_nbsp", "a\u00A0b c", " ", false, {"a\u00A0b", "c"}}),
    [](const auto &info) { return std::string(info.param.name); });

// --- strip and lower-case ---------------------------------------------------------------------

TEST(StripTest, AsciiWhiteSpaceBothEndsAndNulAtTheEnd)
{
    // Joined on as a QChar because a NUL inside a string literal would end the text there. NULs
    // are stripped from the end only, even when mixed with blanks, while a leading one stays.
    const QChar nul(u'\0');
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {" \t\n\v\f\rabc \r\n", "abc"},
        {QString("abc") + nul + nul, "abc"},
        {QString("abc ") + nul + " " + nul, "abc"},
        {QString(nul) + "abc", QString(nul) + "abc"},
        {"\u00A0abc\u00A0", "\u00A0abc\u00A0"},
        {"a b", "a b"},
        {" \v ", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(strip(c.text), c.expected) << c.text.toStdString();
}

TEST(LowerAsciiTest, ChangesOnlyAToZ)
{
    // "@" and "[" are the neighbours of A to Z in ASCII, so they catch a range that is off by one;
    // the letters outside ASCII must keep their case.
    EXPECT_EQ(lowerAscii("ÄBC xyZ ÉΣ 1@[`"), "Äbc xyz ÉΣ 1@[`");
}

// --- ICU pattern semantics --------------------------------------------------------------------

struct PatternCase {
    const char *name;
    QString pattern;
    // Regex option flags joined with a bitwise or.
    int options;
    QString text;
    QStringList expected;  // the whole matches, in order
};

void PrintTo(const PatternCase &c, std::ostream *os)
{
    *os << c.name;
}

class PatternTest : public ::testing::TestWithParam<PatternCase> {};

TEST_P(PatternTest, FindsIcuMatches)
{
    const PatternCase &c = GetParam();
    EXPECT_EQ(matchTexts(Regex(c.pattern, c.options), c.text), c.expected);
}

// Some rows differ from what other regex engines do. "^" and "$" match at every line without an
// option. Punctuation means the Unicode P categories, so the symbols "<", ">", "$" and "+" are
// left out. Case folding is full, so one "ß" matches the two letters "SS" and the reverse. In the
// last row the first match uses up both of its underscores, so the search goes on behind them:
// "_c_" is next, and " d_" has no opening underscore left.
INSTANTIATE_TEST_SUITE_P(
    Cases, PatternTest,
    ::testing::Values(
        PatternCase{"punct_is_p_only", "[[:punct:]]", Regex::NoOption, "_<>$+!,-", {"_", "!", ",", "-"}},
        PatternCase{"word_has_underscore_digits_marks",
                    "\\w+",
                    Regex::NoOption,
                    "_ab_1 x9 \u0065\u0301t ٣",
                    {"_ab_1", "x9", "\u0065\u0301t", "٣"}},
        PatternCase{"dot_stops_at_line_breaks",
                    ".",
                    Regex::NoOption,
                    "a\nb\rc\u2028d\u0085e",
                    {"a", "b", "c", "d", "e"}},
        PatternCase{"dot_all_takes_line_breaks", ".+", Regex::DotAll, "a\nb\u2029c", {"a\nb\u2029c"}},
        PatternCase{"multi_line_anchors", "^\\w|\\w$", Regex::NoOption, "ab\ncd", {"a", "b", "c", "d"}},
        PatternCase{"case_sensitive_by_default", "straße", Regex::NoOption, "STRASSE Straße straße", {"straße"}},
        PatternCase{"sharp_s_folds_to_ss", "straße", Regex::CaseInsensitive, "STRASSE", {"STRASSE"}},
        PatternCase{"capital_sharp_s", "strasse", Regex::CaseInsensitive, "STRAẞE", {"STRAẞE"}},
        PatternCase{"final_sigma", "σ", Regex::CaseInsensitive, "ΣσςS", {"Σ", "σ", "ς"}},
        PatternCase{"free_spacing", "a b # comment", Regex::FreeSpacing, "a b ab", {"ab"}},
        PatternCase{"dot_takes_a_whole_pair",
                    ".",
                    Regex::NoOption,
                    "\U0001F600\U0001D538",
                    {"\U0001F600", "\U0001D538"}},
        PatternCase{"whole_gap",
                    "(?:_)(.+?)(?:_)",
                    Regex::DotAll | Regex::FreeSpacing,
                    "_a\nb_ _c_ d_",
                    {"_a\nb_", "_c_"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(RegexTest, OffsetsAreUtf16UnitsAndCountsAreCodePoints)
{
    // The two characters before the blank take two units each, so the blank is at 4, the first
    // underscore at 5 and "x" at 6. That makes 8 units but 6 code points.
    const QString text = "\U0001F600\U0001D538 _x_";
    const auto m = Regex("_(x)_").findFirst(text);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->start, 5);
    EXPECT_EQ(m->end, 8);
    EXPECT_EQ(m->groupStarts[1], 6);
    EXPECT_EQ(m->group(1), "x");
    EXPECT_EQ(text.size(), 8);
    EXPECT_EQ(codePointCount(text), 6);
    EXPECT_EQ(codePoints("a\U0001F600"), (QList<char32_t>{U'a', U'\U0001F600'}));
    EXPECT_EQ(fromCodePoints(codePoints(text)), text);
    EXPECT_EQ(codePointCount(QString(QChar(0xD800))), 1);  // a lone surrogate is one character
}

TEST(RegexTest, GroupThatTookNoPart)
{
    // The second alternative matches, so group 1 is unset. Its text is "" just as for a group that
    // matched nothing; only participated and the start of -1 tell the two apart.
    const auto m = Regex("(a)|(b)").findFirst("xb");
    ASSERT_TRUE(m);
    EXPECT_FALSE(m->participated(1));
    EXPECT_EQ(m->groupStarts[1], -1);
    EXPECT_EQ(m->group(1), "");
    EXPECT_TRUE(m->participated(2));
    EXPECT_EQ(m->group(2), "b");
}

TEST(RegexTest, FindFirstFromAnOffsetSeesTheWholeText)
{
    const Regex regex("(?<=a)b|^c");
    // The "b" at 1 lies before the offset and is passed over. The result 3 counts from the start
    // of the text, not from the offset.
    EXPECT_EQ(regex.findFirst("abab", 2)->start, 3);
    EXPECT_FALSE(regex.findFirst("xc", 1));  // "^" is a line start, not the search start
    // An offset beyond the end (3 in a text of 2 units) gives no match rather than an error.
    EXPECT_FALSE(regex.findFirst("ab", 3));
}

TEST(RegexTest, ContainsCountAndWholeMatch)
{
    const Regex digits("\\d+");
    EXPECT_TRUE(digits.contains("a1"));
    EXPECT_FALSE(digits.contains(""));
    EXPECT_EQ(digits.count("1 22 333"), 3);
    EXPECT_TRUE(digits.matchesWhole("123"));
    EXPECT_FALSE(digits.matchesWhole("123a"));
}

TEST(RegexTest, EmptyMatchesAdvanceByOneCodePoint)
{
    // Empty matches fall at 0, 1 and 3. Stepping by code unit would add a fourth at 2, inside the
    // surrogate pair.
    EXPECT_EQ(Regex("x*").count("a\U0001F600"), 3);
}

// --- matches without copies -------------------------------------------------------------------

// The lazy walk sees every match findAll finds, with the same offsets and group texts.
TEST(RegexTest, ForEachMatchSeesWhatFindAllFinds)
{
    // The rows cover unset groups, empty matches next to a surrogate pair, lazy groups over a line
    // break, an optional group that is set in one match and unset in the next, and no match at
    // all.
    const struct {
        const char *pattern;
        QString text;
    } cases[] = {
        {"(a)|(b)", "xbab"},        {"x*", "a\U0001F600b"}, {"(?:_)(.+?)(?:_)", "_a\nb_ _c_ d_"},
        {"(\\d+)(cr)?", "1cr 22 "}, {"z", "abc"},
    };
    for (const auto &c : cases) {
        const Regex regex(c.pattern, Regex::DotAll);
        QList<RegexMatch> seen;
        regex.forEachMatch(c.text, [&](const RegexMatchRef &match) {
            for (int i = 0; i <= match.groupCount(); ++i)
                EXPECT_EQ(match.groupView(i), match.group(i)) << c.pattern;
            seen.append(match.toMatch());
        });
        const QList<RegexMatch> found = regex.findAll(c.text);
        // Has to stop the test on a difference, since the loop below indexes both lists by the
        // size of one.
        ASSERT_EQ(seen.size(), found.size()) << c.pattern;
        for (qsizetype i = 0; i < found.size(); ++i) {
            EXPECT_EQ(seen[i].start, found[i].start) << c.pattern;
            EXPECT_EQ(seen[i].end, found[i].end) << c.pattern;
            EXPECT_EQ(seen[i].groupStarts, found[i].groupStarts) << c.pattern;
            EXPECT_EQ(seen[i].groupEnds, found[i].groupEnds) << c.pattern;
            EXPECT_EQ(seen[i].groups, found[i].groups) << c.pattern;
        }
    }
}

TEST(RegexTest, MatchRefReadsGroupsOnDemand)
{
    const QString text = "x\U0001F600b";
    // The checks sit inside the callback, so a walk that never called it would pass unnoticed
    // without this count.
    int matches = 0;
    Regex("(a)|(b)").forEachMatch(text, [&](const RegexMatchRef &match) {
        ++matches;
        EXPECT_EQ(match.start(), 3);
        EXPECT_EQ(match.length(), 1);
        EXPECT_EQ(match.groupCount(), 2);
        EXPECT_FALSE(match.participated(1));
        EXPECT_EQ(match.groupStart(1), -1);
        EXPECT_TRUE(match.groupView(1).isEmpty());
        EXPECT_FALSE(match.group(1).isNull());                  // "" as RegexMatch gives it
        EXPECT_EQ(match.groupView(2).data(), text.data() + 3);  // a view into the text, no copy
        EXPECT_EQ(match.group(2), "b");
        // Valid numbers run from 0 to groupCount(), here 2. A number outside them gives a null
        // string, whereas the unset group 1 gives an empty one that is not null.
        for (const int missing : {-1, 3}) {
            EXPECT_FALSE(match.participated(missing));
            EXPECT_EQ(match.groupEnd(missing), -1);
            EXPECT_TRUE(match.group(missing).isNull());
        }
    });
    EXPECT_EQ(matches, 1);
}

// --- literal replacement ----------------------------------------------------------------------

TEST(ReplaceTest, ReplacementTextIsNeverInterpreted)
{
    // "$1" and a backslash have a meaning in ICU's own replacement strings; here they must come
    // out as plain characters.
    const Regex digit("(\\d)");
    EXPECT_EQ(digit.replaceAllLiteral("a1b2", "$1\\"), "a$1\\b$1\\");
    EXPECT_EQ(digit.replaceFirstLiteral("a1b2", "\\$0"), "a\\$0b2");
    EXPECT_EQ(digit.replaceFirstLiteral("ab", "$1"), "ab");
    EXPECT_EQ(digit.replaceAll("a1b2", [](const RegexMatch &m) { return "[$" + m.group(1) + "]"; }), "a[$1]b[$2]");
    // "x*" matches empty before "a", before "b" and at the end, hence three dashes around two kept
    // letters.
    EXPECT_EQ(Regex("x*").replaceAllLiteral("ab", "-"), "-a-b-");
}

TEST(ReplaceTest, ReplaceMatchesAppendsEachReplacementAsItStands)
{
    // The callback appends to the result in place and returns nothing; the text between matches is
    // copied by replaceMatches itself.
    const auto bracketed = [](const RegexMatchRef &match, QString &result) {
        result += "[$";
        result += match.groupView(1);
        result += "\\]";
    };
    EXPECT_EQ(Regex("(\\d+)").replaceMatches("a1b22c", bracketed), "a[$1\\]b[$22\\]c");
    EXPECT_EQ(Regex("(x*)").replaceMatches("ab", bracketed), "[$\\]a[$\\]b[$\\]");
    EXPECT_EQ(Regex("(z)").replaceMatches("abc", bracketed), "abc");
}

TEST(ReplaceTest, EscapedUserTextMatchesItselfLiterally)
{
    // Besides pattern operators these hold what only free spacing would swallow (blanks, a tab,
    // "#") and "\E", which would end a "\Q" quotation early.
    const QStringList literals = {"a.b*c",        "$1\\",  "(x) [y] {2} ^|?+", "a b#c\td", "_ä\U0001F600",
                                  "\u2028\u0085", "\\E\\Q"};
    for (const QString &literal : literals) {
        // The cast gives both list elements the type int, which the braced list needs to have a
        // single element type.
        for (const int options : {int(Regex::NoOption), Regex::FreeSpacing | Regex::CaseInsensitive}) {
            const Regex regex(Regex::escape(literal), options);
            EXPECT_TRUE(regex.matchesWhole(literal)) << literal.toStdString() << " options " << options;
        }
    }
}

TEST(RegexTest, BadPatternThrowsRegexError)
{
    // In order: an open group, an open set, a maximum below the minimum, a repeat of nothing, a
    // back reference without a name, and an open named group. The constructor itself throws, so no
    // Regex with a bad pattern comes into being.
    for (const char *bad : {"(", "[a-", "a{2,1}", "*a", "\\k", "(?<n>a"})
        EXPECT_THROW(Regex{QString(bad)}, RegexError) << bad;
}

TEST(RegexTest, AliasingLeavesTheTextAlone)
{
    const QString text = "abc";
    // The alias reads the QString's own buffer, as the pointer comparison shows, so the QString
    // must outlive it and stay unchanged.
    const icu::UnicodeString alias = aliasUnicode(text);
    EXPECT_EQ(alias.getBuffer(), reinterpret_cast<const UChar *>(text.utf16()));
    EXPECT_EQ(fromUnicode(alias), text);
    EXPECT_EQ(fromUnicode(toUnicode("\U0001F600")), "\U0001F600");
}

}  // namespace
