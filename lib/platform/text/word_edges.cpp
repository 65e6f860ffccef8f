#include "platform/text/word_edges.hpp"

#include "platform/text/text_tokenizer.hpp"

#include <QHash>
#include <QStringList>
#include <mutex>
#include <unicode/udata.h>
#include <unicode/ures.h>

namespace platform::WordEdges {

namespace {

bool isHyphen(QChar c)
{
    return c == u'-' || c == QChar(0x2010) || c == QChar(0x2011);
}

// The characters that write an apostrophe: a word may begin or end with one.
bool isApostrophe(QChar c)
{
    return c == u'\'' || c == QChar(0x2019);
}

// The characters that open or close a quotation in single marks.
bool isSingleQuote(QChar c)
{
    return isApostrophe(c) || c == QChar(0x2018) || c == QChar(0x201A) || c == QChar(0x2039) || c == QChar(0x203A);
}

// Punctuation that belongs to what it stands by, wherever it stands: "5%", "§", "#1", "R&D".
bool isWordSign(QChar c)
{
    static const QString signs = QStringLiteral("%\u2030\u2031#&@\u00A7\u00B6\u2020\u2021*\u2032\u2033\u2034/\\\u066A");
    return signs.contains(c);
}

// Punctuation that may belong to the sentence: what an edge may leave off. A surrogate (a
// character beyond the first plane) is taken as no punctuation.
bool isSentencePunctuation(QChar c)
{
    return !c.isSurrogate() && c.isPunct() && !isWordSign(c);
}

bool isBlank(QChar c)
{
    return c.isSpace();
}

// Whether the word [from, to) ends in a single quote, after any other punctuation at its end: the
// closing mark of a quote that an apostrophe-like mark at its start opened.
bool endsWithSingleQuote(QStringView text, qsizetype from, qsizetype to)
{
    qsizetype end = to;
    while (end > from && isSentencePunctuation(text[end - 1]) && !isSingleQuote(text[end - 1]))
        --end;
    return end > from && isSingleQuote(text[end - 1]);
}

// The abbreviations that ICU's sentence-break suppressions list for `language` ("Mr.", "U.S.",
// "z.B.", "D. h."), read once from ICU's data. ICU's own filtered iterator matches them at the end
// of any word ("kam." for German "am.", "war." for "r."), so here they are matched as whole words.
QStringList icuSuppressions(const QString &language)
{
    static std::mutex mutex;
    static QHash<QString, QStringList> lists;
    std::lock_guard lock(mutex);
    const auto known = lists.constFind(language);
    if (known != lists.cend())
        return *known;
    QStringList list;
    UErrorCode status = U_ZERO_ERROR;
    const QByteArray locale = language.toLatin1();
    UResourceBundle *bundle = ures_open(U_ICUDATA_NAME U_TREE_SEPARATOR_STRING "brkitr", locale.constData(), &status);
    UResourceBundle *exceptions = ures_getByKey(bundle, "exceptions", nullptr, &status);
    UResourceBundle *sentences = ures_getByKey(exceptions, "SentenceBreak", nullptr, &status);
    for (int32_t i = 0; U_SUCCESS(status) && i < ures_getSize(sentences); ++i) {
        int32_t length = 0;
        const UChar *entry = ures_getStringByIndex(sentences, i, &length, &status);
        if (U_SUCCESS(status))
            list << QString(reinterpret_cast<const QChar *>(entry), length);
    }
    ures_close(sentences);
    ures_close(exceptions);
    ures_close(bundle);
    lists.insert(language, list);
    return list;
}

// Whether `text` ends with one of ICU's abbreviations for `language`, begun at a word's start.
bool listedByIcu(QStringView text, const QString &language)
{
    for (const QString &abbreviation : icuSuppressions(language)) {
        if (!text.endsWith(abbreviation))
            continue;
        const qsizetype start = text.size() - abbreviation.size();
        if (start == 0 || !text[start - 1].isLetterOrNumber())
            return true;
    }
    return false;
}

// Letters each followed by a full stop, the last stop left off: "U.S", "e.g", "Ph.D", "J".
bool isInitialism(QStringView word)
{
    const QList<QStringView> pieces = word.split(u'.');
    if (pieces.size() == 1)
        return word.size() == 1 && word[0].isLetter();
    for (const QStringView piece : pieces) {
        if (piece.isEmpty() || piece.size() > 2)
            return false;
        for (const QChar c : piece) {
            if (!c.isLetter())
                return false;
        }
    }
    return true;
}

// The end of the word [start, end) after what its end leaves off.
qsizetype trimmedEnd(QStringView text, qsizetype start, qsizetype end, bool quoted, const QString &language)
{
    // The words before the last one may take part in an abbreviation ("z. B."); a few suffice.
    constexpr qsizetype kAbbreviationContext = 24;
    while (end > start) {
        const QChar c = text[end - 1];
        if (!isSentencePunctuation(c))
            break;
        const bool afterLetter = end - 1 > start && text[end - 2].isLetter();
        if (c == u'.' && end - 1 > start && text[end - 2] != u'.') {
            const qsizetype from = std::max<qsizetype>(0, end - kAbbreviationContext);
            if (endsWithAbbreviation(text.sliced(from, end - from), language))
                break;
        }
        if (isHyphen(c) && end - 1 > start && text[end - 2].isLetterOrNumber())
            break;
        if (isApostrophe(c) && afterLetter && !quoted)
            break;
        --end;
    }
    return end;
}

// The part of the word [start, end) of `text` its edges leave.
Span keptPart(QStringView text, qsizetype start, qsizetype end, const QString &language)
{
    bool quoted = false;
    while (start < end) {
        const QChar c = text[start];
        if (!isSentencePunctuation(c))
            break;
        const bool beforeLetter = start + 1 < end && text[start + 1].isLetter();
        if (isHyphen(c) && start + 1 < end && text[start + 1].isLetterOrNumber())
            break;
        if (isApostrophe(c) && beforeLetter && !endsWithSingleQuote(text, start + 1, end))
            break;
        quoted = quoted || isSingleQuote(c);
        ++start;
    }
    return {start, trimmedEnd(text, start, end, quoted, language)};
}

}  // namespace

Span wordPart(QStringView word, const QString &language)
{
    return keptPart(word, 0, word.size(), language);
}

QString trimmed(const QString &text, const QString &language)
{
    QString result;
    result.reserve(text.size());
    const QStringView view(text);
    qsizetype i = 0;
    while (i < view.size()) {
        const qsizetype blank = i;
        while (i < view.size() && isBlank(view[i]))
            ++i;
        result += view.sliced(blank, i - blank);
        const qsizetype start = i;
        while (i < view.size() && !isBlank(view[i]))
            ++i;
        if (i > start) {
            const Span part = keptPart(view, start, i, language);
            result += view.sliced(part.start, part.end - part.start);
        }
    }
    return result;
}

bool endsWithAbbreviation(QStringView text, const QString &language)
{
    if (text.isEmpty() || text.back() != u'.')
        return false;
    const qsizetype stop = text.size() - 1;
    qsizetype start = stop;
    while (start > 0 &&
           (text[start - 1].isLetterOrNumber() || (text[start - 1] == u'.' && start > 1 && text[start - 2].isLetter())))
        --start;
    const QStringView word = text.sliced(start, stop - start);
    // The letter behind an apostrophe ends a word ("don't."), it is no initial.
    if (word.isEmpty() || (start > 0 && isApostrophe(text[start - 1])))
        return false;
    return isInitialism(word) || TextTokenizer::isAbbreviation(word.toString(), language) ||
           listedByIcu(text, language);
}

}  // namespace platform::WordEdges
