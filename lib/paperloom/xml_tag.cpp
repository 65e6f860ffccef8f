/*
 * Builds, checks, copies and writes the element tree. A tag text is first tried as a plain name
 * and goes through the patterns only when it needs parsing. Children pass check_accepted in
 * add_child and insert_child, while set_children stores a list unchecked. Writing runs from write
 * through the virtual write_content down to each child, and copying relies on own_parts to replace
 * shared parts by clones.
 */
#include "paperloom/xml_tag.hpp"

#include "paperloom/pattern.hpp"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <algorithm>

namespace Paperloom {

namespace {

// The tag-text patterns, compiled once, multi-line as the tree's rules are written.
const icu::RegexPattern &compiled(const char16_t *source)
{
    UErrorCode status = U_ZERO_ERROR;
    UParseError parse{};
    icu::RegexPattern *pattern =
        icu::RegexPattern::compile(icu::UnicodeString(source), UREGEX_MULTILINE, parse, status);
    if (U_FAILURE(status))
        throw std::logic_error("Paperloom: a tag pattern does not compile");
    return *pattern;  // lives for the program's run
}

const icu::RegexPattern &name_pattern()
{
    // The name group is optional but needs two characters: "w:p w:val=..." gives "w:p", a text
    // starting with whitespace matches without a group, and "a b" does not match at all.
    static const icu::RegexPattern &pattern = compiled(u"^([\\w_][\\w\\d_\\-\\.:]+)?\\s");
    return pattern;
}

const icu::RegexPattern &attribute_pattern()
{
    // Group 1 is the attribute's name and group 2 its value without the quotes: w:val="Title"
    // gives w:val and Title.
    static const icu::RegexPattern &pattern = compiled(u"(\\S+)=[\"']?((?:.(?![\"']?\\s+(?:\\S+)=|[>\"']))+.)[\"']?");
    return pattern;
}

const icu::RegexPattern &invalid_pattern()
{
    static const icu::RegexPattern &pattern = compiled(u"[\\@\\,\\#\\$\\%]|^:");
    return pattern;
}

std::string utf8(const icu::UnicodeString &text)
{
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::unique_ptr<icu::RegexMatcher> matcher(const icu::RegexPattern &pattern, const icu::UnicodeString &text)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> m(pattern.matcher(text, status));
    if (U_FAILURE(status))
        throw std::runtime_error("Paperloom: cannot match a tag text");
    return m;
}

// Drops the characters wherever they stand: "<w:br/>" becomes "w:br".
std::string strip_brackets(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '<' && c != '/' && c != '>')
            out += c;
    return out;
}

// Plain ASCII without whitespace: no pattern can split it, and only the character tests of the
// validation apply. Every tag text the library makes itself takes this road.
bool is_bare_ascii_name(std::string_view text)
{
    // An empty text passes too, as there is no character to fail.
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u > 0x20 && u < 0x7F;
    });
}

const std::string NIL_MESSAGE = "Nil tagname";

}  // namespace

std::string Node::to_s() const
{
    std::string out;
    write(out);
    return out;
}

const std::string &TextNode::tag_name() const
{
    // Static because a reference is returned. Text lists this name among its accepted children,
    // which is how leaves get into a text element.
    static const std::string name = "textnode";
    return name;
}

bool TextNode::text_matches(const Pattern &pattern) const
{
    return pattern.found_in(string_value_);
}

XMLTag::XMLTag(std::string_view tag_text)
{
    set_tag_name(tag_text);
}

void XMLTag::set_tag_name(std::string_view tag_text)
{
    // Covers plain names without building a string or touching ICU; it throws by itself for a
    // refused name.
    if (set_bare_name(tag_text))
        return;
    std::string stripped = strip_brackets(tag_text);
    std::optional<std::string> name;
    // A text such as "<w:br/>" fails the first test for its brackets but is a plain name once they
    // are gone.
    if (is_bare_ascii_name(stripped)) {
        name = std::move(stripped);
    } else {
        const icu::UnicodeString text = icu::UnicodeString::fromUTF8(stripped);
        auto m = matcher(name_pattern(), text);
        UErrorCode status = U_ZERO_ERROR;
        if (m->find(0, status)) {
            const int32_t start = m->start(1, status);
            const icu::UnicodeString group = m->group(1, status);
            parse_tag_attributes(stripped);
            // ICU gives -1 for a group that took no part, as in a text that starts with
            // whitespace. The name then stays absent and validate_tag_name throws the TypeError.
            if (start >= 0)
                name = utf8(group);
        } else {
            // No name followed by whitespace was found, so the whole text is the name, as with a
            // single non-ASCII word.
            name = std::move(stripped);
        }
    }
    // Assigned only after validation has passed, so a throw leaves the former name in place.
    tag_name_ = validate_tag_name(name);
}

