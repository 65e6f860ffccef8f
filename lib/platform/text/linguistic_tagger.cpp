/*
 * Splits a text into tokens and sentences, classes its words and hands the tags to callers by
 * range or by index. A change of text or setting drops the cached analysis; the next query runs
 * analysis(), which tokenizes, settles the language, finds the sentences and has the rules and the
 * model tag the words. Queries then search the ordered ranges of that one result. languageOf()
 * stands apart: it needs no tagger object and keeps its own cache per thread.
 */
#include "platform/text/linguistic_tagger.hpp"

#include "platform/text/language_chooser.hpp"
#include "platform/text/lexicon_library.hpp"
#include "platform/text/sentence_words.hpp"
#include "platform/text/tag_rules.hpp"
#include "platform/text/text_tokenizer.hpp"
#include "platform/text/word_class_model.hpp"

#include <algorithm>
#include <array>
#include <unicode/uchar.h>

namespace platform {

namespace {

using Kind = TextTokenizer::Kind;

// The word classes as the tokens store them: 0 for none (no lexicon), else the index of the tag
// in this table plus one.
const QString *const kWordClassTags[] = {
    &LinguisticTag::Noun,     &LinguisticTag::Verb,       &LinguisticTag::Adjective,    &LinguisticTag::Adverb,
    &LinguisticTag::Pronoun,  &LinguisticTag::Determiner, &LinguisticTag::Preposition,  &LinguisticTag::Conjunction,
    &LinguisticTag::Particle, &LinguisticTag::Number,     &LinguisticTag::Interjection, &LinguisticTag::OtherWord,
};

// Compares addresses, not text, so tag must refer to one of the LinguisticTag strings themselves;
// an equal copy would match nothing and end as the last entry, OtherWord. Noun gives 1, OtherWord
// 12.
uint8_t wordClassIndex(const QString &tag)
{
    for (size_t i = 0; i < std::size(kWordClassTags); ++i)
        if (kWordClassTags[i] == &tag)
            return uint8_t(i + 1);
    return uint8_t(std::size(kWordClassTags));
}

// Returns references to the LinguisticTag strings, as wordClassIndex() knows them by address. A
// value without a case of its own becomes OtherWord.
const QString &lexicalTagOf(LexClass c)
{
    switch (c) {
    case LexClass::Noun:
    case LexClass::ProperNoun:
        return LinguisticTag::Noun;
    case LexClass::VerbFinite:
    case LexClass::VerbInfinitive:
    case LexClass::VerbPastParticiple:
    case LexClass::VerbPresentParticiple:
    case LexClass::VerbZuInfinitive:
    case LexClass::VerbImperative:
    case LexClass::VerbPast:
    case LexClass::Auxiliary:
    case LexClass::Modal:
        return LinguisticTag::Verb;
    case LexClass::Adjective:
    case LexClass::AdjectiveInflected:
    case LexClass::AdjectiveGraded:
        return LinguisticTag::Adjective;
    case LexClass::Adverb:
    case LexClass::PronominalAdverb:
        return LinguisticTag::Adverb;
    case LexClass::Pronoun:
        return LinguisticTag::Pronoun;
    case LexClass::Determiner:
    case LexClass::Possessive:
        return LinguisticTag::Determiner;
    case LexClass::Preposition:
    case LexClass::Postposition:
        return LinguisticTag::Preposition;
    case LexClass::Conjunction:
    case LexClass::Subordinator:
        return LinguisticTag::Conjunction;
    case LexClass::Particle:
    case LexClass::Negation:
    case LexClass::Infinitive:
    case LexClass::VerbParticle:
        return LinguisticTag::Particle;
    case LexClass::Number:
        return LinguisticTag::Number;
    case LexClass::Interjection:
        return LinguisticTag::Interjection;
    default:
        return LinguisticTag::OtherWord;
    }
}

// wordClassIndex(lexicalTagOf(c)), looked up in a table: it is asked for every word.
uint8_t wordClassOf(LexClass c)
{
    // Built once, on the first call. It covers each value of a byte, so the lookup stays in
    // bounds, and holds 1 to 12, which leaves 0 free for "no class".
    static const std::array<uint8_t, 256> table = [] {
        std::array<uint8_t, 256> t{};
        for (size_t i = 0; i < t.size(); ++i)
            t[i] = wordClassIndex(lexicalTagOf(LexClass(i)));
        return t;
    }();
    return table[uint8_t(c)];
}

char32_t codePointAt(const QString &text, qsizetype i)
{
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(text[i], text[i + 1]);
    return text[i].unicode();
}

// Only the first code point counts, so "?!" is judged by its "?". The quotes are listed before the
// general categories because Unicode files „ and ‚ as start punctuation, which would make them
// OpenParenthesis.
const QString &punctuationTag(const QString &text, TextRange range)
{
    const char32_t c = codePointAt(text, range.location);
    switch (c) {
    case U'.':
    case U'!':
    case U'?':
    case U'…':
    case U'‼':
    case U'⁇':
    case U'⁈':
    case U'⁉':
        return LinguisticTag::SentenceTerminator;
    case U'„':
    case U'‚':
    case U'«':
    case U'‹':
    case U'“':
    case U'‘':
        return LinguisticTag::OpenQuote;
    case U'”':
    case U'’':
    case U'»':
    case U'›':
        return LinguisticTag::CloseQuote;
    // A straight quote has no direction of its own: it opens at the start of the text or after
    // white space and closes elsewhere.
    case U'"':
    case U'\'':
        return range.location == 0 || text[range.location - 1].isSpace() ? LinguisticTag::OpenQuote
                                                                         : LinguisticTag::CloseQuote;
    default:
        break;
    }
    switch (u_charType(UChar32(c))) {
    case U_START_PUNCTUATION:
        return LinguisticTag::OpenParenthesis;
    case U_END_PUNCTUATION:
        return LinguisticTag::CloseParenthesis;
    case U_DASH_PUNCTUATION:
        return LinguisticTag::Dash;
    case U_INITIAL_PUNCTUATION:
        return LinguisticTag::OpenQuote;
    case U_FINAL_PUNCTUATION:
        return LinguisticTag::CloseQuote;
    default:
        return LinguisticTag::OtherPunctuation;
    }
}

// A single line break makes the whole stretch a ParagraphBreak. Only the given range is read, so a
// stretch clipped before its newline is OtherWhitespace.
const QString &whitespaceTag(const QString &text, TextRange range)
{
    for (qsizetype i = range.location; i < range.end(); ++i) {
        const QChar c = text[i];
        if (c == u'\n' || c == u'\r' || c == QChar(0x2029) || c == QChar(0x2028) || c == QChar(0x85))
            return LinguisticTag::ParagraphBreak;
    }
    return LinguisticTag::OtherWhitespace;
}

const QString &tokenTypeTag(Kind kind)
{
    switch (kind) {
    case Kind::Word:
    case Kind::Number:
        return LinguisticTag::Word;
    case Kind::Punctuation:
        return LinguisticTag::Punctuation;
    case Kind::Whitespace:
        return LinguisticTag::Whitespace;
    default:
        return LinguisticTag::Other;
    }
}

bool omitted(Kind kind, LinguisticTagger::Options options)
{
    switch (kind) {
    case Kind::Word:
    case Kind::Number:
        return options & LinguisticTagger::OmitWords;
    case Kind::Punctuation:
        return options & LinguisticTagger::OmitPunctuation;
    case Kind::Whitespace:
        return options & LinguisticTagger::OmitWhitespace;
    default:
        return options & LinguisticTagger::OmitOther;
    }
}

}  // namespace

// The result for one text under one set of settings. Its ranges are offsets into text_, so it must
// be dropped whenever the text changes.
struct LinguisticTagger::Analysis {
    QString language;
    QString error;
    QList<TextRange> sentences;
    // White space lies between the tokens. Each token holds its word class (0: none, for want of a
    // lexicon; else an index into kWordClassTags plus one) and whether it is part of a name.
    std::vector<TextTokenizer::Token> tokens;

