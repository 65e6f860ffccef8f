#include "lx_platform_tagging_engine.hpp"

#include "platform/text/linguistic_tagger.hpp"

using platform::LinguisticTagger;
using platform::TextRange;

LXPlatformTaggingEngine::LXPlatformTaggingEngine() = default;
LXPlatformTaggingEngine::~LXPlatformTaggingEngine() = default;

QList<LXTagMatch> LXPlatformTaggingEngine::lexical_tokens(const QString &text)
{
    set_text(text);
    QList<LXTagMatch> tokens;
    LinguisticTagger &t = tagger();
    t.enumerateTagsInRange({0, text.size()}, platform::LinguisticTagScheme::LexicalClass, t.options(),
                           [&tokens](const QString &tag, TextRange token, TextRange sentence, bool &) {
                               tokens.append({tag, token, sentence});
                           });
    return tokens;
}

TextRange LXPlatformTaggingEngine::sentence_range(const QString &text, qsizetype position)
{
    set_text(text);
    return tagger().sentenceRangeForRange({position, 1});
}

LinguisticTagger &LXPlatformTaggingEngine::tagger()
{
    // The schemes are those for German whatever the text: the tagger picks the word rules of the
    // text's own language by itself.
    if (!tagger_) {
        tagger_ = std::make_unique<LinguisticTagger>(
            LinguisticTagger::availableTagSchemesForLanguage(QStringLiteral("de")),
            LinguisticTagger::OmitWhitespace | LinguisticTagger::OmitPunctuation | LinguisticTagger::JoinNames);
        // "_" is the gap marker: in "_Haus_" the word inside a gap keeps its class, and the
        // markers around it are punctuation rather than part of the word.
        tagger_->setUnderscoreIsPunctuation(true);
    }
    return *tagger_;
}

void LXPlatformTaggingEngine::set_text(const QString &text)
{
    // The tagger analyses a string once; handing it the same text again would throw that away.
    if (!tagger_ || tagger().string() != text)
        tagger().setString(text);
}

std::unique_ptr<LXTaggingEngine> make_tagging_engine()
{
    return std::make_unique<LXPlatformTaggingEngine>();
}
