/*
 * Takes the rewriter's current text, has the gapping rules compute a complete new text from it and
 * gives that back to the rewriter, whose answer is returned.
 */
#include "source_text/lx_source_auto_gapping.hpp"

#include "linguistics/lx_gapping_commands.hpp"
#include "source_text/lx_source_text_rewriter.hpp"

LXSourceAutoGapping::LXSourceAutoGapping(LXSourceTextRewriter &rewriter) : rewriter_(rewriter) {}

// Defined here, where LXGappingCommands is complete, as the unique_ptr needs to delete it.
LXSourceAutoGapping::~LXSourceAutoGapping() = default;

bool LXSourceAutoGapping::gap_all_for_tag(const QString &tag)
{
    return rewriter_.replace_text(gapping_commands().gapped_words_of_class(rewriter_.string(), tag));
}

bool LXSourceAutoGapping::create_ctest()
{
    return rewriter_.replace_text(gapping_commands().ctest_of(rewriter_.string()));
}

LXGappingCommands &LXSourceAutoGapping::gapping_commands()
{
    if (!gapping_commands_) {
        // Only the rules: the editor makes each rewritten text one edit of its own.
        gapping_commands_ = std::make_unique<LXGappingCommands>(nullptr);
    }
    return *gapping_commands_;
}
