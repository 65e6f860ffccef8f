#include "paperloom/text.hpp"

namespace Paperloom {

std::shared_ptr<Text> Text::create_with_string(std::string text)
{
    auto element = std::make_shared<Text>();
    element->add_attribute("xml:space", "preserve");
    element->add_child(std::make_shared<TextNode>(std::move(text)));
    return element;
}

const XMLTag::Names *Text::accepted_children() const
{
    static const Names names{"textnode"};
    return &names;
}

}  // namespace Paperloom
