#pragma once
// The Word run element "w:r". Nothing styles a run here, so its "w:rPr" stays empty and unwritten.
//
// A run's text is its "w:t" elements in order, with a line feed for every "w:br" (and "w:cr")
// between them. Text added to a run keeps its line breaks as Word reads them: every line feed,
// carriage return, CR LF pair, line separator (U+2028) and paragraph separator (U+2029) becomes a
// "w:br" between the text elements of the lines around it (a reader drops a line feed inside a
// "w:t"). Taking a run's text and setting it again gives the same run.

#include "paperloom/styled_tag_module.hpp"

namespace Paperloom {

class Run : public StyledTagModule {
public:
    Run() : StyledTagModule("w:r") {}
    static std::shared_ptr<Run> create_with_string(std::string text);
    // Adds the text as text elements, with a break for each line break in it.
    bool add_text(std::string text);
    // Replaces all children by the text.
    bool set_text(std::string text);
    // The run-content elements of WordprocessingML.
    const Names *accepted_children() const override;
    NodePtr clone() const override { return cloned(*this); }

    std::string text() const;
    bool text_matches(const Pattern &pattern) const override;
    // text() cut at the pattern's matches (see Pattern::split).
    std::vector<std::string> split_by(const Pattern &pattern) const;

protected:
    const char *class_name() const override { return "Paperloom::Run"; }
};

}  // namespace Paperloom
