#include "platform/text/sentence_case.hpp"

#include "platform/text/lexicon_library.hpp"
#include "platform/text/linguistic_tagger.hpp"

#include <QSet>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace platform {

namespace {

// The code point at `at` and its length in UTF-16 units.
char32_t codePointAt(QStringView text, qsizetype at, qsizetype *length)
{
    if (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
        *length = 2;
        return QChar::surrogateToUcs4(text[at], text[at + 1]);
    }
    *length = 1;
    return text[at].unicode();
}

bool isCapital(char32_t c)
{
    return QChar::isUpper(c) || QChar::isTitleCase(c);
}

QString withLowerFirst(QStringView word)
{
    qsizetype length = 0;
    codePointAt(word, 0, &length);
    QString lowered = word.first(length).toString().toLower();
    lowered += word.sliced(length);
    return lowered;
}

bool hasCapitalAfterFirst(QStringView word)
{
    qsizetype length = 0;
    codePointAt(word, 0, &length);
    for (qsizetype i = length; i < word.size(); i += length) {
        if (isCapital(codePointAt(word, i, &length)))
            return true;
    }
    return false;
}

bool isApostropheOrHyphen(QChar c)
{
    return c == u'\'' || c == QChar(0x2019) || c == u'-' || c == QChar(0x2010) || c == QChar(0x2011);
}

// The forms under which the lexicon may know a word, in this order: without the punctuation at
// its end (the lexicon holds "House." too, as a heading's word), as written ("Mr."), and its first
// part ("It's" as "It", "Well-known" as "Well").
QList<QStringView> lookupForms(QStringView word)
{
    qsizetype end = word.size();
    while (end > 1 && !word[end - 1].isLetterOrNumber())
        --end;
    QList<QStringView> forms{word.first(end)};
    if (end < word.size())
        forms << word;
    for (qsizetype i = 1; i < end; ++i) {
        if (isApostropheOrHyphen(word[i])) {
            forms << word.first(i);
            break;
        }
    }
    return forms;
}

// The English names of the languages, as ICU has them in one word ("Italian", "French",
// "Chinese"): English writes them, and the adjectives they are, with a capital everywhere.
const QSet<QString> &englishLanguageNames()
{
    static const QSet<QString> names = [] {
        QSet<QString> found;
        const icu::Locale english("en");
        for (const char *const *code = icu::Locale::getISOLanguages(); *code; ++code) {
            icu::UnicodeString name;
            icu::Locale(*code).getDisplayLanguage(english, name);
            const QString written =
                QString::fromUtf16(reinterpret_cast<const char16_t *>(name.getBuffer()), name.length());
            if (!written.isEmpty() && written != QLatin1String(*code) && !written.contains(u' '))
                found.insert(written);
        }
        return found;
    }();
    return names;
}

}  // namespace

SentenceCase::SentenceCase(const QString &language)
    : language_(language),
      lexicon_(LexiconLibrary::shared().lexicon(isEnglish() ? QStringLiteral("en") : QStringLiteral("de")))
{
}

SentenceCase::~SentenceCase() = default;

bool SentenceCase::isEnglish() const
{
    return language_ == QLatin1String("en");
}

QString SentenceCase::lowered(const QString &phrase, Place place, const SentenceAfter &after) const
{
    if (place == Place::InsideSentence)
        return phrase;
    qsizetype start = 0;
    while (start < phrase.size() && phrase[start].isSpace())
        ++start;
    qsizetype end = start;
    while (end < phrase.size() && !phrase[end].isSpace())
        ++end;
    qsizetype at = start;
    while (at < end && !phrase[at].isLetter() && !phrase[at].isSurrogate())
        ++at;
    if (at == end)
        return phrase;
    qsizetype length = 0;
    if (!isCapital(codePointAt(phrase, at, &length)))
        return phrase;
    const QStringView word = QStringView(phrase).sliced(at, end - at);
    if (hasCapitalAfterFirst(word) || keepsCapital(word, phrase, at, after))
        return phrase;
    QString result = phrase.first(at);
    result += withLowerFirst(word);
    result += QStringView(phrase).sliced(end);
    return result;
}

