#include "platform/text/sentence_words.hpp"

namespace platform {

namespace {

using Kind = TextTokenizer::Kind;

char32_t codePointAt(const QString &text, qsizetype i)
{
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(text[i], text[i + 1]);
    return text[i].unicode();
}

// Whether the word begins with a capital and whether it is written in capitals throughout; plain
// ASCII letters take a short way.
void setCase(WordToken &word, const QString &text, qsizetype location)
{
    int letters = 0;
    bool anyLower = false;
    for (QChar c : word.surface) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            const bool lower = u >= u'a' && u <= u'z';
            letters += lower || (u >= u'A' && u <= u'Z') ? 1 : 0;
            anyLower = anyLower || lower;
        } else {
            letters += c.isLetter() ? 1 : 0;
            anyLower = anyLower || c.isLower();
        }
    }
    const QChar first = word.surface.front();
    word.capitalized = first.unicode() < 0x80    ? (first >= u'A' && first <= u'Z')
                       : first.isHighSurrogate() ? QChar::isUpper(codePointAt(text, location))
                                                 : first.isUpper();
    word.allCaps = letters >= 2 && !anyLower;
}

bool isOpeningMark(QChar c)
{
    return c == u':' || c == u'„' || c == u'"' || c == u'“' || c == u'«' || c == u'»' || c == u'‚' || c == u'(' ||
           c == u'[' || c == QChar(0x2013) || c == QChar(0x2014) || c == u'*' || c == u'•' || c == u'-';
}

}  // namespace

void SentenceWords::collect(const QString &text, const std::vector<TextTokenizer::Token> &tokens, size_t first,
                            size_t last, QList<WordToken> &words, QList<size_t> &indexes)
{
    // Room for every token, cut to the words at the end. The lists are reused from sentence to
    // sentence and written through plain pointers: a QList's index operator checks for sharing
    // at every access, which a tagger asking for every word many times would pay for.
    words.resize(qsizetype(last - first));
    indexes.resize(qsizetype(last - first));
    WordToken *const all = words.data();
    size_t *const index = indexes.data();
    qsizetype count = 0;
    QChar pendingPunctuation;  // the strongest mark since the last word
    QChar lastMark;            // the mark right before the word
    for (size_t i = first; i < last; ++i) {
        const TextTokenizer::Token &token = tokens[i];
        if (token.kind == Kind::Punctuation) {
            const QChar mark = text[token.location];
            if (count > 0 && !WordToken::separatesClauses(all[count - 1].punctuationAfter))
                all[count - 1].punctuationAfter = mark;
            if (!WordToken::separatesClauses(pendingPunctuation))
                pendingPunctuation = mark;
            lastMark = mark;
            continue;
        }
        if (token.kind != Kind::Word && token.kind != Kind::Number)
            continue;
        WordToken &word = all[count];
        word = WordToken();
        word.range = token.range();
        word.surface = QStringView(text).mid(token.location, token.length);
        word.number = token.kind == Kind::Number;
        setCase(word, text, token.location);
        word.punctuationBefore = pendingPunctuation;
        word.sentenceInitial = count == 0 || isOpeningMark(pendingPunctuation) || isOpeningMark(lastMark);
        pendingPunctuation = QChar();
        lastMark = QChar();
        index[count++] = i;
    }
    words.resize(count);
    indexes.resize(count);
    if (count == 0)
        return;
    int capitals = 0;
    int initials = 0;
    for (qsizetype k = 0; k < count; ++k) {
        capitals += all[k].allCaps ? 1 : 0;
        initials += all[k].capitalized ? 1 : 0;
    }
    // A heading in capitals, or in title case: no capital there says that a word is a name.
    const bool titleCase = count >= 3 && initials * 4 >= count * 3;
    for (qsizetype k = 0; k < count; ++k) {
        WordToken &word = all[k];
        // A run of words in capitals is emphasis ("SEHR GUT"); a lone one is an abbreviation.
        const bool run = word.allCaps && ((k > 0 && all[k - 1].allCaps) || (k + 1 < count && all[k + 1].allCaps));
        word.shouting = capitals * 2 > count || run;
        word.sentenceInitial = word.sentenceInitial || titleCase;
    }
}

}  // namespace platform
