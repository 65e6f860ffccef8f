#include "paperloom/run.hpp"

#include "paperloom/pattern.hpp"
#include "paperloom/text.hpp"

namespace Paperloom {

namespace {

// The next line break in `text` from `from` on, and its length in bytes; npos when none.
std::size_t find_line_break(std::string_view text, std::size_t from, std::size_t &length)
{
    for (std::size_t at = text.find_first_of("\n\r\xE2", from); at != std::string_view::npos;
         at = text.find_first_of("\n\r\xE2", at + 1)) {
        if (text[at] == '\n') {
            length = 1;
            return at;
        }
        if (text[at] == '\r') {
            length = at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
            return at;
        }
        // U+2028 and U+2029: E2 80 A8, E2 80 A9.
        if (text.substr(at, 2) == "\xE2\x80" && at + 2 < text.size() && (text[at + 2] == '\xA8' || text[at + 2] == '\xA9')) {
            length = 3;
            return at;
        }
    }
    return std::string_view::npos;
}

NodePtr line_break()
{
    auto element = std::make_shared<XMLTag>("w:br");
    element->set_self_closing(true);
    return element;
}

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
    std::size_t start = 0;
    std::size_t length = 0;
    for (std::size_t at = find_line_break(text, 0, length); at != std::string::npos;
         at = find_line_break(text, start, length)) {
        if (at > start)
            add_child(Text::create_with_string(text.substr(start, at - start)));
        add_child(line_break());
        start = at + length;
    }
    if (start == 0)
        return add_child(Text::create_with_string(std::move(text)));
    if (start < text.size())
        add_child(Text::create_with_string(text.substr(start)));
    return true;
}

bool Run::set_text(std::string text)
{
    set_children({});
    return add_text(std::move(text));
}

std::string Run::text() const
{
    std::string out;
    for (const NodePtr &child : children()) {
        if (!child)
            continue;
        if (child->tag_name() == "w:t")
            static_cast<const XMLTag &>(*child).write_content(out);
        else if (is_break(*child))
            out += '\n';
    }
    return out;
}

bool Run::text_matches(const Pattern &pattern) const
{
    return pattern.found_in(text());
}

std::vector<std::string> Run::split_by(const Pattern &pattern) const
{
    return pattern.split(text());
}

const XMLTag::Names *Run::accepted_children() const
{
    static const Names names{
        "w:br", "w:contentPart", "w:control", "w:cr", "w:dayLong", "w:dayShort", "w:delText",
        "w:dirty", "w:drawing", "w:hps", "w:hpsBaseText", "w:hpsRaise", "w:lastRenderedPageBreak",
        "w:lid", "w:monthLong", "w:monthShort", "w:movie", "w:noBreakHyphen", "w:object",
        "w:objectEmbed", "w:objectLink", "w:pgNum", "w:ptab", "w:rt", "w:ruby", "w:rubyAlign",
        "w:rubyBase", "w:rubyPr", "w:softHyphen", "w:sym", "w:t", "w:tab", "w:yearLong",
        "w:yearShort"};
    return &names;
}

}  // namespace Paperloom
