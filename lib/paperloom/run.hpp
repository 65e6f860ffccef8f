#pragma once
// The Word run element "w:r". Nothing styles a run here, so its "w:rPr" stays empty and unwritten.

#include "paperloom/styled_tag_module.hpp"

namespace Paperloom {

class Run : public StyledTagModule {
public:
    Run() : StyledTagModule("w:r") {}
    static std::shared_ptr<Run> create_with_string(std::string text);
    bool add_text(std::string text);
    bool set_text(std::string text);
    // The run-content elements of WordprocessingML.
    const Names *accepted_children() const override;

protected:
    const char *class_name() const override { return "Paperloom::Run"; }
};

}  // namespace Paperloom
