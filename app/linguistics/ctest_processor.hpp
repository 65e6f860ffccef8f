#pragma once
// The C-test: the first sentence stays whole, and in the rest of the text the second half of every
// fifth word becomes a gap, for at most 25 words. Old gaps go first, everywhere, each leaving its
// first answer; the sentence and the words are found in the text so left.

#include "lx_string_processor.hpp"
#include "lx_tagging_engine.hpp"

#include <functional>
#include <memory>

class LXNthTestProcessor;

class CtestProcessor : public LXStringProcessor {
public:
    static constexpr int GAP_EVERY = 5;

    // The sentence search comes from `tagger`, or from the program's tagging engine, made on first
    // use, when none is given.
    explicit CtestProcessor(std::unique_ptr<LXTaggingEngine> tagger = nullptr);
    ~CtestProcessor() override;

    // The C-test of the text given with set_src_string; the empty text when nothing but one
    // trailing line break is left once its gaps are removed.
    QString process() override;
    int gap_every() const { return GAP_EVERY; }

private:
    static constexpr qsizetype FIRST_SENTENCE_WINDOW = 4096;
    static constexpr qsizetype SENTENCE_LOOKAHEAD = 512;

    qsizetype first_sentence_end();
    LXTaggingEngine &tagger();
    LXNthTestProcessor &nthtest_processor();

    std::unique_ptr<LXTaggingEngine> tagger_;
    std::unique_ptr<LXNthTestProcessor> nthtest_processor_;
};
