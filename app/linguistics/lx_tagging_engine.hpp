#pragma once
// What the word-class search and the C-test need of a linguistic tagger. The program's engine
// wraps platform::LinguisticTagger; tests give a fake.

#include "platform/text/text_range.hpp"

#include <QList>
#include <QString>
#include <memory>

// One word that the tagger classified: its lexical-class tag ("Noun", "Verb", "Adjective",
// "Adverb", "Pronoun", or another name), its range and the range of its sentence, as UTF-16
// offsets into the text that was tagged.
struct LXTagMatch {
    QString tag;
    platform::TextRange range;
    platform::TextRange sentence_range;

    friend bool operator==(const LXTagMatch &, const LXTagMatch &) = default;
};

class LXTaggingEngine {
public:
    virtual ~LXTaggingEngine() = default;

    // Every word of `text` in text order, with its tag: whitespace and punctuation (the gap marker
    // "_" included) are never reported, and names of several words come as one.
    virtual QList<LXTagMatch> lexical_tokens(const QString &text) = 0;
    // The range of the sentence that holds the character at `position` of `text`.
    virtual platform::TextRange sentence_range(const QString &text, qsizetype position) = 0;
};

// The program's engine, on the platform's linguistic tagger.
std::unique_ptr<LXTaggingEngine> make_tagging_engine();
