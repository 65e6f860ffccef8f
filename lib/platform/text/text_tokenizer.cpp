#include "platform/text/text_tokenizer.hpp"

#include "platform/text/sentence_ends.hpp"

#include <QHash>
#include <memory>
#include <mutex>
#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace platform {

namespace {

enum class IteratorType { Word, Sentence };

// Creating a break iterator loads and compiles rules; a clone of a kept prototype is cheap.
std::unique_ptr<icu::BreakIterator> makeIterator(IteratorType type, const QString &language)
{
    static std::mutex mutex;
    static QHash<QString, std::shared_ptr<icu::BreakIterator>> prototypes;
    const QString key = QString::number(int(type)) + language;
    std::lock_guard lock(mutex);
    auto &prototype = prototypes[key];
    if (!prototype) {
        UErrorCode status = U_ZERO_ERROR;
        // Abbreviations inside a sentence are handled by continuesSentence(), which is cheaper than
        // ICU's filtered iterator ("@ss=standard").
        const QByteArray locale = language.isEmpty() ? QByteArray("root") : language.toLatin1();
        icu::Locale icuLocale(locale.constData());
        prototype.reset(type == IteratorType::Word ? icu::BreakIterator::createWordInstance(icuLocale, status)
                                                   : icu::BreakIterator::createSentenceInstance(icuLocale, status));
        if (U_FAILURE(status) || !prototype) {
            status = U_ZERO_ERROR;
            prototype.reset(type == IteratorType::Word
                                ? icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status)
                                : icu::BreakIterator::createSentenceInstance(icu::Locale::getRoot(), status));
        }
        if (!prototype)
            return nullptr;
    }
    return std::unique_ptr<icu::BreakIterator>(prototype->clone());
}

icu::UnicodeString alias(const QString &text)
{
    return icu::UnicodeString(false, reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
}

bool isHyphen(QChar c)
{
    return c == u'-' || c == QChar(0x2010) || c == QChar(0x2011);
}

bool isClosingMark(QChar c)
{
    const QChar::Category category = c.category();
    return category == QChar::Punctuation_Close || category == QChar::Punctuation_FinalQuote || c == u'"' || c == u'\'';
}

bool isJoinable(TextTokenizer::Kind kind)
{
    return kind == TextTokenizer::Kind::Word || kind == TextTokenizer::Kind::Number;
}

}  // namespace

TextTokenizer::Kind TextTokenizer::kindOfSegment(const QString &text, qint32 start, qint32 end, int ruleStatus)
{
    if (ruleStatus >= UBRK_WORD_LETTER)
        return Kind::Word;
    if (ruleStatus >= UBRK_WORD_NUMBER)
        return Kind::Number;
    const char16_t ascii = text[start].unicode();
    if (ascii < 0x80) {  // the common case, without a look at the Unicode tables
        if (ascii == u' ' || (ascii >= u'\t' && ascii <= u'\r'))
            return Kind::Whitespace;
        if (end - start == 1 && ((ascii >= u'!' && ascii <= u'/') || (ascii >= u':' && ascii <= u'@') ||
                                 (ascii >= u'[' && ascii <= u'`') || (ascii >= u'{' && ascii <= u'~')))
            return ascii == u'$' || ascii == u'+' || ascii == u'<' || ascii == u'=' || ascii == u'>' || ascii == u'^' ||
                           ascii == u'`' || ascii == u'|' || ascii == u'~'
                       ? Kind::Other
                       : Kind::Punctuation;
    }
    const char32_t first = text[start].isHighSurrogate() && end - start > 1
                               ? QChar::surrogateToUcs4(text[start], text[start + 1])
                               : text[start].unicode();
    if (u_isUWhiteSpace(UChar32(first)))
        return Kind::Whitespace;
    for (qint32 i = start; i < end; ++i)
        if (text[i].isLetter())  // letters the rules leave unclassified (e.g. with a stray mark)
            return Kind::Word;
    if (u_ispunct(UChar32(first)))
        return Kind::Punctuation;
    return Kind::Other;
}

// Appends a token, joining "word - word" written without blanks into one word ("E-Mail").
void TextTokenizer::append(const QString &text, Token token, std::vector<Token> &out)
{
    const size_t n = out.size();
    if (isJoinable(token.kind) && n >= 2) {
        const Token &hyphen = out[n - 1];
        const Token &before = out[n - 2];
        if (hyphen.kind == Kind::Punctuation && hyphen.length == 1 && isHyphen(text[hyphen.location]) &&
            hyphen.location == before.end() && token.location == hyphen.end() && isJoinable(before.kind) &&
            (before.kind == Kind::Word || token.kind == Kind::Word)) {
            Token joined{before.location, token.end() - before.location, Kind::Word};
            out.resize(n - 2);
            out.push_back(joined);
            return;
        }
    }
    out.push_back(token);
}

