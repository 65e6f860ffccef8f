#pragma once
// The Word text element "w:t": holds text leaves only.

#include "paperloom/xml_tag.hpp"

namespace Paperloom {

class Text : public XMLTag {
public:
    Text() : XMLTag("w:t") {}
    // A text element with xml:space="preserve" holding one leaf of `text`, unchanged.
    static std::shared_ptr<Text> create_with_string(std::string text);
    const Names *accepted_children() const override;
    NodePtr clone() const override { return cloned(*this); }

    // Whether what one child writes holds a match.
    bool text_matches(const Pattern &pattern) const override;
    // content_string() cut at the pattern's matches (see Pattern::split).
    std::vector<std::string> split_by(const Pattern &pattern) const;

protected:
    const char *class_name() const override { return "Paperloom::Text"; }
};

}  // namespace Paperloom