bool XMLTag::set_bare_name(std::string_view text)
{
    // Plain ASCII without whitespace and brackets, as every name the library makes itself: no
    // pattern can split it, and a ":" can start a line only at its start.
    bool invalid = !text.empty() && text.front() == ':';
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7F || c == '<' || c == '/' || c == '>')
            return false;
        invalid = invalid || c == '@' || c == ',' || c == '#' || c == '$' || c == '%';
    }
    // Judged after the loop, because a text such as "#a b" holds a refused character and still has
    // to go to parsing, which decides what the name is.
    if (invalid)
        throw std::runtime_error("Invalid tagname: " + std::string(text));
    tag_name_.assign(text.data(), text.size());
    return true;
}

// Returns a reference to the string inside the argument, valid only as long as that lives.
const std::string &XMLTag::validate_tag_name(const std::optional<std::string> &name)
{
    if (!name)
        throw TypeError(NIL_MESSAGE);
    const bool suspicious = std::any_of(name->begin(), name->end(), [](char c) {
        return c == '@' || c == ',' || c == '#' || c == '$' || c == '%' || c == ':';
    });
    // Without line breaks a ":" can start a line only at the start: the names Word's elements
    // have ("w:p", "w:t") need no pattern.
    if (suspicious && is_bare_ascii_name(*name)) {
        // front() is reached only for a name with at least one suspicious character, so it is not
        // empty. "w:p" gets here for its ":" and passes, because the ":" is not at the start.
        const bool invalid = name->front() == ':' || std::any_of(name->begin(), name->end(), [](char c) {
                                 return c == '@' || c == ',' || c == '#' || c == '$' || c == '%';
                             });
        if (invalid)
            throw std::runtime_error("Invalid tagname: " + *name);
    } else if (suspicious) {
        // A ":" is refused only at the start of a line.
        auto m = matcher(invalid_pattern(), icu::UnicodeString::fromUTF8(*name));
        UErrorCode status = U_ZERO_ERROR;
        if (m->find(0, status))
            throw std::runtime_error("Invalid tagname: " + *name);
    }
    return *name;
}

void XMLTag::parse_tag_attributes(std::string_view text)
{
    const icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(text);
    auto m = matcher(attribute_pattern(), unicode);
    UErrorCode status = U_ZERO_ERROR;
    // Pairs go through add_attribute, so for a name found twice the later value wins.
    while (m->find(status) && U_SUCCESS(status))
        add_attribute(utf8(m->group(1, status)), utf8(m->group(2, status)));
}

const std::string &XMLTag::add_attribute(std::string_view name, std::string value)
{
    // A replaced value keeps its position, so attributes are written in the order their names were
    // first added. The returned reference may dangle once another attribute is added.
    for (Attribute &attribute : attributes_) {
        if (attribute.first == name) {
            attribute.second = std::move(value);
            return attribute.second;
        }
    }
    attributes_.emplace_back(std::string(name), std::move(value));
    return attributes_.back().second;
}

// Tells an absent attribute (nullopt) from one with an empty value.
std::optional<std::string> XMLTag::attr(std::string_view name) const
{
    for (const Attribute &attribute : attributes_)
        if (attribute.first == name)
            return attribute.second;
    return std::nullopt;
}

XMLTag &XMLTag::operator<<(NodePtr child)
{
    add_child(std::move(child));
    return *this;
}

XMLTag &XMLTag::operator<<(const std::vector<NodePtr> &children)
{
    add_children(children);
    return *this;
}

bool XMLTag::add_children(const std::vector<NodePtr> &children)
{
    // A refused child throws and ends the loop; the children before it have been added by then.
    for (const NodePtr &child : children)
        add_child(child);
    return true;
}

// The index plays no part for a list: its children are appended in order.
bool XMLTag::add_child(const std::vector<NodePtr> &children, std::optional<std::size_t>)
{
    return add_children(children);
}

bool XMLTag::add_child(NodePtr child, std::optional<std::size_t> index)
{
    if (!child)
        throw TypeError("Paperloom: no child to add");
    // Checked before anything changes, so a refusal leaves the list, its length included, as it
    // was.
    check_accepted(*child);
    if (!index) {
        children_.push_back(std::move(child));
    } else {
        // Position 1 in an empty list resizes it to 2: entry 0 is null and entry 1 takes the
        // child.
        if (*index >= children_.size())
            children_.resize(*index + 1);
        children_[*index] = std::move(child);
    }
    return true;
}

