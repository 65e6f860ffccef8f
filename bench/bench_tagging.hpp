#pragma once
// The word-class tagger as the program's tagging engine sets it up (options and the "_" handling),
// and one whole tagging pass over a text, for the benchmarks that compare against it.

#include "platform/text/linguistic_tagger.hpp"

#include <QString>
#include <cstdint>
#include <memory>

inline constexpr platform::LinguisticTagger::Options kBenchTagOptions = platform::LinguisticTagger::OmitWhitespace |
                                                                        platform::LinguisticTagger::OmitPunctuation |
                                                                        platform::LinguisticTagger::JoinNames;

inline std::unique_ptr<platform::LinguisticTagger> makeBenchTagger()
{
    auto tagger = std::make_unique<platform::LinguisticTagger>(
        platform::LinguisticTagger::availableTagSchemesForLanguage(QStringLiteral("de")), kBenchTagOptions);
    tagger->setUnderscoreIsPunctuation(true);
    return tagger;
}

// Tags the whole text and returns the number of nouns found.
inline int64_t tagNouns(platform::LinguisticTagger &tagger, const QString &text)
{
    int64_t nouns = 0;
    tagger.setString(text);
    tagger.enumerateTagsInRange({0, text.size()}, platform::LinguisticTagScheme::LexicalClass, kBenchTagOptions,
                                [&](const QString &tag, platform::TextRange, platform::TextRange, bool &) {
                                    nouns += tag == platform::LinguisticTag::Noun ? 1 : 0;
                                });
    return nouns;
}