// Appends a word or number that holds a "_" as its pieces: each run of "_" is punctuation.
void TextTokenizer::appendSplitAtUnderscores(const QString &text, const Token &token, std::vector<Token> &out)
{
    const qint32 end = token.end();
    for (qint32 start = token.location; start < end;) {
        const bool isUnderscore = text[start] == u'_';
        qint32 stop = start;
        bool hasLetter = false;
        while (stop < end && (text[stop] == u'_') == isUnderscore) {
            hasLetter = hasLetter || text[stop].isLetter();
            ++stop;
        }
        const Kind kind = isUnderscore                              ? Kind::Punctuation
                          : hasLetter || token.kind != Kind::Number ? Kind::Word
                                                                    : Kind::Number;
        append(text, {start, stop - start, kind}, out);
        start = stop;
    }
}

std::vector<TextTokenizer::Token> TextTokenizer::tokenize(const QString &text, const QString &language, Options options)
{
    std::vector<Token> tokens;
    if (text.isEmpty())
        return tokens;
    std::unique_ptr<icu::BreakIterator> iterator = makeIterator(IteratorType::Word, language);
    if (!iterator) {
        tokens.push_back({0, qint32(text.size()), Kind::Other});
        return tokens;
    }
    const icu::UnicodeString source = alias(text);
    iterator->setText(source);
    tokens.reserve(size_t(text.size() / 5) + 8);
    // The first "_" at or after the segment, found with one search over the text rather than one
    // look at every word: most texts have none.
    qsizetype underscore = options & SplitAtUnderscore ? text.indexOf(u'_') : -1;
    int32_t start = iterator->first();
    for (int32_t end = iterator->next(); end != icu::BreakIterator::DONE; start = end, end = iterator->next()) {
        const char16_t first = text[start].unicode();
        if (first == u' ' || (first >= u'\t' && first <= u'\r'))
            continue;  // white space, without asking the rules
        const Token token{start, end - start, kindOfSegment(text, start, end, iterator->getRuleStatus())};
        if (token.kind == Kind::Whitespace)
            continue;
        if (underscore >= 0 && underscore < start)
            underscore = text.indexOf(u'_', start);
        if (underscore >= 0 && underscore < end && (token.kind == Kind::Word || token.kind == Kind::Number))
            appendSplitAtUnderscores(text, token, tokens);
        else
            append(text, token, tokens);
    }
    return tokens;
}

bool TextTokenizer::continuesSentence(const QString &text, const TextRange &sentence, const QString &language)
{
    qsizetype end = sentence.end();
    while (end > sentence.location && text[end - 1].isSpace()) {
        const QChar c = text[end - 1];
        if (c == u'\n' || c == u'\r' || c == QChar(0x2029) || c == QChar(0x2028) || c == QChar(0x85))
            return false;  // a paragraph ends there
        --end;
    }
    while (end > sentence.location && isClosingMark(text[end - 1]))
        --end;
    // ICU ends a sentence at every full stop before a capital and at every "?" and "!"; the
    // sentence rule keeps it going where the full stop is a word's ("Dr. Smith", "am 3. Mai") and
    // no new sentence begins, or where a lower-case word goes on ("fragte er").
    return end > sentence.location && !SentenceEnds::endsAtMark(text, end - 1, language);
}

// Where a full stop inside an ICU sentence ends one by the sentence rule: ICU goes on over a full
// stop before a lower-case word or a number ("Film. 2007 war er"), which is no word's. An
// ellipsis is left as ICU has it: before a lower-case word it goes on.
void TextTokenizer::splitAtFullStops(const QString &text, const TextRange &range, const QString &language,
                                     QList<TextRange> &out)
{
    qsizetype start = range.location;
    const qsizetype end = range.end();
    for (qsizetype i = start; i < end; ++i) {
        if (text[i] != u'.' || (i > 0 && text[i - 1] == u'.'))
            continue;
        qsizetype next = i + 1;
        while (next < end && isClosingMark(text[next]))
            ++next;
        if (next >= end || !text[next].isSpace() || (next == i + 1 && next + 1 < end && text[next + 1] == u'.'))
            continue;
        while (next < end && text[next].isSpace())
            ++next;
        if (next < end && SentenceEnds::endsAtMark(text, i, language)) {
            out.append({start, next - start});
            start = next;
        }
        i = next - 1;
    }
    out.append({start, end - start});
}

QList<TextRange> TextTokenizer::sentences(const QString &text, const QString &language)
{
    QList<TextRange> result;
    if (text.isEmpty())
        return result;
    std::unique_ptr<icu::BreakIterator> iterator = makeIterator(IteratorType::Sentence, language);
    if (!iterator) {
        result.append({0, text.size()});
        return result;
    }
    const icu::UnicodeString source = alias(text);
    iterator->setText(source);
    QList<TextRange> pieces;
    int32_t start = iterator->first();
    for (int32_t end = iterator->next(); end != icu::BreakIterator::DONE; start = end, end = iterator->next()) {
        pieces.clear();
        splitAtFullStops(text, {start, end - start}, language, pieces);
        for (const TextRange &range : std::as_const(pieces)) {
            if (!result.isEmpty() && continuesSentence(text, result.last(), language))
                result.last().length = range.end() - result.last().location;
            else
                result.append(range);
        }
    }
    return result;
}

}  // namespace platform
