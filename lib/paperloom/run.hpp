#pragma once
// The Word run element "w:r". Nothing styles a run here, so its "w:rPr" stays empty and unwritten.
//
// A run's text is the text of its "w:t" elements in order, with a line feed for every "w:br"
// (and "w:cr") between them; a text element writes the line breaks in it as breaks (see text.hpp).

#include "paperloom/styled_tag_module.hpp"

namespace Paperloom {

class Run : public StyledTagModule {
public:
    Run() : StyledTagModule("w:r") {}
    static std::shared_ptr<Run> create_with_string(std::string text);
    // Adds a text element holding the text.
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
