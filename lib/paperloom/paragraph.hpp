#pragma once
// The Word paragraph element "w:p", and the builders that turn plain text into paragraphs.
//
// Every paragraph built from a text has the same shape: an optional "w:pPr" (style, page break),
// then one run holding one "w:t" with the whole text unchanged; a single line feed stays in it
// and is written as a break (see text.hpp).
// paragraphs_for_string cuts the text at every "\n\n" (left to right, not overlapping): leading
// and inner empty pieces count, trailing empty pieces are dropped, so "" gives no paragraph.

#include "paperloom/styled_tag_module.hpp"

#include <optional>
#include <string>
#include <vector>

namespace Paperloom {

class Run;

// What a paragraph builder reads of a replacement record.
struct ParagraphOptions {
    std::optional<std::string> pstyle;  // the paragraph style id; absent: the template's default
    bool pagebreak = false;             // a page break before every paragraph built
};

class Paragraph : public StyledTagModule {
public:
    Paragraph() : StyledTagModule("w:p") {}

    static std::shared_ptr<Paragraph> create_with_string(std::string text, const ParagraphOptions &options = {});
    static std::vector<std::shared_ptr<Paragraph>> paragraphs_for_string(std::string_view text,
                                                                         const ParagraphOptions &options = {});
    // The pieces paragraphs_for_string makes paragraphs of.
    static std::vector<std::string_view> split_pieces(std::string_view text);

    bool add_run_with_text(std::string text);
    bool add_pagebreak_before();
    const Names *accepted_children() const override;
    NodePtr clone() const override { return cloned(*this); }

    // Replaces every run whose text holds a match by one run per piece of its split_by: a clone
    // of `template_run` for each match, a clone of the run itself for each stretch between
    // matches, each given its piece as text. Other children stay. Returns the new children.
    const std::vector<NodePtr> &split_into_runs(const Pattern &pattern, const Run &template_run);

protected:
    const char *class_name() const override { return "Paperloom::Paragraph"; }
};

}  // namespace Paperloom
