// The element tree: tag texts, attributes, accepted children and writing.

#include "paperloom/paragraph.hpp"
#include "paperloom/pattern.hpp"
#include "paperloom/run.hpp"
#include "paperloom/text.hpp"
#include "paperloom/xml_tag.hpp"

#include <gtest/gtest.h>

#include <functional>

using namespace Paperloom;

namespace {

// The attributes are compared as a list, so their order counts as well as their names and values.
struct TagTextCase {
    std::string tag_text;
    std::string name;
    std::vector<XMLTag::Attribute> attributes;
};

void PrintTo(const TagTextCase &c, std::ostream *os)
{
    // The empty text by a name: printed as "" it names no case.
    *os << (c.tag_text.empty() ? std::string("no tag text") : testing::PrintToString(c.tag_text));
}

class TagTextTest : public testing::TestWithParam<TagTextCase> {};

TEST_P(TagTextTest, GivesNameAndAttributes)
{
    const TagTextCase &c = GetParam();
    const XMLTag tag(c.tag_text);
    EXPECT_EQ(tag.tag_name(), c.name);
    EXPECT_EQ(tag.attributes(), c.attributes);
    // Neither the slash in "w:pageBreakBefore/" nor the one in "</w:body>" sets this flag. The
    // tests that want a self-closing element call set_self_closing.
    EXPECT_FALSE(tag.is_self_closing());
}

// The tag text may be bare or in angle brackets, and a value may stand in double quotes, in single
// quotes or in none. An empty tag text gives an empty name without an error, whereas a leading
// blank is refused in the next table.
INSTANTIATE_TEST_SUITE_P(
    Parsing, TagTextTest,
    testing::Values(
        TagTextCase{"w:body", "w:body", {}}, TagTextCase{"<w:body>", "w:body", {}},
        TagTextCase{"</w:body>", "w:body", {}},
        TagTextCase{"w:pageBreakBefore/", "w:pageBreakBefore", {}},  // a slash does not close it
        TagTextCase{"w:t xml:space=\"preserve\"", "w:t", {{"xml:space", "preserve"}}},
        TagTextCase{"w:t a='bc'", "w:t", {{"a", "bc"}}}, TagTextCase{"w:t a=bc", "w:t", {{"a", "bc"}}},
        TagTextCase{"w:t a='1/2'", "w:t", {{"a", "12"}}},  // slashes go from values too
        TagTextCase{"w:t a=\"x y\"", "w:t", {{"a", "x y"}}},
        TagTextCase{"w:t a=\"12\" b=\"34\"", "w:t", {{"a", "12"}, {"b", "34"}}},
        TagTextCase{"w:t a=\"1\"", "w:t", {{"a", "\"1"}}},  // the pattern needs two characters inside quotes
        TagTextCase{"p x=\"12\"", "p x=\"12\"", {}},        // a one-character name is not split off
        TagTextCase{"", "", {}}, TagTextCase{"w:ä", "w:ä", {}},
        TagTextCase{"w:p\u00a0", "w:p", {}}));  // a no-break space separates like a blank

// type_error says which of the two exception types must arrive, and message must equal what() in
// full.
struct RefusedTagCase {
    std::string tag_text;
    bool type_error;
    std::string message;
};

void PrintTo(const RefusedTagCase &c, std::ostream *os)
{
    *os << testing::PrintToString(c.tag_text);
}

class RefusedTagTest : public testing::TestWithParam<RefusedTagCase> {};

TEST_P(RefusedTagTest, ThrowsItsError)
{
    const RefusedTagCase &c = GetParam();
    // Handlers are tried in order, so TypeError has to come first: if it derives from
    // std::runtime_error, the second handler would otherwise take it and the two kinds could not
    // be told apart. FAIL() records the failure and returns, so an accepted tag text cannot pass
    // unnoticed.
    try {
        XMLTag tag(c.tag_text);
        FAIL() << "accepted " << tag.tag_name();
    } catch (const TypeError &error) {
        EXPECT_TRUE(c.type_error);
        EXPECT_EQ(std::string(error.what()), c.message);
    } catch (const std::runtime_error &error) {
        EXPECT_FALSE(c.type_error);
        EXPECT_EQ(std::string(error.what()), c.message);
    }
}

// A blank or tab in front leaves no name to read and gives the TypeError. A name with a character
// that is not allowed, or one that starts with a colon, gives the runtime_error with the whole tag
// text repeated, line feed included.
INSTANTIATE_TEST_SUITE_P(Parsing, RefusedTagTest,
                         testing::Values(RefusedTagCase{" w:p", true, "Nil tagname"},
                                         RefusedTagCase{"\tw:p", true, "Nil tagname"},
                                         RefusedTagCase{"w#p", false, "Invalid tagname: w#p"},
                                         RefusedTagCase{"w@p", false, "Invalid tagname: w@p"},
                                         RefusedTagCase{"w,p", false, "Invalid tagname: w,p"},
                                         RefusedTagCase{"w$p", false, "Invalid tagname: w$p"},
                                         RefusedTagCase{"w%p", false, "Invalid tagname: w%p"},
                                         RefusedTagCase{":w", false, "Invalid tagname: :w"},
                                         RefusedTagCase{"a\n:w", false, "Invalid tagname: a\n:w"}));

TEST(XMLTag, RenamingKeepsTheOldNameOnRefusal)
{
    XMLTag tag("w:p");
    // The new name is checked before it is stored, so the exception leaves the element as it was.
    EXPECT_THROW(tag.set_tag_name("w#p"), std::runtime_error);
    EXPECT_EQ(tag.tag_name(), "w:p");
    EXPECT_TRUE(XMLTag("w:p").to_s() == "<w:p></w:p>");
    EXPECT_EQ(XMLTag("").to_s(), "<></>");
}

TEST(XMLTag, AttributeReplacedInItsPlace)
{
    XMLTag tag("x");
    tag.add_attribute("a", "1");
    tag.add_attribute("b", "2");
    // The name is already there, so only its value changes: "a" keeps its place in front of "b"
    // and no second "a" is written.
    tag.add_attribute("a", "3");
    EXPECT_EQ(tag.to_s(), "<x a=\"3\" b=\"2\"></x>");
    EXPECT_EQ(tag.attr("b"), "2");
    // An attribute that was never added gives no value at all, which a caller can tell from an
    // empty one.
    EXPECT_EQ(tag.attr("c"), std::nullopt);
}

// Which parent takes which child, and the message of a refusal.
struct ChildCase {
    std::string label;
    // Functions instead of finished nodes: the table is built once when the tests are registered,
    // and each test then makes its own parent and child, so no tree is shared between tests.
    std::function<std::shared_ptr<XMLTag>()> parent;
    std::function<NodePtr()> child;
    std::string error;  // empty: accepted
};

void PrintTo(const ChildCase &c, std::ostream *os)
{
    *os << c.label;
}

class AcceptedChildTest : public testing::TestWithParam<ChildCase> {};

TEST_P(AcceptedChildTest, AcceptsOrRefusesWithItsMessage)
{
    const ChildCase &c = GetParam();
    auto parent = c.parent();
    // Taken before the attempt and compared at the end, to show that a refused child leaves
    // nothing behind in its parent.
    const std::string before = parent->to_s();
    if (c.error.empty()) {
        EXPECT_TRUE(parent->add_child(c.child()));
        EXPECT_EQ(parent->children().size(), 1u);
        return;
    }
    try {
        parent->add_child(c.child());
        FAIL() << "accepted";
    } catch (const std::runtime_error &error) {
        EXPECT_EQ(std::string(error.what()), c.error);
    }
    EXPECT_EQ(parent->to_s(), before);
}

auto text_leaf(std::string text)
{
    // The text is captured by value because the returned function runs long after this call has
    // ended.
    return [text] { return NodePtr(std::make_shared<TextNode>(text)); };
}
auto element(std::string name)
{
    return [name] { return NodePtr(std::make_shared<XMLTag>(name)); };
}
// Returns a pointer to the concrete type, which converts to both function types of ChildCase. That
// is why make<Run>() can stand as a parent in one row and as a child in another.
template <class T>
auto make()
{
    return [] { return std::make_shared<T>(); };
}

// A refusal names the class of the parent and then what the child writes: "abc" for a leaf,
// "<w:r></w:r>" for an element. The kind of node decides and not its look, so a paragraph refuses
// a text leaf even when its text is "<w:t/>". A plain element takes any element name tried here
// but no text, and Text is the other way round.
INSTANTIATE_TEST_SUITE_P(Acceptance, AcceptedChildTest,
                         testing::Values(ChildCase{"BodyTakesParagraph", make<Body>(), element("w:p"), ""},
                                         ChildCase{"BodyTakesTable", make<Body>(), element("w:tbl"), ""},
                                         ChildCase{"BodyRefusesText", make<Body>(), text_leaf("abc"),
                                                   "Paperloom::Body does not accept child tag abc"},
                                         ChildCase{"BodyRefusesRun", make<Body>(), element("w:r"),
                                                   "Paperloom::Body does not accept child tag <w:r></w:r>"},
                                         ChildCase{"PlainTakesElement", [] { return std::make_shared<XMLTag>("w:p"); },
                                                   element("w:anything"), ""},
                                         ChildCase{"PlainRefusesText", [] { return std::make_shared<XMLTag>("w:p"); },
                                                   text_leaf("abc"), "Paperloom::XMLTag does not accept child tag abc"},
                                         ChildCase{"TextTakesLeaf", make<Text>(), text_leaf("abc"), ""},
                                         ChildCase{"TextRefusesElement", make<Text>(), element("w:r"),
                                                   "Paperloom::Text does not accept child tag <w:r></w:r>"},
                                         ChildCase{"RunTakesSym", make<Run>(), element("w:sym"), ""},
                                         ChildCase{"RunTakesRuby", make<Run>(), element("w:rubyBase"), ""},
                                         ChildCase{"RunRefusesProperties", make<Run>(), element("w:rPr"),
                                                   "Paperloom::Run does not accept child tag <w:rPr></w:rPr>"},
                                         ChildCase{"ParagraphTakesRun", make<Paragraph>(), make<Run>(), ""},
                                         ChildCase{"ParagraphRefusesText", make<Paragraph>(), text_leaf("<w:t/>"),
                                                   "Paperloom::Paragraph does not accept child tag <w:t/>"}),
                         [](const testing::TestParamInfo<ChildCase> &info) { return info.param.label; });

TEST(XMLTag, ListStopsAtTheFirstRefusal)
{
    Body body;
    const std::vector<NodePtr> children{std::make_shared<XMLTag>("w:p"), std::make_shared<XMLTag>("w:r")};
    // A list is added member by member, not as a whole or not at all: the paragraph in front of
    // the refused run stays in the body. A caller that catches the exception has to reckon with
    // the part already added.
    EXPECT_THROW(body << children, std::runtime_error);
    EXPECT_EQ(body.to_s(), "<w:body><w:p></w:p></w:body>");
}

TEST(XMLTag, IndexReplacesAndLeavesSilentHoles)
{
    XMLTag tag("w:pPr");
    // Index 1 in an empty element makes two slots, and slot 0 holds a null pointer. Code that
    // walks children() must therefore check each entry; writing passes over the hole.
    tag.add_child(std::make_shared<XMLTag>("b"), 1);
    ASSERT_EQ(tag.children().size(), 2u);
    EXPECT_EQ(tag.children()[0], nullptr);
    EXPECT_EQ(tag.to_s(), "<w:pPr><b></b></w:pPr>");
    // With an index, add_child puts the child into that slot and moves nothing: "a" fills the hole
    // at 0 and "c" takes the place of "b" at 1.
    tag.add_child(std::make_shared<XMLTag>("a"), 0);
    tag.add_child(std::make_shared<XMLTag>("c"), 1);
    EXPECT_EQ(tag.to_s(), "<w:pPr><a></a><c></c></w:pPr>");
    // A list with an index is appended member by member.
    tag.add_child(std::vector<NodePtr>{std::make_shared<XMLTag>("d"), std::make_shared<XMLTag>("e")}, 0);
    EXPECT_EQ(tag.to_s(), "<w:pPr><a></a><c></c><d></d><e></e></w:pPr>");
    // insert_child makes room instead: "z" goes to 1, and "c", "d" and "e" each move up by one.
    tag.insert_child(std::make_shared<XMLTag>("z"), 1);
    EXPECT_EQ(tag.to_s(), "<w:pPr><a></a><z></z><c></c><d></d><e></e></w:pPr>");
    // The result keeps the positions of children(), with null where the name differs. "c" is at 2
    // behind "a" and "z", so it is found at 2 here as well, not at 0.
    EXPECT_EQ(tag.children_with_tag("c")[2]->tag_name(), "c");
    EXPECT_EQ(tag.children_with_tag("c")[0], nullptr);
}

TEST(XMLTag, WritesTheWorkedExampleVerbatim)
{
    Body body;
    auto p = std::make_shared<XMLTag>("w:p");
    // The body holds the same object as p, so what is added to p afterwards still appears when the
    // body is written.
    body.add_child(p);
    auto t = std::make_shared<Text>();
    t->add_attribute("xml:space", "preserve");
    t->add_child(std::make_shared<TextNode>("abc"));
    p->add_child(t);
    auto s = std::make_shared<XMLTag>("w:sym");
    s->add_attribute("w:font", "Symbol");
    s->add_attribute("w:char", "F07F");
    s->set_self_closing(true);
    p->add_child(s);
    EXPECT_EQ(s->to_s(), "<w:sym w:font=\"Symbol\" w:char=\"F07F\"/>");
    EXPECT_EQ(body.to_s(), "<w:body><w:p><w:t xml:space=\"preserve\">abc</w:t>"
                           "<w:sym w:font=\"Symbol\" w:char=\"F07F\"/></w:p></w:body>");
    // Without the self-closing flag an element that has no children still writes both its tags.
    EXPECT_EQ(Body().to_s(), "<w:body></w:body>");
    // A self-closing element writes no children; a text leaf with markup is written unchanged.
    p->set_self_closing(true);
    EXPECT_EQ(p->to_s(), "<w:p/>");
    EXPECT_EQ(TextNode("<w:sym w:font=\"Symbol\" w:char=\"F07F\"/>").to_s(),
              "<w:sym w:font=\"Symbol\" w:char=\"F07F\"/>");
}

TEST(XMLTag, TextMatchesWhenOneChildDoes)
{
    const Pattern pattern("b+");
    XMLTag tag("w:p");
    EXPECT_FALSE(tag.text_matches(pattern));
    // Index 2 leaves null entries at 0 and 1, and the search has to step over them.
    tag.add_child(Run::create_with_string("a"), 2);  // holes before it answer nothing
    EXPECT_FALSE(tag.text_matches(pattern));
    tag.add_child(Run::create_with_string("abb"));
    EXPECT_TRUE(tag.text_matches(pattern));
    EXPECT_TRUE(TextNode("xbx").text_matches(pattern));
    // A text element asks what its children write; a plain element only its children.
    auto text = std::make_shared<Text>();
    // add_child would refuse this element, as the acceptance table shows, but set_children takes
    // it. The text element then writes "<bb></bb>", and the pattern finds its match in that
    // markup.
    text->set_children({std::make_shared<XMLTag>("bb")});
    EXPECT_TRUE(text->text_matches(pattern));
    XMLTag named("bb");
    // The name alone does not count: a plain element without children has nothing to ask.
    EXPECT_FALSE(named.text_matches(pattern));
}

TEST(XMLTag, CloneIsDeepAndOfTheSameKind)
{
    Paragraph paragraph;
    paragraph.add_run_with_text("a");
    paragraph.add_style("kestrotext");
    // The cast gives null if clone() returns a plain XMLTag, so this checks the class of the copy
    // as well as its content.
    const auto copy = std::dynamic_pointer_cast<Paragraph>(paragraph.clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->to_s(), paragraph.to_s());
    // The new style takes the place of the one copied along; the expected text below holds "hints"
    // alone.
    copy->add_style("hints");
    copy->add_run_with_text("b");
    // The first child is the run, although w:pPr is written in front of it, so the properties are
    // not counted among the children. Changing this run shows whether the copy shares it with the
    // paragraph it was made from.
    std::static_pointer_cast<Paperloom::Run>(copy->children()[0])->set_text("c");
    // Compared with a paragraph built afresh, since by now the copy has a new style, a new text
    // and a second run.
    EXPECT_EQ(paragraph.to_s(), Paragraph::create_with_string("a", {"kestrotext"})->to_s());
    EXPECT_EQ(copy->to_s(),
              "<w:p><w:pPr><w:pStyle w:val=\"hints\"/></w:pPr><w:r><w:t xml:space=\"preserve\">c</w:t></w:r>"
              "<w:r><w:t xml:space=\"preserve\">b</w:t></w:r></w:p>");
    EXPECT_NE(std::dynamic_pointer_cast<Body>(Body().clone()), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<Text>(Text().clone()), nullptr);
}

}  // namespace
