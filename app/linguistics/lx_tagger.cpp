/*
 * Filters a tagging engine's tokens by tag; the text comes from a callable, so a fixed copy and
 * live text take the same path through each run.
 */
#include "lx_tagger.hpp"

#include <ranges>

LXTagger::LXTagger(std::unique_ptr<LXTaggingEngine> engine) : tagger_(std::move(engine)) {}

LXTagger::~LXTagger() = default;

void LXTagger::set_tester_string(const QString &text)
{
    tester_string_ = [copy = text] { return copy; };
}

void LXTagger::set_tester_string(TextSource live_text)
{
    tester_string_ = std::move(live_text);
}

QString LXTagger::tester_string_pure() const
{
    // Calling an empty std::function would throw, so with no source set the text is empty and a
    // run finds nothing.
    return tester_string_ ? tester_string_() : QString();
}

void LXTagger::style_using_block(const Block &block)
{
    run_test();
    const QList<LXTagMatch> matches = filter_result_;  // the block may start another run
    for (const LXTagMatch &match : std::views::reverse(matches))
        block(match);
}

void LXTagger::run_test()
{
    // Cleared before the early returns, so an empty filter or text leaves no matches of an earlier
    // run.
    filter_result_.clear();
    if (filter_.isEmpty())
        return;
    const QString text = tester_string_pure();
    if (text.isEmpty())
        return;
    for (const LXTagMatch &token : tagger().lexical_tokens(text)) {
        if (filter_.contains(token.tag))
            filter_result_.append(token);
    }
}

LXTaggingEngine &LXTagger::tagger()
{
    // Also covers a null engine handed to the constructor.
    if (!tagger_)
        tagger_ = make_tagging_engine();
    return *tagger_;
}
