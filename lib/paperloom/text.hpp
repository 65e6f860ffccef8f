#pragma once
// The Word text element "w:t": holds text leaves only.
//
// Word has no line break inside a text element (readers drop a line feed there), so a text
// element is written with every line feed, carriage return, CR LF pair, line separator (U+2028)
// and paragraph separator (U+2029) of its leaves as a break between two text elements:
// "a\nb" is written <w:t …>a</w:t><w:br/><w:t …>b</w:t>, each text element with the attributes of
// this one. Everything else of the leaves is written unchanged.

#include "paperloom/xml_tag.hpp"

namespace Paperloom {

class Text : public XMLTag {
public:
    Text() : XMLTag("w:t") {}
    // A text element with xml:space="preserve" holding one leaf of `text`, unchanged.
    static std::shared_ptr<Text> create_with_string(std::string text);
    const Names *accepted_children() const override;
    NodePtr clone() const override { return cloned(*this); }

    // What its children hold, as they were handed in.
    std::string text() const;
    // Whether what one child writes holds a match.
    bool text_matches(const Pattern &pattern) const override;
    // text() cut at the pattern's matches (see Pattern::split).
    std::vector<std::string> split_by(const Pattern &pattern) const;

    void write_content(std::string &out) const override;

protected:
    const char *class_name() const override { return "Paperloom::Text"; }

private:
    // Ends this text element, breaks the line and opens the next text element.
    void write_break(std::string &out) const;
};

}  // namespace Paperloom
