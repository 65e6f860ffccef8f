#include "paperloom/run.hpp"

#include "paperloom/text.hpp"

namespace Paperloom {

std::shared_ptr<Run> Run::create_with_string(std::string text)
{
    auto run = std::make_shared<Run>();
    run->add_text(std::move(text));
    return run;
}

bool Run::add_text(std::string text)
{
    return add_child(Text::create_with_string(std::move(text)));
}

bool Run::set_text(std::string text)
{
    set_children({});
    return add_text(std::move(text));
}

const XMLTag::Names *Run::accepted_children() const
{
    static const Names names{
        "w:br", "w:contentPart", "w:control", "w:cr", "w:dayLong", "w:dayShort", "w:delText",
        "w:dirty", "w:drawing", "w:hps", "w:hpsBaseText", "w:hpsRaise", "w:lastRenderedPageBreak",
        "w:lid", "w:monthLong", "w:monthShort", "w:movie", "w:noBreakHyphen", "w:object",
        "w:objectEmbed", "w:objectLink", "w:pgNum", "w:ptab", "w:rt", "w:ruby", "w:rubyAlign",
        "w:rubyBase", "w:rubyPr", "w:softHyphen", "w:sym", "w:t", "w:tab", "w:yearLong",
        "w:yearShort"};
    return &names;
}

}  // namespace Paperloom
