/*
 * Keeps a properties element beside the children and writes it ahead of them. Both it and the
 * style element are made on demand, and add_style puts the style element into the properties at
 * its fixed position, so the two members then share one object.
 */
#include "paperloom/styled_tag_module.hpp"

namespace Paperloom {

XMLTag &StyledTagModule::properties_tag()
{
    // The name derives from the element's own: "w:p" gives "w:pPr".
    if (!properties_tag_)
        properties_tag_ = std::make_shared<XMLTag>(tag_name() + "Pr");
    return *properties_tag_;
}

XMLTag &StyledTagModule::style_tag()
{
    if (!style_tag_) {
        style_tag_ = std::make_shared<XMLTag>(style_tag_name());
        style_tag_->set_self_closing(true);
    }
    return *style_tag_;
}

bool StyledTagModule::add_style(std::string value)
{
    style_tag().add_attribute("w:val", std::move(value));
    return properties_tag().add_child(style_tag_, STYLE_TAG_INDEX);
}

void StyledTagModule::own_parts()
{
    XMLTag::own_parts();
    const auto placed = [this](const std::shared_ptr<XMLTag> &properties) {
        return properties->children().size() > STYLE_TAG_INDEX && properties->children()[STYLE_TAG_INDEX] == style_tag_;
    };
    // Must be found out before the properties are cloned: afterwards their children are copies and
    // no longer equal style_tag_. Without relinking, a change made through the copy's style_tag()
    // would miss the style element that is written.
    const bool style_placed = properties_tag_ && style_tag_ && placed(properties_tag_);
    if (properties_tag_)
        properties_tag_ = std::static_pointer_cast<XMLTag>(properties_tag_->clone());
    if (style_placed)  // the style element in the properties is the style element
        style_tag_ = std::static_pointer_cast<XMLTag>(properties_tag_->children()[STYLE_TAG_INDEX]);
    else if (style_tag_)
        style_tag_ = std::static_pointer_cast<XMLTag>(style_tag_->clone());
}

void StyledTagModule::write_content(std::string &out) const
{
    if (properties_tag_ && !properties_tag_->children().empty())
        properties_tag_->write(out);
    write_children(out);
}

}  // namespace Paperloom
