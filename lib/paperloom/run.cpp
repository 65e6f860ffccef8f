/*
 * Fills a run with text and reads it back as one string for matching and cutting. Text goes in
 * unchanged as a single text element, and line breaks become elements only when that is written.
 * Matching and cutting both work on what text() joins, so they see the same string.
 */
#include "paperloom/run.hpp"

#include "paperloom/pattern.hpp"
#include "paperloom/text.hpp"

namespace Paperloom {

namespace {

// Goes by the tag name alone, so a plain XMLTag with one of these names counts.
bool is_break(const Node &child)
{
    return child.tag_name() == "w:br" || child.tag_name() == "w:cr";
}

}  // namespace

std::shared_ptr<Run> Run::create_with_string(std::string text)
{
    auto run = std::make_shared<Run>();
    run->add_text(std::move(text));
    return run;
}

bool Run::add_text(std::string text)
{
    return add_child(Text::create_with_string(std::move(text)));
}

// Clears only the children. The properties element is kept outside them and survives, which
// Paragraph::split_into_runs relies on when it gives a cloned run a new text.
bool Run::set_text(std::string text)
{
    set_children({});
    return add_text(std::move(text));
}

std::string Run::text() const
{
    // Text elements "a" and "b" with a "w:br" between them give "a\nb". Null entries and other
    // children, such as "w:tab", add nothing.
    std::string out;
    for (const NodePtr &child : children()) {
        if (!child)
            continue;
        if (const auto *text = dynamic_cast<const Text *>(child.get()))
            out += text->text();
        else if (is_break(*child))
            out += '\n';
    }
    return out;
}

// Searches the joined text, where XMLTag::text_matches would ask child by child. A match may
// therefore span elements: "name" is found in a run holding "na" and "me".
bool Run::text_matches(const Pattern &pattern) const
{
    return pattern.found_in(text());
}

std::vector<std::string> Run::split_by(const Pattern &pattern) const
{
    return pattern.split(text());
}

// Checked by tag name when a child is added or inserted; set_children does not consult it. "w:rPr"
// is not listed, as the properties element is written separately from the children.
const XMLTag::Names *Run::accepted_children() const
{
    static const Names names{"w:br",
                             "w:contentPart",
                             "w:control",
                             "w:cr",
                             "w:dayLong",
                             "w:dayShort",
                             "w:delText",
                             "w:dirty",
                             "w:drawing",
                             "w:hps",
                             "w:hpsBaseText",
                             "w:hpsRaise",
                             "w:lastRenderedPageBreak",
                             "w:lid",
                             "w:monthLong",
                             "w:monthShort",
                             "w:movie",
                             "w:noBreakHyphen",
                             "w:object",
                             "w:objectEmbed",
                             "w:objectLink",
                             "w:pgNum",
                             "w:ptab",
                             "w:rt",
                             "w:ruby",
                             "w:rubyAlign",
                             "w:rubyBase",
                             "w:rubyPr",
                             "w:softHyphen",
                             "w:sym",
                             "w:t",
                             "w:tab",
                             "w:yearLong",
                             "w:yearShort"};
    return &names;
}

}  // namespace Paperloom