    void tagWords(const QString &text, const TagRules &rules, const WordClassModel *model);
    size_t firstTokenEndingAfter(qsizetype location) const;
    TextRange joinedNameAt(const QString &text, size_t &index) const;
    int sentenceAt(qsizetype location) const;
};

LinguisticTagger::LinguisticTagger(const QStringList &schemes, Options options) : schemes_(schemes), options_(options)
{
}

LinguisticTagger::~LinguisticTagger() = default;

QStringList LinguisticTagger::availableTagSchemesForLanguage(const QString &)
{
    return {LinguisticTagScheme::TokenType, LinguisticTagScheme::LexicalClass, LinguisticTagScheme::Language};
}

void LinguisticTagger::setString(const QString &text)
{
    text_ = text;
    analysis_.reset();
}

void LinguisticTagger::setLanguage(const QString &language)
{
    fixedLanguage_ = language;
    analysis_.reset();
}

void LinguisticTagger::setUnderscoreIsPunctuation(bool on)
{
    if (on == underscoreIsPunctuation_)
        return;
    underscoreIsPunctuation_ = on;
    analysis_.reset();
}

QString LinguisticTagger::language() const
{
    return analysis().language;
}

// The token found may begin behind index, hence the second test: in "Hi Anna" index 2 is the
// blank, the token found is "Anna" at 3, and the answer is false.
bool LinguisticTagger::isNameAtIndex(qsizetype index) const
{
    const Analysis &a = analysis();
    const size_t i = a.firstTokenEndingAfter(index);
    return i < a.tokens.size() && a.tokens[i].location <= index && a.tokens[i].properNoun;
}

// The chooser stops after a thousand words, or as soon as one language clearly leads; a text's
// first 8192 code units (some thousand words) decide. The text is cut at a blank, so that no word
// is cut in two.
// The language is decided by the beginning of the text, cut at a blank. Most texts decide it within
// a few dozen words, so a short beginning is read first and the longest only when that did not
// decide: what the chooser reads is the same either way, as it stops where the text decides. The
// exercise is made again at every change of a setting, of the same text: the last beginning read,
// and its language, are kept.
QString LinguisticTagger::languageOf(const QString &text)
{
    constexpr qsizetype kShortPart = 1024;
    constexpr qsizetype kDecidingPart = 8192;
    // Without a blank after the first position the cut falls at the full length, so the part never
    // becomes empty. The result is a view into text.
    const auto beginning = [&text](qsizetype length) {
        QStringView part(text);
        if (part.size() > length) {
            const qsizetype blank = part.first(length).lastIndexOf(u' ');
            part = part.first(blank > 0 ? blank : length);
        }
        return part;
    };
    // One pair per thread, so no lock is needed. Texts that differ only after the deciding part
    // share the answer.
    thread_local QString last_read;
    thread_local QString last_language;
    const QStringView longest = beginning(kDecidingPart);
    if (!last_language.isEmpty() && longest == last_read)
        return last_language;

    LexiconLibrary &library = LexiconLibrary::shared();
    const auto german = library.lexicon(QStringLiteral("de"));
    const auto english = library.lexicon(QStringLiteral("en"));
    // The chooser gets bare pointers, null where a lexicon did not load; the shared pointers above
    // keep the lexicons alive during the call.
    const LanguageChooser chooser(german.get(), english.get());
    const auto tokens_of = [](const QString &read) {
        return TextTokenizer::tokenize(read, QString(), TextTokenizer::SplitAtUnderscore);
    };
    std::optional<QString> language;
    // Up to 1024 units both parts would be the same, so the early attempt would gain nothing.
    if (longest.size() > kShortPart) {
        const QString read = beginning(kShortPart).toString();
        language = chooser.chooseIfDecided(read, tokens_of(read));
    }
    if (!language) {
        const QString read = longest.toString();
        language = chooser.choose(read, tokens_of(read));
    }
    // Copied, as longest only views the caller's string, which may be gone by the next call.
    last_read = longest.toString();
    last_language = *language;
    return *language;
}

QString LinguisticTagger::lastError() const
{
    return analysis().error;
}

// The order matters: the chooser reads the tokens, sentence splitting and the choice of rules need
// the language, and tagging goes sentence by sentence.
const LinguisticTagger::Analysis &LinguisticTagger::analysis() const
{
    if (analysis_)
        return *analysis_;
    auto result = std::make_unique<Analysis>();
    LexiconLibrary &library = LexiconLibrary::shared();
    const TextTokenizer::Options tokenOptions = underscoreIsPunctuation_ ? TextTokenizer::SplitAtUnderscore : 0u;
    result->tokens = TextTokenizer::tokenize(text_, QString(), tokenOptions);
    if (!fixedLanguage_.isEmpty()) {
        // Only "en" is kept; another fixed value, say "fr", is tagged as "de", and language() then
        // reports "de".
        result->language = fixedLanguage_ == QLatin1String("en") ? fixedLanguage_ : QStringLiteral("de");
    } else {
        const auto german = library.lexicon(QStringLiteral("de"));
        const auto english = library.lexicon(QStringLiteral("en"));
        result->language = LanguageChooser(german.get(), english.get()).choose(text_, result->tokens);
    }
    result->sentences = TextTokenizer::sentences(text_, result->language);
    // The shared pointer from model() lives until tagWords() returns, so the bare pointer stays
    // valid. Without a lexicon the tokens and sentences are still kept.
    if (const auto lexicon = library.lexicon(result->language))
        result->tagWords(text_, *TagRules::forLanguage(result->language, lexicon),
                         library.model(result->language).get());
    else
        result->error = library.error(result->language);
    // Stored last, so an exception on the way leaves no half-made analysis for the next query.
    analysis_ = std::move(result);
    return *analysis_;
}

// The rules decide every word; the model, where there is one, decides again with the rules'
// lookups (and their decisions) among its features.
void LinguisticTagger::Analysis::tagWords(const QString &text, const TagRules &rules, const WordClassModel *model)
{
    // The two lists run in parallel: words[k] belongs to tokens[indexes[k]], where its result is
    // written back.
    SentenceWords::forEachSentence(text, tokens, sentences, [&](QList<WordToken> &words, const QList<size_t> &indexes) {
        rules.tagSentence(words);
        if (model)
            model->tagSentence(words);
        // Const access keeps QList from detaching into a copy; the pointer is taken after the
        // tagging, which may have moved the data.
        const WordToken *const tagged = std::as_const(words).data();
        const size_t *const index = indexes.data();
        for (qsizetype k = 0; k < words.size(); ++k) {
            tokens[index[k]].wordClass = wordClassOf(tagged[k].decided);
            tokens[index[k]].properNoun = tagged[k].properNoun;
        }
    });
}

// Binary search over the token ends, which must ascend. With tokens [0, 2) and [3, 7), location 2
// gives index 1, and location 7 gives 2, the size, meaning none.
size_t LinguisticTagger::Analysis::firstTokenEndingAfter(qsizetype location) const
{
    auto it = std::lower_bound(tokens.begin(), tokens.end(), location,
                               [](const TextTokenizer::Token &token, qsizetype at) { return token.end() <= at; });
    return size_t(it - tokens.begin());
}

// Finds the first sentence ending after location. A location past the end counts as in the last
// sentence, and without sentences the result is -1. With [0, 10) and [10, 20), both 10 and 25 give
// 1.
int LinguisticTagger::Analysis::sentenceAt(qsizetype location) const
{
    auto it = std::upper_bound(sentences.begin(), sentences.end(), location,
                               [](qsizetype at, const TextRange &sentence) { return at < sentence.end(); });
    return it == sentences.end() ? int(sentences.size()) - 1 : int(it - sentences.begin());
}

// The range of the name that starts at tokens[index] and of the names joined to it by single
// blanks in the same sentence; `index` moves to the last token joined.
TextRange LinguisticTagger::Analysis::joinedNameAt(const QString &text, size_t &index) const
{
    TextRange range = tokens[index].range();
    const int sentence = sentenceAt(range.location);
    while (index + 1 < tokens.size()) {
        const TextTokenizer::Token &next = tokens[index + 1];
        // The position test must precede the read of text[range.end()], as it proves that this
        // lies inside the string. For "Angela Merkel" the range ends at 6, the next token starts
        // at 7 and text[6] is a blank, so they join to [0, 13).
        if (!next.properNoun || next.location != range.end() + 1 || text[range.end()] != u' ' ||
            sentenceAt(next.location) != sentence)
            break;
        range.length = next.end() - range.location;
        ++index;
    }
    return range;
}

TextRange LinguisticTagger::sentenceRangeForRange(TextRange range) const
{
    const Analysis &a = analysis();
    if (a.sentences.isEmpty() || text_.isEmpty())
        return {0, 0};
    const qsizetype size = text_.size();
    // Keeps at least one code unit inside the text, so an empty range still touches a sentence:
    // with size 10, {10, 0} becomes start 9 and end 10.
    const qsizetype start = std::clamp<qsizetype>(range.location, 0, size - 1);
    const qsizetype end = std::clamp<qsizetype>(range.end(), start + 1, size);
    TextRange result{-1, 0};
    for (const TextRange &sentence : a.sentences) {
        if (sentence.location >= end)
            break;
        if (sentence.end() <= start)
            continue;
        if (result.location < 0)
            result.location = sentence.location;
        result.length = sentence.end() - result.location;
    }
    return result.location < 0 ? TextRange{0, 0} : result;
}

// Reports gaps and tokens in text order. A token that overlaps the edge is reported whole, white
// space is clipped: for "Hi Anna" and {0, 4} with no options the handler gets [0, 2), [2, 3) and
// [3, 7). The handler must not change the tagger's text or settings, as that destroys the analysis
// being walked.
void LinguisticTagger::enumerateTagsInRange(TextRange range, const QString &scheme, Options options,
                                            const TagHandler &handler) const
{
    if (!schemes_.contains(scheme) || range.length <= 0 || text_.isEmpty())
        return;
    const Analysis &a = analysis();
    const bool lexical = scheme == LinguisticTagScheme::LexicalClass;
    const qsizetype rangeEnd = std::min(range.end(), text_.size());
    int sentence = a.sentenceAt(range.location);
    bool stop = false;
    // Ranges arrive in ascending order, so the sentence index only moves forward. Without any
    // sentences, value() supplies a default range.
    auto report = [&](const QString &tag, TextRange token) {
        while (sentence + 1 < a.sentences.size() && token.location >= a.sentences[sentence].end())
            ++sentence;
        handler(tag, token, a.sentences.value(sentence), stop);
    };
    auto tagOf = [&](Kind kind, TextRange token, uint8_t wordClass) -> const QString & {
        if (scheme == LinguisticTagScheme::TokenType)
            return tokenTypeTag(kind);
        if (scheme == LinguisticTagScheme::Language)
            return a.language;
        // wordClass must not be 0 here; the loop below skips unclassed words before it asks for
        // their lexical tag.
        if (kind == Kind::Word || kind == Kind::Number)
            return *kWordClassTags[wordClass - 1];
        if (kind == Kind::Punctuation)
            return punctuationTag(text_, token);
        if (kind == Kind::Whitespace)
            return whitespaceTag(text_, token);
        return LinguisticTag::OtherWord;
    };
    // White space is what lies between the tokens; it is reported as one token per stretch.
    auto reportWhitespace = [&](qsizetype from, qsizetype to) {
        from = std::max(from, range.location);
        to = std::min(to, rangeEnd);
        if (from < to && !(options & OmitWhitespace) && !stop) {
            const TextRange gap{from, to - from};
            report(tagOf(Kind::Whitespace, gap, 0), gap);
        }
    };
    size_t i = a.firstTokenEndingAfter(range.location);
    // The first gap starts where the previous token ends; reportWhitespace() cuts it to the range.
    qsizetype cursor = i > 0 ? a.tokens[i - 1].end() : 0;
    for (; i < a.tokens.size() && !stop; ++i) {
        const TextTokenizer::Token &token = a.tokens[i];
        if (token.location >= rangeEnd)
            break;
        reportWhitespace(cursor, token.location);
        // Advanced before the filters, so that an omitted token is not taken for white space.
        cursor = token.end();
        if (stop || omitted(token.kind, options))
            continue;
        const uint8_t wordClass = token.wordClass;
        const bool word = token.kind == Kind::Word || token.kind == Kind::Number;
        if (lexical && word && wordClass == 0)
            continue;  // no lexicon: no word classes
        TextRange tokenRange = token.range();
        // joinedNameAt() moves i to the last joined token, so the loop goes on behind the whole
        // name, while token still refers to the first one, which supplies the tag. The joined
        // range may reach past the requested end.
        if ((options & JoinNames) && token.properNoun) {
            tokenRange = a.joinedNameAt(text_, i);
            cursor = tokenRange.end();
        }
        report(tagOf(token.kind, token.range(), wordClass), tokenRange);
    }
    // The gap behind the last token visited; a text of white space alone is reported here.
    if (!stop && (i >= a.tokens.size() || a.tokens[i].location >= rangeEnd))
        reportWhitespace(cursor, i < a.tokens.size() ? a.tokens[i].location : text_.size());
}

// Enumerates a single code unit with nothing omitted or joined and stops at the first report, so
// white space comes back as a one-unit range. If nothing is reported, the two output ranges keep
// their old values.
QString LinguisticTagger::tagAtIndex(qsizetype index, const QString &scheme, TextRange *tokenRange,
                                     TextRange *sentenceRange) const
{
    QString found;
    enumerateTagsInRange({index, 1}, scheme, 0,
                         [&](const QString &tag, TextRange token, TextRange sentence, bool &stop) {
                             found = tag;
                             if (tokenRange)
                                 *tokenRange = token;
                             if (sentenceRange)
                                 *sentenceRange = sentence;
                             stop = true;
                         });
    return found;
}

}  // namespace platform
