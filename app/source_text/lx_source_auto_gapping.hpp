#pragma once
// The editor's automatic gapping: every word of one word class made a gap, and the text replaced
// by its C-test. The rules are LXGappingCommands' (the tagger and the C-test processor, made on
// first use); each rewritten text goes to the document as one undoable edit.

#include <QString>
#include <memory>

class LXGappingCommands;
class LXSourceTextRewriter;

class LXSourceAutoGapping {
public:
    explicit LXSourceAutoGapping(LXSourceTextRewriter &rewriter);
    ~LXSourceAutoGapping();

    // Gaps every word of the class `tag` not yet in a gap; true if the text changed.
    bool gap_all_for_tag(const QString &tag);
    // Replaces the text by its C-test; true if it changed.
    bool create_ctest();
    LXGappingCommands &gapping_commands();

private:
    LXSourceTextRewriter &rewriter_;
    std::unique_ptr<LXGappingCommands> gapping_commands_;
};
