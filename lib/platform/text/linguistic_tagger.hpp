#pragma once
// The linguistic tagger: splits a string into tokens and sentences and tags each token in one of
// three schemes.
//
//   LinguisticTagger tagger(LinguisticTagger::availableTagSchemesForLanguage("de"),
//                           LinguisticTagger::OmitWhitespace | LinguisticTagger::OmitPunctuation |
//                               LinguisticTagger::JoinNames);
//   tagger.setString(text);
//   tagger.enumerateTagsInRange({0, text.size()}, LinguisticTagScheme::LexicalClass, tagger.options(),
//       [](const QString &tag, TextRange token, TextRange sentence, bool &stop) { ... });
//   TextRange first = tagger.sentenceRangeForRange({0, 1});
//
// Tokens come from ICU's word breaks with these adjustments: letters joined by hyphens are one word
// ("E-Mail"), an apostrophe inside a word stays in it ("don't"), and digits are a word of class
// "Number". "_" joins letters into one word as in ICU's rules ("a_b"), unless
// setUnderscoreIsPunctuation(true) makes it punctuation that splits words ("_", "a", "_", "b").
// Every range is in UTF-16 code units of the string; a sentence range includes the white space that
// follows the sentence, so the sentence range of (0, 1) begins at 0 and the next sentence begins at
// its end.
//
// Schemes and their tags:
//   "TokenType":    "Word", "Punctuation", "Whitespace", "Other" (symbols, emoji)
//   "LexicalClass": words: "Noun" (names too), "Verb" (auxiliaries and modals too), "Adjective",
//                   "Adverb", "Pronoun", "Determiner", "Preposition", "Conjunction", "Particle",
//                   "Number", "Interjection", "OtherWord" (unknown or foreign);
//                   punctuation: "SentenceTerminator", "OpenQuote", "CloseQuote",
//                   "OpenParenthesis", "CloseParenthesis", "Dash", "OtherPunctuation";
//                   white space: "ParagraphBreak", "OtherWhitespace"; symbols: "OtherWord"
//   "Language":     the language the text was tagged as ("de" or "en")
//
// The language is chosen per string between German and English from the lexicons (any other
// language is tagged as German), unless setLanguage() fixes it. Word classes come from the
// language's lexicon file (see LexiconLibrary); when it is missing or damaged, lastError() says so
// and the lexical-class scheme reports no words at all (punctuation and sentences still work).
// The language's rules decide each word's class from the lexicon and the neighbours; then its
// learned word-class model (WordClassModel) decides again, with the rules' decisions among its
// features. Without a usable model the rules' classes stand (one diagnostic line says why).
// The string is analysed once, on the first request after setString(). Not thread-safe; the
// lexicons behind it are shared between taggers.

#include "platform/text/text_range.hpp"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace platform {

namespace LinguisticTagScheme {
inline const QString TokenType = QStringLiteral("TokenType");
inline const QString LexicalClass = QStringLiteral("LexicalClass");
inline const QString Language = QStringLiteral("Language");
}  // namespace LinguisticTagScheme

