// Word paragraphs from plain text: the cutting at blank lines and the properties element.

#include "paperloom/paragraph.hpp"
#include "paperloom/run.hpp"

#include <gtest/gtest.h>

using namespace Paperloom;

namespace {

struct SplitCase {
    std::string text;
    std::vector<std::string> pieces;
};

class SplitTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, CutsAtBlankLines)
{
    const SplitCase &c = GetParam();
    const auto paragraphs = Paragraph::paragraphs_for_string(c.text, {});
    ASSERT_EQ(paragraphs.size(), c.pieces.size());
    for (std::size_t i = 0; i < paragraphs.size(); ++i)
        EXPECT_EQ(paragraphs[i]->to_s(), "<w:p><w:r><w:t xml:space=\"preserve\">" + c.pieces[i] + "</w:t></w:r></w:p>");
}

INSTANTIATE_TEST_SUITE_P(Pieces, SplitTest,
    testing::Values(
        SplitCase{"", {}},
        SplitCase{"a\nb", {"a\nb"}},
        SplitCase{"a\n\nb", {"a", "b"}},
        SplitCase{"a\n\n\nb", {"a", "\nb"}},
        SplitCase{"a\n\n\n\nb", {"a", "", "b"}},
        SplitCase{"a\n\n", {"a"}},
        SplitCase{"\n\na", {"", "a"}},
        SplitCase{"\n\n\n", {"", "\n"}},
        SplitCase{"\n\n", {}},
        SplitCase{"\n\n\n\n", {}},
        SplitCase{"a\r\n\r\nb", {"a\r\n\r\nb"}},
        SplitCase{"x<y>&\n\nz", {"x<y>&", "z"}}));  // markup characters unchanged

struct OptionsCase {
    std::string label;
    ParagraphOptions options;
    std::string properties;
};

class ParagraphOptionsTest : public testing::TestWithParam<OptionsCase> {};

TEST_P(ParagraphOptionsTest, WritesItsProperties)
{
    const OptionsCase &c = GetParam();
    EXPECT_EQ(Paragraph::create_with_string("Hello", c.options)->to_s(),
              "<w:p>" + c.properties + "<w:r><w:t xml:space=\"preserve\">Hello</w:t></w:r></w:p>");
}

INSTANTIATE_TEST_SUITE_P(Properties, ParagraphOptionsTest,
    testing::Values(
        OptionsCase{"None", {}, ""},
        OptionsCase{"StyleAndBreak", {"berschrift21", true},
                    "<w:pPr><w:pStyle w:val=\"berschrift21\"/><w:pageBreakBefore/></w:pPr>"},
        OptionsCase{"StyleOnly", {"kestrotext", false}, "<w:pPr><w:pStyle w:val=\"kestrotext\"/></w:pPr>"},
        OptionsCase{"BreakOnly", {std::nullopt, true}, "<w:pPr><w:pageBreakBefore/></w:pPr>"},
        OptionsCase{"EmptyStyle", {"", false}, "<w:pPr><w:pStyle w:val=\"\"/></w:pPr>"}),
    [](const testing::TestParamInfo<OptionsCase> &info) { return info.param.label; });

TEST(Paragraph, StyleComesFirstAndReplacesWhateverTheOrder)
{
    Paragraph p;
    p.add_run_with_text("Hello");
    p.add_pagebreak_before();
    p.add_pagebreak_before();
    p.add_style("first");
    p.add_style("berschrift21");
    EXPECT_EQ(p.to_s(), Paragraph::create_with_string("Hello", {"berschrift21", true})->to_s());
}

TEST(Paragraph, EveryPieceGetsTheOptionsAndItsOwnElements)
{
    const auto paragraphs = Paragraph::paragraphs_for_string("a\n\nb", {"kestrotext", true});
    ASSERT_EQ(paragraphs.size(), 2u);
    EXPECT_NE(&paragraphs[0]->properties_tag(), &paragraphs[1]->properties_tag());
    EXPECT_EQ(paragraphs[1]->to_s(), "<w:p><w:pPr><w:pStyle w:val=\"kestrotext\"/><w:pageBreakBefore/></w:pPr>"
                                     "<w:r><w:t xml:space=\"preserve\">b</w:t></w:r></w:p>");
    EXPECT_EQ(Paragraph::create_with_string("")->to_s(), "<w:p><w:r><w:t xml:space=\"preserve\"></w:t></w:r></w:p>");
}

TEST(Run, NeverWritesItsProperties)
{
    Paperloom::Run run;
    run.properties_tag();
    run.add_text("x");
    EXPECT_EQ(run.to_s(), "<w:r><w:t xml:space=\"preserve\">x</w:t></w:r>");
    run.set_text("y");
    EXPECT_EQ(run.to_s(), "<w:r><w:t xml:space=\"preserve\">y</w:t></w:r>");
}

}  // namespace
