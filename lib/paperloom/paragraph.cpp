/*
 * Builds paragraphs from plain text and recuts the runs of an existing paragraph at pattern
 * matches. For building, split_pieces yields views, paragraphs_for_string copies each into a
 * string of its own, and create_with_string wraps it in one run before the properties element gets
 * its style and page break. For recutting, split_into_runs asks each run whether and where it
 * matches, then swaps in a whole new child list at the end.
 */
#include "paperloom/paragraph.hpp"

#include "paperloom/pattern.hpp"
#include "paperloom/run.hpp"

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

// The views point into the caller's text and are valid only while it is. "a\n\n\nb" is cut at the
// first pair and gives "a" and "\nb".
std::vector<std::string_view> Paragraph::split_pieces(std::string_view text)
{
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t at = text.find("\n\n"); at != std::string_view::npos; at = text.find("\n\n", start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + 2;
    }
    // start is at most text.size(), where substr gives an empty view, so "a\n\n" gives "a" and "",
    // and the loop below drops the "".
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
    return add_child(Run::create_with_string(std::move(text)));
}

bool Paragraph::add_pagebreak_before()
{
    auto pagebreak = std::make_shared<XMLTag>("w:pageBreakBefore");
    pagebreak->set_self_closing(true);
    // Position 1 leaves position 0 to the style; without a style that slot is a null entry. A
    // second call replaces the element instead of adding another.
    return properties_tag().add_child(std::move(pagebreak), 1);
}

const std::vector<NodePtr> &Paragraph::split_into_runs(const Pattern &pattern, const Run &template_run)
{
    std::vector<NodePtr> split;
    for (const NodePtr &child : children()) {
        const auto *run = dynamic_cast<const Run *>(child.get());
        // A null child fails the cast as well, so an empty entry keeps its place.
        if (!run || !run->text_matches(pattern)) {
            split.push_back(child);
            continue;
        }
        const std::vector<std::string> pieces = run->split_by(pattern);
        // The parity holds because split gives a stretch even before a match at the very start:
        // "ab" cut at "a" gives "", "a", "b", and the first run gets an empty text.
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            // Stretches and matches take turns, a stretch first.
            const bool match = i % 2 == 1;
            auto piece = std::static_pointer_cast<Run>(match ? template_run.clone() : run->clone());
            // The clone is deep, so neither the template nor the original run changes; set_text
            // replaces its children and leaves its properties element.
            piece->set_text(pieces[i]);
            split.push_back(std::move(piece));
        }
    }
    // Done after the loop, since the loop walks the list that this replaces.
    set_children(std::move(split));
    return children();
}

const XMLTag::Names *Paragraph::accepted_children() const
{
    static const Names names{"w:pPr", "w:r"};
    return &names;
}

}  // namespace Paperloom
