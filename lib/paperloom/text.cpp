/*
 * Holds text leaves and turns their line breaks into markup at writing time, leaving the stored
 * text as it was. write_content walks each leaf with find_line_break, copies the stretch before
 * every break and calls write_break between stretches. Reading and cutting use the stored text.
 */
#include "paperloom/text.hpp"

#include "paperloom/pattern.hpp"

#include <algorithm>

namespace Paperloom {

namespace {

// The bytes a line break begins with: line feed, carriage return, and the lead byte of U+2028
// and U+2029 (E2 80 A8, E2 80 A9).
struct BreakBytes {
    // One lookup passes over ordinary bytes; only the three marked ones need the closer tests in
    // find_line_break.
    bool table[256] = {};
    constexpr BreakBytes()
    {
        table[static_cast<unsigned char>('\n')] = table[static_cast<unsigned char>('\r')] = table[0xE2] = true;
    }
};
constexpr BreakBytes BREAK_BYTES;

// The next line break in `text` from `from` on, and its length in bytes; npos when none.
std::size_t find_line_break(std::string_view text, std::size_t from, std::size_t &length)
{
    const std::size_t size = text.size();
    const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
    for (std::size_t at = from; at < size; ++at) {
        if (!BREAK_BYTES.table[bytes[at]])
            continue;
        if (bytes[at] == '\n') {
            length = 1;
            return at;
        }
        if (bytes[at] == '\r') {
            // A CR LF pair counts as one break of two bytes, so "a\r\nb" gives one "w:br" and not
            // two.
            length = at + 1 < size && bytes[at + 1] == '\n' ? 2 : 1;
            return at;
        }
        // 0xE2 also leads other characters, such as the euro sign (E2 82 AC), so the next two
        // bytes decide; the size test keeps them within the text.
        if (at + 2 < size && bytes[at + 1] == 0x80 && (bytes[at + 2] == 0xA8 || bytes[at + 2] == 0xA9)) {
            length = 3;
            return at;
        }
    }
    return std::string_view::npos;
}

}  // namespace

std::shared_ptr<Text> Text::create_with_string(std::string text)
{
    auto element = std::make_shared<Text>();
    // Without this attribute XML readers may drop spaces at the ends of the text. write_break
    // repeats it on every text element it opens.
    element->add_attribute("xml:space", "preserve");
    element->add_child(std::make_shared<TextNode>(std::move(text)));
    return element;
}

const XMLTag::Names *Text::accepted_children() const
{
    static const Names names{"textnode"};
    return &names;
}

std::string Text::text() const
{
    std::string out;
    for (const NodePtr &child : children()) {
        // A leaf gives its raw string; any other child gives its markup.
        if (const auto *leaf = dynamic_cast<const TextNode *>(child.get()))
            out += leaf->string_value();
        else if (child)
            child->write(out);
    }
    return out;
}

bool Text::text_matches(const Pattern &pattern) const
{
    return std::any_of(children().begin(), children().end(),
                       [&pattern](const NodePtr &child) { return child && pattern.found_in(child->to_s()); });
}

std::vector<std::string> Text::split_by(const Pattern &pattern) const
{
    return pattern.split(text());
}

void Text::write_content(std::string &out) const
{
    for (const NodePtr &child : children()) {
        const auto *leaf = dynamic_cast<const TextNode *>(child.get());
        if (!leaf) {
            if (child)
                child->write(out);
            continue;
        }
        const std::string_view text = leaf->string_value();
        std::size_t start = 0;
        std::size_t length = 0;
        // For "a\nb" a break of length 1 is found at 1: "a" is written, then the break, and start
        // becomes 2, from where "b" is written. In "a\n" start ends up equal to the size, so the
        // last text element is empty.
        for (std::size_t at = find_line_break(text, 0, length); at != std::string_view::npos;
             at = find_line_break(text, start, length)) {
            out.append(text, start, at - start);
            write_break(out);
            start = at + length;
        }
        out.append(text, start);
    }
}

void Text::write_break(std::string &out) const
{
    // XMLTag::write has already written the start tag and will write the last end tag, so closing
    // first and opening last keeps the tags balanced and puts "w:br" beside the text elements, not
    // inside one.
    out += "</";
    out += tag_name();
    out += "><w:br/><";
    out += tag_name();
    write_attributes(out);
    out += '>';
}

}  // namespace Paperloom
