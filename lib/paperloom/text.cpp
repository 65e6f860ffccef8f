#include "paperloom/text.hpp"

#include "paperloom/pattern.hpp"

#include <algorithm>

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

bool Text::text_matches(const Pattern &pattern) const
{
    return std::any_of(children().begin(), children().end(),
                       [&pattern](const NodePtr &child) { return child && pattern.found_in(child->to_s()); });
}

std::vector<std::string> Text::split_by(const Pattern &pattern) const
{
    return pattern.split(content_string());
}

}  // namespace Paperloom
