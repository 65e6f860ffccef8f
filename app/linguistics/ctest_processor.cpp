#include "ctest_processor.hpp"

#include "lx_nth_test_processor.hpp"
#include "lx_tagging_engine.hpp"

#include <algorithm>

CtestProcessor::CtestProcessor(std::unique_ptr<LXTaggingEngine> tagger) : tagger_(std::move(tagger)) {}

CtestProcessor::~CtestProcessor() = default;

QString CtestProcessor::process()
{
    // Gaps go before the emptiness test: a text of empty gaps alone is empty, and the sentence
    // search must never see an empty text.
    remove_all_gaps();
    QString &text = process_string();
    if (is_blank_text(text)) {
        text = QString("");
        return text;
    }
    // The cut starts where the first sentence ends, so the result is that sentence followed by
    // the rest after the cut, without building the two parts apart.
    const qsizetype split = first_sentence_end();
    LXNthTestProcessor &cutter = nthtest_processor();
    cutter.set_gap_every(GAP_EVERY);
    cutter.set_src_string(text);
    text = cutter.style_with_block(split);
    return text;
}

qsizetype CtestProcessor::first_sentence_end()
{
    // The first part is everything up to the end of the sentence that holds the first character,
    // so no character is lost or doubled whatever range the tagger reports. The tagger analyses
    // all it is given, so it sees a beginning of the text, longer each time, until the sentence
    // ends well before the end of what it saw: the text behind that cannot move the break.
    const QString &text = process_string();
    for (qsizetype window = FIRST_SENTENCE_WINDOW;; window *= 4) {
        const bool whole = window >= text.size();
        const QString seen = whole ? text : text.first(window);
        const platform::TextRange sentence = tagger().sentence_range(seen, 0);
        const qsizetype end = std::clamp<qsizetype>(sentence.end(), 0, seen.size());
        if (whole || end + SENTENCE_LOOKAHEAD <= seen.size())
            return end;
    }
}

LXTaggingEngine &CtestProcessor::tagger()
{
    if (!tagger_)
        tagger_ = make_tagging_engine();
    return *tagger_;
}

LXNthTestProcessor &CtestProcessor::nthtest_processor()
{
    if (!nthtest_processor_)
        nthtest_processor_ = std::make_unique<LXNthTestProcessor>();
    return *nthtest_processor_;
}
