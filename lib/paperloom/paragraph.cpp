#include "paperloom/paragraph.hpp"

#include "paperloom/run.hpp"
#include "paperloom/text.hpp"

namespace Paperloom {

std::shared_ptr<Paragraph> Paragraph::create_with_string(std::string text, const ParagraphOptions &options)
{
    auto paragraph = std::make_shared<Paragraph>();
    paragraph->add_run_with_text(std::move(text));
    if (options.pstyle)
        paragraph->add_style(*options.pstyle);
    if (options.pagebreak)
        paragraph->add_pagebreak_before();
    return paragraph;
}

std::vector<std::string_view> Paragraph::split_pieces(std::string_view text)
{
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t at = text.find("\n\n"); at != std::string_view::npos; at = text.find("\n\n", start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + 2;
    }
    pieces.push_back(text.substr(start));
    while (!pieces.empty() && pieces.back().empty())
        pieces.pop_back();
    return pieces;
}

std::vector<std::shared_ptr<Paragraph>> Paragraph::paragraphs_for_string(std::string_view text,
                                                                         const ParagraphOptions &options)
{
    std::vector<std::shared_ptr<Paragraph>> paragraphs;
    for (std::string_view piece : split_pieces(text))
        paragraphs.push_back(create_with_string(std::string(piece), options));
    return paragraphs;
}

bool Paragraph::add_run_with_text(std::string text)
{
    auto run = std::make_shared<Run>();
    run->add_child(Text::create_with_string(std::move(text)));
    return add_child(std::move(run));
}

bool Paragraph::add_pagebreak_before()
{
    auto pagebreak = std::make_shared<XMLTag>("w:pageBreakBefore");
    pagebreak->set_self_closing(true);
    return properties_tag().add_child(std::move(pagebreak), 1);
}

const XMLTag::Names *Paragraph::accepted_children() const
{
    static const Names names{"w:pPr", "w:r"};
    return &names;
}

}  // namespace Paperloom