bool XMLTag::insert_children(const std::vector<NodePtr> &children, std::size_t index)
{
    for (std::size_t k = 0; k < children.size(); ++k)
        insert_child(children[k], index + k);
    return true;
}

bool XMLTag::insert_child(NodePtr child, std::size_t index)
{
    if (!child)
        throw TypeError("Paperloom: no child to insert");
    check_accepted(*child);
    // Unlike add_child with an index, this moves later children up instead of replacing one. Past
    // the end, null entries fill the gap first, since insert needs a position within the list:
    // index 3 with one child gives two nulls, then the new child.
    if (index > children_.size())
        children_.resize(index);
    children_.insert(children_.begin() + std::ptrdiff_t(index), std::move(child));
    return true;
}

bool XMLTag::accepts_child(const Node &child) const
{
    const Names *names = accepted_children();
    // Without a list the C++ type decides, which keeps out text leaves. With a list only the tag
    // name counts, whatever the type.
    if (!names)
        return dynamic_cast<const XMLTag *>(&child) != nullptr;
    return std::find(names->begin(), names->end(), child.tag_name()) != names->end();
}

void XMLTag::check_accepted(const Node &child) const
{
    // The message holds the refused child's whole XML, its content included.
    if (!accepts_child(child))
        throw std::runtime_error(std::string(class_name()) + " does not accept child tag " + child.to_s());
}

std::vector<NodePtr> XMLTag::children_with_tag(std::string_view name) const
{
    std::vector<NodePtr> out(children_.size());
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i] && children_[i]->tag_name() == name)
            out[i] = children_[i];
    return out;
}

bool XMLTag::text_matches(const Pattern &pattern) const
{
    // Each child answers for itself, so a match must lie within one child unless a subclass such
    // as Run searches its joined text.
    return std::any_of(children_.begin(), children_.end(),
                       [&pattern](const NodePtr &child) { return child && child->text_matches(pattern); });
}

void XMLTag::own_parts()
{
    // After the member-wise copy in cloned, both elements point to the same children. Each clone
    // call copies its own subtree in turn, so the whole tree is separated. A subclass with further
    // shared parts has to extend this and call it, as StyledTagModule does.
    for (NodePtr &child : children_)
        if (child)
            child = child->clone();
}

void XMLTag::write(std::string &out) const
{
    out += '<';
    out += tag_name_;
    write_attributes(out);
    // A self-closing element writes no content, even when it has children.
    if (self_closing_) {
        out += "/>";
        return;
    }
    out += '>';
    // Virtual, so a subclass can change what stands between the tags: StyledTagModule puts its
    // properties first, Text inserts its breaks.
    write_content(out);
    out += "</";
    out += tag_name_;
    out += '>';
}

void XMLTag::write_attributes(std::string &out) const
{
    for (const Attribute &attribute : attributes_) {
        // The leading space lets the result be appended straight after the tag name, and no
        // attributes give nothing.
        out += ' ';
        out += attribute.first;
        out += "=\"";
        out += attribute.second;
        out += '"';
    }
}

void XMLTag::write_children(std::string &out) const
{
    for (const NodePtr &child : children_)
        if (child)
            child->write(out);
}

void XMLTag::write_content(std::string &out) const
{
    write_children(out);
}

// Ignores the self-closing flag. For an element without that flag, open_tag, content_string and
// close_tag joined together equal to_s.
std::string XMLTag::open_tag() const
{
    std::string out = "<" + tag_name_;
    write_attributes(out);
    return out + ">";
}

std::string XMLTag::close_tag() const
{
    return "</" + tag_name_ + ">";
}

// Gives the self-closing form whatever the flag or the children; for an element with the flag set
// it equals to_s.
std::string XMLTag::sc_tag() const
{
    std::string out = "<" + tag_name_;
    write_attributes(out);
    return out + "/>";
}

std::string XMLTag::attributes_tag() const
{
    std::string out;
    write_attributes(out);
    return out;
}

std::string XMLTag::content_string() const
{
    std::string out;
    write_content(out);
    return out;
}

// Runs and text leaves are refused here; they have to be wrapped in a paragraph first.
const XMLTag::Names *Body::accepted_children() const
{
    static const Names names{"w:p", "w:tbl"};
    return &names;
}

}  // namespace Paperloom
