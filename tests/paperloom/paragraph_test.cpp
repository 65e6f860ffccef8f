// Word paragraphs from plain text: the cutting at blank lines and the properties element.

#include "paperloom/paragraph.hpp"
#include "paperloom/pattern.hpp"
#include "paperloom/run.hpp"

#include <gtest/gtest.h>

using namespace Paperloom;

namespace {

struct SplitCase {
    std::string text;
    std::vector<std::string> pieces;
};

void PrintTo(const SplitCase &c, std::ostream *os)
{
    // The empty text by a name: printed as "" it names no case.
    *os << (c.text.empty() ? std::string("no text") : testing::PrintToString(c.text));
}

class SplitTest : public testing::TestWithParam<SplitCase> {};

// Checks the cutting twice: on the raw pieces, and on the paragraphs built from them, which must
// each wrap one plain run per piece.
TEST_P(SplitTest, CutsAtBlankLines)
{
    const SplitCase &c = GetParam();
    std::vector<std::string> pieces;
    for (std::string_view piece : Paragraph::split_pieces(c.text))
        pieces.emplace_back(piece);
    EXPECT_EQ(pieces, c.pieces);
    const auto paragraphs = Paragraph::paragraphs_for_string(c.text, {});
    // Stops the test on a mismatch, since the loop below indexes both lists with the same counter.
    ASSERT_EQ(paragraphs.size(), c.pieces.size());
    for (std::size_t i = 0; i < paragraphs.size(); ++i)
        EXPECT_EQ(paragraphs[i]->to_s(), "<w:p>" + Run::create_with_string(c.pieces[i])->to_s() + "</w:p>");
}

// Text is cut at each pair of newlines from left to right. In "a\n\n\nb" the first two newlines
// make the cut and the third stays, giving "a" and "\nb". Empty pieces are kept at the start and
// in the middle but dropped at the end, so "\n\n\n\n" gives nothing at all. "\r\n\r\n" has no two
// adjacent newlines and is not a cut.
INSTANTIATE_TEST_SUITE_P(Pieces, SplitTest,
                         testing::Values(SplitCase{"", {}}, SplitCase{"a\nb", {"a\nb"}},
                                         SplitCase{"a\n\nb", {"a", "b"}}, SplitCase{"a\n\n\nb", {"a", "\nb"}},
                                         SplitCase{"a\n\n\n\nb", {"a", "", "b"}}, SplitCase{"a\n\n", {"a"}},
                                         SplitCase{"\n\na", {"", "a"}}, SplitCase{"\n\n\n", {"", "\n"}},
                                         SplitCase{"\n\n", {}}, SplitCase{"\n\n\n\n", {}},
                                         SplitCase{"a\r\n\r\nb", {"a\r\n\r\nb"}},
                                         SplitCase{"x<y>&\n\nz", {"x<y>&", "z"}}));  // markup characters unchanged

struct OptionsCase {
    std::string label;
    ParagraphOptions options;
    std::string properties;
};

void PrintTo(const OptionsCase &c, std::ostream *os)
{
    *os << c.label;
}

class ParagraphOptionsTest : public testing::TestWithParam<OptionsCase> {};

TEST_P(ParagraphOptionsTest, WritesItsProperties)
{
    const OptionsCase &c = GetParam();
    EXPECT_EQ(Paragraph::create_with_string("Hello", c.options)->to_s(),
              "<w:p>" + c.properties + "<w:r><w:t xml:space=\"preserve\">Hello</w:t></w:r></w:p>");
}

// An empty style name is still a style and writes its element; only std::nullopt leaves it out.
INSTANTIATE_TEST_SUITE_P(
    Properties, ParagraphOptionsTest,
    testing::Values(OptionsCase{"None", {}, ""},
                    OptionsCase{"StyleAndBreak",
                                {"berschrift21", true},
                                "<w:pPr><w:pStyle w:val=\"berschrift21\"/><w:pageBreakBefore/></w:pPr>"},
                    OptionsCase{"StyleOnly", {"kestrotext", false}, "<w:pPr><w:pStyle w:val=\"kestrotext\"/></w:pPr>"},
                    OptionsCase{"BreakOnly", {std::nullopt, true}, "<w:pPr><w:pageBreakBefore/></w:pPr>"},
                    OptionsCase{"EmptyStyle", {"", false}, "<w:pPr><w:pStyle w:val=\"\"/></w:pPr>"}),
    [](const testing::TestParamInfo<OptionsCase> &info) { return info.param.label; });

// Calling the same setter twice leaves one element: the page break is not doubled and the second
// style replaces the first. The style is added last yet written in front of the break.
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
    // Compares addresses: paragraphs sharing one properties object would all change when one of
    // them is restyled.
    EXPECT_NE(&paragraphs[0]->properties_tag(), &paragraphs[1]->properties_tag());
    EXPECT_EQ(paragraphs[1]->to_s(), "<w:p><w:pPr><w:pStyle w:val=\"kestrotext\"/><w:pageBreakBefore/></w:pPr>"
                                     "<w:r><w:t xml:space=\"preserve\">b</w:t></w:r></w:p>");
    EXPECT_EQ(Paragraph::create_with_string("")->to_s(), "<w:p><w:r><w:t xml:space=\"preserve\"></w:t></w:r></w:p>");
}

