// Runs and texts as Word reads them: line breaks, the run's text, and searching and cutting it.

#include "paperloom/pattern.hpp"
#include "paperloom/run.hpp"
#include "paperloom/text.hpp"

#include <gtest/gtest.h>

using namespace Paperloom;

namespace {

// The expected element for one line of text. The text goes in unescaped, so the case with markup
// in it gets its tags back unchanged, and an empty line still has an element with its xml:space
// attribute.
std::string text_element(const std::string &text)
{
    return "<w:t xml:space=\"preserve\">" + text + "</w:t>";
}
const std::string BR = "<w:br/>";

// The label also becomes the test's name, so labels must differ from each other and hold only
// letters, digits and underscores.
struct BreakCase {
    std::string label;
    std::string text;
    std::string content;  // what the run holds
};

// gtest finds this through the namespace of its argument, so it has to stay beside the struct.
void PrintTo(const BreakCase &c, std::ostream *os)
{
    *os << c.label;
}

class LineBreakTest : public testing::TestWithParam<BreakCase> {};

// A line feed inside a w:t is dropped by every reader: a line of the text would run into the next.
TEST_P(LineBreakTest, EveryLineBreakIsWrittenAsABreakElement)
{
    const BreakCase &c = GetParam();
    const auto run = Run::create_with_string(c.text);
    EXPECT_EQ(run->to_s(), "<w:r>" + c.content + "</w:r>");
    // Set again from its text, the run is the same.
    Paperloom::Run again;
    // text() gives one line feed per break, whichever character caused it: "a\r\nb" comes back as
    // "a\nb", and that writes the same elements again.
    again.set_text(run->text());
    EXPECT_EQ(again.to_s(), run->to_s());
}

// A break divides, so two breaks give three text elements even where a line is empty. U+2026 is E2
// 80 A6 in UTF-8 and U+2028 is E2 80 A8, so only the third byte tells a character to keep from one
// to break at.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineBreakTest,
    testing::Values(
        BreakCase{"OneLine", "Love, Anna", text_element("Love, Anna")}, BreakCase{"Empty", "", text_element("")},
        BreakCase{"LineFeed", "Love,\nAnna", text_element("Love,") + BR + text_element("Anna")},
        BreakCase{"TwoLineFeeds", "a\n\nb", text_element("a") + BR + text_element("") + BR + text_element("b")},
        BreakCase{"LeadingAndTrailing", "\na\n", text_element("") + BR + text_element("a") + BR + text_element("")},
        BreakCase{"CarriageReturnLineFeedIsOne", "a\r\nb", text_element("a") + BR + text_element("b")},
        BreakCase{"CarriageReturn", "a\rb", text_element("a") + BR + text_element("b")},
        BreakCase{"LineSeparator", "a\u2028b", text_element("a") + BR + text_element("b")},
        BreakCase{"ParagraphSeparator", "a\u2029b", text_element("a") + BR + text_element("b")},
        BreakCase{"OtherCharactersOfTheSameLeadByte", "\u2610 \u2026 \u2B1C", text_element("\u2610 \u2026 \u2B1C")},
        BreakCase{"MarkupStaysInItsLine", "x</w:t><w:sym/><w:t>y\nz",
                  text_element("x</w:t><w:sym/><w:t>y") + BR + text_element("z")}),
    [](const testing::TestParamInfo<BreakCase> &info) { return info.param.label; });

TEST(Run, TextIsItsTextElementsWithALineFeedPerBreak)
{
    Paperloom::Run run;
    run.add_text("a\nb");
    auto symbol = std::make_shared<XMLTag>("w:sym");
    symbol->set_self_closing(true);
    run.add_child(symbol);  // no text of its own
    // Counts as a break like the one inside "a\nb" and gives the second line feed expected below.
    run.add_child(std::make_shared<XMLTag>("w:cr"));
    run.add_text("c");
    EXPECT_EQ(run.text(), "a\nb\nc");
}

struct CutCase {
    std::string label;
    std::string pattern;
    std::string text;
    std::vector<std::string> pieces;
};

void PrintTo(const CutCase &c, std::ostream *os)
{
    *os << c.label;
}

class SplitByTest : public testing::TestWithParam<CutCase> {};

TEST_P(SplitByTest, CutsAtEveryMatch)
{
    const CutCase &c = GetParam();
    const Pattern pattern(c.pattern);
    EXPECT_EQ(Text::create_with_string(c.text)->split_by(pattern), c.pieces);
    EXPECT_EQ(Run::create_with_string(c.text)->split_by(pattern), c.pieces);
    // One piece means that nothing was cut, yet a pattern such as "x*" can still be found in "ab"
    // as an empty match. For a single piece the pattern itself therefore decides; empty text has
    // no pieces and counts as no match.
    const bool matches = c.pieces.size() > 1 || (c.pieces.size() == 1 && pattern.found_in(c.text));
    EXPECT_EQ(Text::create_with_string(c.text)->text_matches(pattern), matches);
    EXPECT_EQ(Run::create_with_string(c.text)->text_matches(pattern), matches);
}

// Stretches in front of a match are kept even when empty, while an empty one after the last match
// is left out. The matches therefore stand at the odd indexes: "foo" gives "f", "o", "", "o".
INSTANTIATE_TEST_SUITE_P(
    Cuts, SplitByTest,
    testing::Values(CutCase{"MatchesAndStretches", "o", "fox or", {"f", "o", "x ", "o", "r"}},
                    CutCase{"StretchAfterLastMatchOnlyWhenNotEmpty", "o", "foo", {"f", "o", "", "o"}},
                    CutCase{"EmptyStretchInFrontOfAMatch", "o", "ox", {"", "o", "x"}},
                    CutCase{"NoMatchIsTheWholeText", "o", "abc", {"abc"}}, CutCase{"EmptyTextIsNothing", "o", "", {}},
                    CutCase{"LongerMatches", "\\d+", "a12b3", {"a", "12", "b", "3"}},
                    CutCase{"MarkupIsText", "<w:x/>", "a<w:x/>b", {"a", "<w:x/>", "b"}},
                    CutCase{"EmptyMatchesCutNothing", "x*", "ab", {"ab"}},
                    CutCase{"Letters", "\u00FC", "T\u00FCr \u00FC", {"T", "\u00FC", "r ", "\u00FC"}},
                    CutCase{"CheckBoxes",
                            "\u2B1C\uFE0E",
                            "\u2B1C\uFE0E a \u2B1C\uFE0E b",
                            {"", "\u2B1C\uFE0E", " a ", "\u2B1C\uFE0E", " b"}}),
    [](const testing::TestParamInfo<CutCase> &info) { return info.param.label; });

TEST(Run, CutsAcrossItsLinesAndKeepsThem)
{
    const Pattern pattern("^b");  // multi-line: "^" after every line break
    const auto run = Run::create_with_string("a\nbc");
    EXPECT_TRUE(run->text_matches(pattern));
    // The line feed stays in the stretch before the match, so the pieces joined give the run's
    // text back.
    EXPECT_EQ(run->split_by(pattern), (std::vector<std::string>{"a\n", "b", "c"}));
    EXPECT_FALSE(Paperloom::Run().text_matches(pattern));
    EXPECT_TRUE(Paperloom::Run().split_by(pattern).empty());
}

TEST(Pattern, RefusesWhatDoesNotCompile)
{
    // The group is left open. The error has to come from the constructor, before there is a
    // pattern to search with.
    EXPECT_THROW(Pattern("(a"), std::invalid_argument);
}

}  // namespace
