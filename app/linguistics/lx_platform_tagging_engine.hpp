#pragma once
// The program's tagging engine: words, word classes and sentences from the platform's linguistic
// tagger, made on first use with the lexical-class schemes and options that the word-class search
// and the C-test share (white space and punctuation omitted, names joined), with "_", the gap
// marker, as punctuation that splits words.

#include "lx_tagging_engine.hpp"

#include <memory>

namespace platform {
class LinguisticTagger;
}

class LXPlatformTaggingEngine : public LXTaggingEngine {
public:
    LXPlatformTaggingEngine();
    ~LXPlatformTaggingEngine() override;

    QList<LXTagMatch> lexical_tokens(const QString &text) override;
    platform::TextRange sentence_range(const QString &text, qsizetype position) override;

private:
    platform::LinguisticTagger &tagger();
    void set_text(const QString &text);

    std::unique_ptr<platform::LinguisticTagger> tagger_;
};