namespace LinguisticTag {
inline const QString Word = QStringLiteral("Word");
inline const QString Punctuation = QStringLiteral("Punctuation");
inline const QString Whitespace = QStringLiteral("Whitespace");
inline const QString Other = QStringLiteral("Other");
inline const QString Noun = QStringLiteral("Noun");
inline const QString Verb = QStringLiteral("Verb");
inline const QString Adjective = QStringLiteral("Adjective");
inline const QString Adverb = QStringLiteral("Adverb");
inline const QString Pronoun = QStringLiteral("Pronoun");
inline const QString Determiner = QStringLiteral("Determiner");
inline const QString Particle = QStringLiteral("Particle");
inline const QString Preposition = QStringLiteral("Preposition");
inline const QString Number = QStringLiteral("Number");
inline const QString Conjunction = QStringLiteral("Conjunction");
inline const QString Interjection = QStringLiteral("Interjection");
inline const QString OtherWord = QStringLiteral("OtherWord");
inline const QString SentenceTerminator = QStringLiteral("SentenceTerminator");
inline const QString OpenQuote = QStringLiteral("OpenQuote");
inline const QString CloseQuote = QStringLiteral("CloseQuote");
inline const QString OpenParenthesis = QStringLiteral("OpenParenthesis");
inline const QString CloseParenthesis = QStringLiteral("CloseParenthesis");
inline const QString Dash = QStringLiteral("Dash");
inline const QString OtherPunctuation = QStringLiteral("OtherPunctuation");
inline const QString ParagraphBreak = QStringLiteral("ParagraphBreak");
inline const QString OtherWhitespace = QStringLiteral("OtherWhitespace");
}  // namespace LinguisticTag

class LinguisticTagger {
public:
    enum Option : unsigned {
        OmitWords = 1u << 0,
        OmitPunctuation = 1u << 1,
        OmitWhitespace = 1u << 2,
        OmitOther = 1u << 3,
        JoinNames = 1u << 4,  // adjacent names ("Angela Merkel", "New York") are one "Noun" token
    };
    using Options = unsigned;

    // tag, token range, sentence range, stop flag (set it to end the enumeration)
    using TagHandler = std::function<void(const QString &, TextRange, TextRange, bool &)>;

    // The schemes the tagger offers for a language: all three for every language (German rules
    // stand in for languages without rules of their own).
    static QStringList availableTagSchemesForLanguage(const QString &language);

    LinguisticTagger(const QStringList &schemes, Options options);
    ~LinguisticTagger();
    LinguisticTagger(const LinguisticTagger &) = delete;
    LinguisticTagger &operator=(const LinguisticTagger &) = delete;

    QStringList tagSchemes() const { return schemes_; }
    Options options() const { return options_; }

    void setString(const QString &text);
    QString string() const { return text_; }

    // Fixes the language of every string from now on ("de", "en"); empty: chosen per string.
    void setLanguage(const QString &language);
    // Whether "_" is punctuation that splits words (off: ICU's rules, which join letters with it).
    void setUnderscoreIsPunctuation(bool on);
    bool underscoreIsPunctuation() const { return underscoreIsPunctuation_; }
    // The language of the current string: fixed, or as chosen ("de" or "en").
    QString language() const;

    // The range of the sentences that `range` touches; for an empty range, the sentence holding
    // its location. Ranges outside the string are clamped to it.
    TextRange sentenceRangeForRange(TextRange range) const;

    // Calls `handler` for every token that overlaps `range`, in text order, with its tag in
    // `scheme` (one of tagSchemes(); another scheme gives nothing), as `options` filter them.
    void enumerateTagsInRange(TextRange range, const QString &scheme, Options options, const TagHandler &handler) const;

    // The tag of the token at `index`, with its range and its sentence's range; empty when no
    // token is there or the scheme reports none.
    QString tagAtIndex(qsizetype index, const QString &scheme, TextRange *tokenRange = nullptr,
                       TextRange *sentenceRange = nullptr) const;

    // Whether the word at `index` is a name, as the rules and the model decided it in its
    // sentence ("Anna", "London"; not "house" nor the "Will" of "Will you come?").
    bool isNameAtIndex(qsizetype index) const;

    // The language the tagger would choose for `text` ("de" or "en"), without tagging it: only the
    // words that decide are read.
    static QString languageOf(const QString &text);

    // Empty while word classes are available for the current string; else why they are not.
    QString lastError() const;

private:
    struct Analysis;
    const Analysis &analysis() const;

    QStringList schemes_;
    Options options_;
    QString text_;
    QString fixedLanguage_;
    bool underscoreIsPunctuation_ = false;
    mutable std::unique_ptr<Analysis> analysis_;
};

}  // namespace platform
