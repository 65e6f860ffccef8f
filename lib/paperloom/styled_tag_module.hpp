#pragma once
// An element with a properties element ("w:pPr" for a paragraph, "w:rPr" for a run) written
// ahead of its children. The properties element is never one of the children; its positions have
// fixed meanings (the style at STYLE_TAG_INDEX, a paragraph's page break at 1), so a second style
// replaces the first and the style is written first whatever the order of the calls. An empty
// properties element is not written.

#include "paperloom/xml_tag.hpp"

namespace Paperloom {

class StyledTagModule : public XMLTag {
public:
    static constexpr std::size_t STYLE_TAG_INDEX = 0;

    using XMLTag::XMLTag;

    // Made on first request and kept.
    XMLTag &properties_tag();
    // Made on first request, self-closing, and kept.
    XMLTag &style_tag();
    std::string style_tag_name() const { return tag_name() + "Style"; }
    bool add_style(std::string value);

    void write_content(std::string &out) const override;

protected:
    // The children, the properties element and the style element, each a copy of its own.
    void own_parts() override;

private:
    std::shared_ptr<XMLTag> properties_tag_;
    std::shared_ptr<XMLTag> style_tag_;
};

}  // namespace Paperloom
