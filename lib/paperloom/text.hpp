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

protected:
    const char *class_name() const override { return "Paperloom::Text"; }
};

}  // namespace Paperloom
