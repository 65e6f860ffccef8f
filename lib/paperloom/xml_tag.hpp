#pragma once
// The element tree the DOCX body is written from: elements (XMLTag), text leaves (TextNode) and
// the body element (Body).
//
// The tree only writes; nothing reads XML back. Nothing is escaped here: names, attribute values
// and texts are written exactly as handed in, so a caller may put ready-made markup into a text
// leaf. Text that must appear as characters has to be in XML form already (see xml_text.hpp).
//
// The one thing parsed is the tag text handed to an element: all "<", "/" and ">" are dropped,
// then a name of two or more characters followed by whitespace is split off and the first
// name=value pair after it becomes an attribute; otherwise the whole text is the name. A missing
// name is a TypeError ("Nil tagname"); a name with "@,#$%" or starting a line with ":" is a
// std::runtime_error ("Invalid tagname: NAME").
//
// Children are shared, not copied. An element with a list of accepted child names takes only
// those; one without a list takes every element but no text leaf. A refused child is a
// std::runtime_error naming the element's class, and the children stay as they were.

#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Paperloom {

class Pattern;

// A value of the wrong kind where the tree needs a name.
class TypeError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

class Node {
public:
    virtual ~Node() = default;
    virtual const std::string &tag_name() const = 0;
    // Appends the node's XML to `out`.
    virtual void write(std::string &out) const = 0;
    std::string to_s() const;
    // Whether the node's text holds a match of the pattern anywhere.
    virtual bool text_matches(const Pattern &pattern) const = 0;
    // A deep copy of the same kind: nothing of it is shared with the original.
    virtual std::shared_ptr<Node> clone() const = 0;
};
using NodePtr = std::shared_ptr<Node>;

class TextNode : public Node {
public:
    explicit TextNode(std::string value) : string_value_(std::move(value)) {}
    const std::string &tag_name() const override;  // always "textnode"
    void write(std::string &out) const override { out += string_value_; }
    const std::string &string_value() const { return string_value_; }
    void set_string_value(std::string value) { string_value_ = std::move(value); }
    bool text_matches(const Pattern &pattern) const override;
    std::shared_ptr<Node> clone() const override { return std::make_shared<TextNode>(*this); }

private:
    std::string string_value_;
};

class XMLTag : public Node {
public:
    using Attribute = std::pair<std::string, std::string>;
    // No list of accepted children: every element is taken, no text leaf.
    using Names = std::vector<std::string>;

    explicit XMLTag(std::string_view tag_text);

    const std::string &tag_name() const override { return tag_name_; }
    // Sets the name (and possibly one attribute) from a tag text; on a refused name the element
    // keeps its former name.
    void set_tag_name(std::string_view tag_text);
    static const std::string &validate_tag_name(const std::optional<std::string> &name);
    // Adds every name=value pair found in the text.
    void parse_tag_attributes(std::string_view text);

    // Adds the attribute, or replaces its value where it stands.
    const std::string &add_attribute(std::string_view name, std::string value);
    std::optional<std::string> attr(std::string_view name) const;
    const std::vector<Attribute> &attributes() const { return attributes_; }
    void set_attributes(std::vector<Attribute> attributes) { attributes_ = std::move(attributes); }

    XMLTag &operator<<(NodePtr child);
    XMLTag &operator<<(const std::vector<NodePtr> &children);
    bool add_children(const std::vector<NodePtr> &children);
    // Appends, or with `index` puts the child at that position, replacing what stands there
    // (holes up to it stay empty and write nothing).
    bool add_child(NodePtr child, std::optional<std::size_t> index = std::nullopt);
    bool add_child(const std::vector<NodePtr> &children, std::optional<std::size_t> index = std::nullopt);
    bool insert_children(const std::vector<NodePtr> &children, std::size_t index);
    bool insert_child(NodePtr child, std::size_t index);

    bool accepts_child(const Node &child) const;
    virtual const Names *accepted_children() const { return nullptr; }

    // Empty entries are null.
    const std::vector<NodePtr> &children() const { return children_; }
    void set_children(std::vector<NodePtr> children) { children_ = std::move(children); }
    // As long as children(): the children named `name` in their places, null elsewhere.
    std::vector<NodePtr> children_with_tag(std::string_view name) const;

    // True at the first child that answers true.
    bool text_matches(const Pattern &pattern) const override;
    NodePtr clone() const override { return cloned(*this); }

    bool is_self_closing() const { return self_closing_; }
    void set_self_closing(bool value) { self_closing_ = value; }

    void write(std::string &out) const override;

    std::string open_tag() const;
    std::string close_tag() const;
    std::string sc_tag() const;
    std::string attributes_tag() const;
    std::string content_string() const;
    // Appends what content_string gives to `out`.
    virtual void write_content(std::string &out) const;

protected:
    // The qualified class name in refusal messages.
    virtual const char *class_name() const { return "Paperloom::XMLTag"; }
    // A copy of `element` that owns copies of all its parts.
    template <typename T>
    static std::shared_ptr<T> cloned(const T &element)
    {
        auto copy = std::make_shared<T>(element);
        static_cast<XMLTag &>(*copy).own_parts();
        return copy;
    }
    // Replaces every part shared with the original after a copy by a clone of it.
    virtual void own_parts();
    void write_attributes(std::string &out) const;
    void write_children(std::string &out) const;

private:
    void check_accepted(const Node &child) const;
    // Takes a plain name at once; false, changing nothing, for a text that needs parsing.
    bool set_bare_name(std::string_view text);

    std::string tag_name_;
    bool self_closing_ = false;
    std::vector<Attribute> attributes_;
    std::vector<NodePtr> children_;
};

class Body : public XMLTag {
public:
    Body() : XMLTag("w:body") {}
    const Names *accepted_children() const override;
    NodePtr clone() const override { return cloned(*this); }

protected:
    const char *class_name() const override { return "Paperloom::Body"; }
};

}  // namespace Paperloom
