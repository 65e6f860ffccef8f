#include "platform/text/sentence_ends.hpp"

#include "platform/text/lexicon_library.hpp"
#include "platform/text/word_edges.hpp"

namespace platform::SentenceEnds {

namespace {

bool isLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\n' || u == u'\r' || u == 0x0B || u == 0x0C || u == 0x85 || u == 0x2028 || u == 0x2029;
}

// Marks that may stand before a sentence's first word: quotation marks, opening brackets, a
// marker put around the word ("_Die_").
bool opensWord(QChar c)
{
    const QChar::Category category = c.category();
    return category == QChar::Punctuation_Open || category == QChar::Punctuation_Connector ||
           category == QChar::Punctuation_InitialQuote || category == QChar::Punctuation_FinalQuote || c == u'"' ||
           c == u'\'';
}

// What follows a full stop, as far as it tells whether a new sentence begins.
struct After {
    bool paragraphEnds = false;  // nothing but blanks up to a line's end or the text's
    qsizetype word = -1;         // where the word after the blank begins, past opening marks
};

After afterFullStop(QStringView text, qsizetype dot)
{
    qsizetype i = dot + 1;
    if (i < text.size() && !text[i].isSpace())
        return {};  // something right after it: "z.B", "usw.,"
    while (i < text.size() && text[i].isSpace()) {
        if (isLineBreak(text[i]))
            return {true};
        ++i;
    }
    if (i >= text.size())
        return {true};
    while (i < text.size() && opensWord(text[i]))
        ++i;
    return {false, i < text.size() ? i : -1};
}

// Whether the characters before `end` end a sentence as written: "!", "?", or a full stop that is
// no word's ("Nov. 1." is a date), with closing marks after it; or the paragraph begins at `end`.
bool sentenceEndsBefore(QStringView text, qsizetype end, const QString &language)
{
    qsizetype at = end;
    while (at > 0 && text[at - 1].isSpace() && !isLineBreak(text[at - 1]))
        --at;
    if (at == 0 || isLineBreak(text[at - 1]))
        return true;
    if (at == end)
        return false;
    while (at > 0 && (text[at - 1].category() == QChar::Punctuation_Close ||
                      text[at - 1].category() == QChar::Punctuation_FinalQuote || text[at - 1] == u'"'))
        --at;
    if (at == 0)
        return false;
    const QChar mark = text[at - 1];
    return mark == u'!' || mark == u'?' || (mark == u'.' && !WordEdges::fullStopBelongsToWord(text, at - 1, language));
}

// Whether the full stop at `dot` ends a number that begins its sentence: the number of a list's
// entry ("1. Die Kinder spielen."), not the end of a sentence.
bool numbersItsSentence(QStringView text, qsizetype dot, const QString &language)
{
    qsizetype start = dot;
    while (start > 0 && text[start - 1].isDigit())
        --start;
    return start < dot && sentenceEndsBefore(text, start, language);
}

bool isClosingMark(QChar c)
{
    const QChar::Category category = c.category();
    return category == QChar::Punctuation_Close || category == QChar::Punctuation_FinalQuote || c == u'"' || c == u'\'';
}

// Whether a lower-case word follows the mark at `mark` after a closing mark or comma and blanks,
// on the same line: the mark ends a quotation or a bracket inside the sentence.
bool goesOnAfterClosingMark(QStringView text, qsizetype mark)
{
    qsizetype i = mark + 1;
    while (i < text.size() && (isClosingMark(text[i]) || text[i] == u','))
        ++i;
    if (i == mark + 1)
        return false;
    while (i < text.size() && text[i].isSpace() && !isLineBreak(text[i]))
        ++i;
    return i < text.size() && text[i].isLower();
}

}  // namespace

bool beginsSentenceOnly(QStringView text, qsizetype start, const QString &language)
{
    if (start < 0 || start >= text.size() || !(text[start].isUpper() || text[start].isTitleCase()))
        return false;
    qsizetype end = start + 1;
    while (end < text.size() && text[end].isLetter())
        ++end;
    const QStringView word = text.sliced(start, end - start);
    if (word.size() > 1 && !word.sliced(1).toString().isLower())
        return false;  // "USA", "McDonald": a capital of its own
    if (word.size() == 1 && end < text.size() && text[end] == u'.')
        return false;  // an initial: "John R. R. Tolkien"
    const std::shared_ptr<const Lexicon> lexicon =
        language.isEmpty() ? nullptr : LexiconLibrary::shared().lexicon(language);
    if (!lexicon)
        return false;
    // The likeliest reading of the word as written, or of its lower-case form where it is only
    // known so. A name keeps its capital anywhere ("Army", "Smith", "Brown"), and so does a German
    // noun ("Kinder"); what else has one has it for beginning its sentence ("The", "Examples",
    // "Die"). A word the lexicon knows neither way is taken for a name ("Villega").
    LexEntry entry = lexicon->lookup(word);
    if (!entry.found()) {
        QString lowered = word.toString();
        lowered[0] = lowered[0].toLower();
        entry = lexicon->lookup(lowered);
    }
    const LexMask capitalised = language == QLatin1String("de") ? kNounMask : lexBit(LexClass::ProperNoun);
    return entry.found() && (lexBit(entry.first()) & capitalised) == 0;
}

bool endsAtFullStop(QStringView text, qsizetype dot, const QString &language)
{
    if (dot < 0 || dot >= text.size())
        return false;
    if (numbersItsSentence(text, dot, language))
        return false;
    if (!WordEdges::fullStopBelongsToWord(text, dot, language))
        return true;
    // The full stop is the word's: the sentence ends with it only where its paragraph does or a new
    // sentence begins.
    const After after = afterFullStop(text, dot);
    return after.paragraphEnds || beginsSentenceOnly(text, after.word, language);
}

bool endsAtMark(QStringView text, qsizetype mark, const QString &language)
{
    if (mark < 0 || mark >= text.size())
        return false;
    if (goesOnAfterClosingMark(text, mark))
        return false;
    return text[mark] != u'.' || endsAtFullStop(text, mark, language);
}

}  // namespace platform::SentenceEnds