// The properties are requested but nothing is put into them, and no w:rPr appears. The split test
// below has a run with filled properties, and there they are written. set_text replaces the
// earlier text, whereas add_text supplied it.
TEST(Run, NeverWritesItsProperties)
{
    Paperloom::Run run;
    run.properties_tag();
    run.add_text("x");
    EXPECT_EQ(run.to_s(), "<w:r><w:t xml:space=\"preserve\">x</w:t></w:r>");
    run.set_text("y");
    EXPECT_EQ(run.to_s(), "<w:r><w:t xml:space=\"preserve\">y</w:t></w:r>");
}

std::string run_xml(const std::string &properties, const std::string &content)
{
    return "<w:r>" + properties + content + "</w:r>";
}

TEST(Paragraph, SplitIntoRunsGivesEveryMatchARunLikeTheTemplate)
{
    const std::string box = "<w:rPr><w:rFonts w:ascii=\"MS Gothic\"/></w:rPr>";
    Paperloom::Run template_run;
    auto fonts = std::make_shared<XMLTag>("w:rFonts");
    fonts->add_attribute("w:ascii", "MS Gothic");
    fonts->set_self_closing(true);
    template_run.properties_tag().add_child(fonts);
    // The new runs take only the template's properties; this text must not appear in the result.
    template_run.add_text("unused");
    // Taken before the split so that the end of the test can prove the template was not altered.
    const std::string template_before = template_run.to_s();

    // Two matches in one run, with a line break between them. The run falls into five: an empty
    // stretch, X, " say" with the break, X, and " yes".
    auto paragraph = Paragraph::create_with_string("X say\nX yes", {"kestrotext"});
    auto other = Run::create_with_string("no match");
    paragraph->add_child(other);
    const auto &children = paragraph->split_into_runs(Pattern("X"), template_run);
    auto t = [](const std::string &text) { return "<w:t xml:space=\"preserve\">" + text + "</w:t>"; };
    EXPECT_EQ(paragraph->to_s(), "<w:p><w:pPr><w:pStyle w:val=\"kestrotext\"/></w:pPr>" +
                                     run_xml("", t(""))  // the empty stretch in front of a match
                                     + run_xml(box, t("X")) +
                                     run_xml("", t(" say") + "<w:br/>" + t(""))  // the line break stays
                                     + run_xml(box, t("X")) + run_xml("", t(" yes")) + other->to_s() + "</w:p>");
    // Five runs from the split plus the untouched one; the paragraph's properties are not counted
    // among the children. The matches sit at indexes 1 and 3.
    ASSERT_EQ(children.size(), 6u);
    // Compares pointers, so it must be the same object and not an equal copy.
    EXPECT_EQ(children.back(), other);  // runs without a match stay as they are
    // The copies are copies: changing one changes neither the template nor the other copies.
    std::static_pointer_cast<Paperloom::Run>(children[1])->add_style("Strong");
    EXPECT_EQ(template_run.to_s(), template_before);
    EXPECT_EQ(children[3]->to_s(), run_xml(box, t("X")));
}

}  // namespace