// A word the lexicon knows only with its capital is a noun or a name; one it knows only in lower
// case is not. A word it knows both ways is read in its sentence. One it knows neither way is taken
// for a name, unless it is a German verb's imperative, which the lexicon lacks ("Komm", "Geh").
bool SentenceCase::keepsCapital(QStringView word, const QString &phrase, qsizetype at, const SentenceAfter &after) const
{
    if (isEnglish() && (word == u"I" || word.startsWith(u"I'") || word.startsWith(u"I\u2019")))
        return true;
    if (!lexicon_)
        return false;
    LexEntry capital;
    LexEntry lower;
    for (const QStringView form : lookupForms(word)) {
        capital = lexicon_->lookup(form);
        lower = lexicon_->lookup(withLowerFirst(form));
        if (capital.found() || lower.found())
            break;
    }
    if (!capital.found() && !lower.found())
        return isEnglish() || !isImperative(withLowerFirst(lookupForms(word).first()));
    const bool lowerIsAWord = (lower.mask & ~lexBit(LexClass::ProperNoun)) != 0;
    if (!lowerIsAWord || namesLanguageOrPeople(word, capital))
        return true;
    const LexMask keeping = isEnglish() ? lexBit(LexClass::ProperNoun) : kNounMask;
    if (!capital.hasAny(keeping))
        return false;
    if (after)
        return keptInSentence(phrase, at, after);
    return !isEnglish() && (lexBit(capital.first()) & kNounMask) != 0;
}

// An English name of a language or a people, and the adjective it is ("Italian", "French",
// "American"), keeps its capital everywhere. The lexicon, made from running text, holds most of
// them in lower case too, as a heading or a slip had them, so it cannot tell them from "New" or
// "Old" by their classes; what tells them is that ICU names a language so, or that the lexicon
// knows the people, the word's plural, as a noun only with its capital ("Italians", "Americans"),
// where a word of the language has a lower-case plural too ("news", "others"), and a name's "s"
// ("Wes") is no plural.
bool SentenceCase::namesLanguageOrPeople(QStringView word, const LexEntry &capital) const
{
    if (!isEnglish() || !capital.hasAny(lexBit(LexClass::ProperNoun) | lexBit(LexClass::Adjective)))
        return false;
    const QStringView bare = lookupForms(word).first();
    if (englishLanguageNames().contains(bare.toString()))
        return true;
    const QString plural = bare.toString() + u's';
    return lexicon_->lookup(plural).has(LexClass::Noun) && !lexicon_->lookup(withLowerFirst(plural)).found();
}

// "komm" of "kommen", "wandre" of "wandern": the lexicon knows the infinitive.
bool SentenceCase::isImperative(const QString &word) const
{
    for (const QString &ending : {QStringLiteral("en"), QStringLiteral("n")}) {
        if (lexicon_->lookup(word + ending).has(LexClass::VerbInfinitive))
            return true;
    }
    return false;
}

// In its sentence, a German word keeps its capital as a noun (names are nouns too), an English
// one as a name.
bool SentenceCase::keptInSentence(const QString &phrase, qsizetype at, const SentenceAfter &after) const
{
    LinguisticTagger tagger(LinguisticTagger::availableTagSchemesForLanguage(language_),
                            LinguisticTagger::OmitWhitespace | LinguisticTagger::OmitPunctuation);
    tagger.setLanguage(isEnglish() ? QStringLiteral("en") : QStringLiteral("de"));
    tagger.setUnderscoreIsPunctuation(true);
    tagger.setString(phrase + after());
    if (isEnglish())
        return tagger.isNameAtIndex(at);
    return tagger.tagAtIndex(at, LinguisticTagScheme::LexicalClass) == LinguisticTag::Noun;
}

}  // namespace platform
