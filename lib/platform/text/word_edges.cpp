#include "platform/text/word_edges.hpp"

#include "platform/text/abbreviations.hpp"
#include "platform/text/icu_text.hpp"
#include "platform/text/lexicon_library.hpp"
#include "platform/text/word_hash.hpp"

#include <algorithm>
#include <array>
#include <optional>

namespace platform::WordEdges {

namespace {

using Abbreviations::Kind;

bool isBlank(QChar c)
{
    return c.isSpace();
}

bool isLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\n' || u == u'\r' || u == 0x0B || u == 0x0C || u == 0x85 || u == 0x2028 || u == 0x2029;
}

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

bool isQuote(QChar c)
{
    return c == u'"' || isSingleQuote(c) || c.category() == QChar::Punctuation_InitialQuote ||
           c.category() == QChar::Punctuation_FinalQuote;
}

// Punctuation that belongs to what it stands by, wherever it stands: "5%", "§", "#1", "R&D".
bool isWordSign(QChar c)
{
    static const QString signs = QStringLiteral("%\u2030\u2031#&@\u00A7\u00B6\u2020\u2021*\u2032\u2033\u2034/\\\u066A");
    return signs.contains(c);
}

bool isPercentSign(QChar c)
{
    return c == u'%' || c == QChar(0x2030) || c == QChar(0x2031);
}

// A grave accent written as a quotation mark ("``Das''"): a mark of the sentence at a word's
// edge, though Unicode calls it a symbol.
bool isMarkSpelledAsSymbol(QChar c)
{
    return c == u'`';
}

// Angle brackets around an address ("<anna@example.com>", "Reynolds\"<r@example.ca>") are not
// the word's when the word holds both; alone, they are ("<3", ">100").
bool isAngleBracket(QChar c)
{
    return c == u'<' || c == u'>';
}

bool holdsAngleBrackets(QStringView text, qsizetype from, qsizetype to)
{
    const qsizetype opening = text.sliced(from, to - from).indexOf(u'<');
    return opening >= 0 && text.sliced(from + opening, to - from - opening).contains(u'>');
}

// Punctuation that may belong to the sentence: what an edge may leave off. A surrogate (a
// character beyond the first plane) is taken as no punctuation.
bool isSentencePunctuation(QChar c)
{
    return (!c.isSurrogate() && c.isPunct() && !isWordSign(c)) || isMarkSpelledAsSymbol(c);
}

// An asterisk around a word marks it ("*really*"); within one it is the word's ("5*3").
bool isEmphasisMark(QChar c)
{
    return c == u'*';
}

bool holdsLetterOrDigit(QStringView text, qsizetype from, qsizetype to)
{
    for (qsizetype i = from; i < to; ++i) {
        if (text[i].isLetterOrNumber())
            return true;
    }
    return false;
}

// A character that stands around a word without being part of the sentence's flow: a connector
// such as a marker put around a word ("_word_").
bool isConnector(QChar c)
{
    return c.category() == QChar::Punctuation_Connector;
}

// ---- The runs of characters between white space ("pieces").

struct Piece {
    qsizetype start = 0;
    qsizetype end = 0;
};

Piece pieceAt(QStringView text, qsizetype position)
{
    qsizetype start = position;
    while (start > 0 && !isBlank(text[start - 1]))
        --start;
    qsizetype end = position;
    while (end < text.size() && !isBlank(text[end]))
        ++end;
    return {start, end};
}

// The piece after `piece` when exactly one blank that ends no line stands between them.
std::optional<Piece> nextPiece(QStringView text, const Piece &piece)
{
    const qsizetype next = piece.end + 1;
    if (next >= text.size() || isLineBreak(text[piece.end]) || isBlank(text[next]))
        return std::nullopt;
    return pieceAt(text, next);
}

std::optional<Piece> previousPiece(QStringView text, const Piece &piece)
{
    const qsizetype before = piece.start - 2;
    if (before < 0 || isLineBreak(text[piece.start - 1]) || isBlank(text[before]))
        return std::nullopt;
    return pieceAt(text, before);
}

// ---- The word before a full stop, and what follows it.

// Where the word ends before `dot` begins: letters and digits, and full stops between letters.
qsizetype wordStart(QStringView text, qsizetype dot)
{
    qsizetype start = dot;
    while (start > 0 &&
           (text[start - 1].isLetterOrNumber() || (text[start - 1] == u'.' && start > 1 && text[start - 2].isLetter())))
        --start;
    return start;
}

// What follows a full stop, as far as it tells an abbreviation from a sentence's end.
enum class Follower {
    Attached,      // a letter, a digit, a comma, a bracket right after it: "z.B", "No.5", "usw.,"
    LowerCase,     // a lower-case word after a blank
    Digit,         // a number after a blank
    Capital,       // a capitalised word after a blank
    Closing,       // a quotation mark right after it
    Other,         // another mark (another full stop, "!", "…"), or something else after a blank
    ParagraphEnd,  // a line's end or the text's
};

bool goesOn(Follower follower)
{
    return follower == Follower::Attached || follower == Follower::LowerCase || follower == Follower::Digit;
}

bool attaches(QChar c)
{
    static const QString marks = QStringLiteral(",;:)]}/-\u2010\u2011");
    return c.isLetterOrNumber() || marks.contains(c);
}

struct Next {
    Follower follower = Follower::ParagraphEnd;
    qsizetype word = -1;  // where the word after the blank begins
};

Next nextAfter(QStringView text, qsizetype from)
{
    qsizetype i = from;
    while (i < text.size() && isConnector(text[i]))
        ++i;
    if (i >= text.size() || isLineBreak(text[i]))
        return {};
    if (attaches(text[i]))
        return {Follower::Attached, i};
    if (isQuote(text[i]) || text[i].category() == QChar::Punctuation_Close)
        return {Follower::Closing, i};
    if (!isBlank(text[i]))
        return {Follower::Other, i};
    while (i < text.size() && isBlank(text[i])) {
        if (isLineBreak(text[i]))
            return {};
        ++i;
    }
    while (i < text.size() &&
           (isQuote(text[i]) || isConnector(text[i]) || text[i].category() == QChar::Punctuation_Open))
        ++i;
    if (i >= text.size())
        return {};
    const QChar c = text[i];
    if (c.isDigit())
        return {Follower::Digit, i};
    if (c.isLower())
        return {Follower::LowerCase, i};
    if (c.isUpper() || c.isTitleCase())
        return {Follower::Capital, i};
    return {Follower::Other, i};
}

// ---- What the word is.

bool isAllDigits(QStringView word)
{
    for (const QChar c : word) {
        if (!c.isDigit())
            return false;
    }
    return !word.isEmpty();
}

bool isLowerCase(QStringView word)
{
    for (const QChar c : word) {
        if (!c.isLower())
            return false;
    }
    return true;
}

// Letters each followed by a full stop, the last stop left off: "U.S", "e.g", "Ph.D".
bool isInitialism(QStringView word)
{
    const QList<QStringView> pieces = word.split(u'.');
    if (pieces.size() < 2)
        return false;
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

bool isRomanNumeral(QStringView word)
{
    static const QString numerals = QStringLiteral("IVXLCDM");
    for (const QChar c : word) {
        if (!numerals.contains(c))
            return false;
    }
    return word.size() >= 2;
}

std::shared_ptr<const Lexicon> lexiconOf(const QString &language)
{
    return language.isEmpty() ? nullptr : LexiconLibrary::shared().lexicon(language);
}

// Whether the language's lexicon knows `word` as a word (with its capital lowered too: "Go").
bool isKnownWord(QStringView word, const QString &language)
{
    const std::shared_ptr<const Lexicon> lexicon = lexiconOf(language);
    if (!lexicon)
        return false;
    if (lexicon->lookup(word).found())
        return true;
    QString lowered = word.toString();
    lowered[0] = lowered[0].toLower();
    return lowered != word && lexicon->lookup(lowered).found();
}

// Whether a single letter is a word of the language as it is written ("I", "a" in English): one
// that is more than a name or the name of a letter.
bool isLetterWord(QStringView letter, const QString &language)
{
    const std::shared_ptr<const Lexicon> lexicon = lexiconOf(language);
    if (!lexicon)
        return false;
    const LexMask names = lexBits(LexClass::Noun, LexClass::ProperNoun, LexClass::Foreign, LexClass::ClosedClass);
    return (lexicon->lookup(letter).mask & ~names) != 0;
}

const WordSet &germanMonths()
{
    static const WordSet months = {
        QStringLiteral("Januar"),   QStringLiteral("Jänner"),    QStringLiteral("Februar"), QStringLiteral("März"),
        QStringLiteral("April"),    QStringLiteral("Mai"),       QStringLiteral("Juni"),    QStringLiteral("Juli"),
        QStringLiteral("August"),   QStringLiteral("September"), QStringLiteral("Oktober"), QStringLiteral("November"),
        QStringLiteral("Dezember"),
    };
    return months;
}

QString letterRunAt(QStringView text, qsizetype start)
{
    qsizetype end = start;
    while (end < text.size() && text[end].isLetter())
        ++end;
    return text.sliced(start, end - start).toString();
}

// Whether the word that ends before the blank before `start` is capitalised: a name before an
// initial ("John A. Smith", "Heinrich IV.").
bool followsName(QStringView text, qsizetype start)
{
    const std::optional<Piece> before = previousPiece(text, pieceAt(text, start));
    if (!before)
        return false;
    qsizetype first = before->start;
    while (first < before->end && !text[first].isLetter())
        ++first;
    const QChar last = text[before->end - 1];
    return first < before->end && text[first].isUpper() && last.isLetter();
}

// Whether the capitalised word at `start` begins a sentence rather than being a noun: its
// lower-case form is a function word ("Die", "Unsere", "Ich"), or it is no noun as written while
// its lower-case form is a word ("Heute"). A word the lexicon does not know is taken for a name.
bool beginsSentence(QStringView text, qsizetype start, const QString &language)
{
    const std::shared_ptr<const Lexicon> lexicon = lexiconOf(language);
    const QString word = letterRunAt(text, start);
    if (!lexicon || word.isEmpty() || germanMonths().contains(word))
        return false;
    QString lowered = word;
    lowered[0] = lowered[0].toLower();
    const LexEntry asLowered = lexicon->lookup(lowered);
    constexpr LexMask functionWords = lexBits(LexClass::Pronoun, LexClass::Determiner, LexClass::Preposition,
                                              LexClass::Conjunction, LexClass::Subordinator);
    if (asLowered.hasAny(functionWords))
        return true;
    return asLowered.found() && !lexicon->lookup(word).hasAny(kNounMask);
}

// A German ordinal: "am 3. Oktober", "im 20. Jahrhundert", "3., 4. und 5."; a year only before a
// month's name. At a paragraph's end, before a quotation mark and before the word that begins the
// next sentence ("ist 25. Die Kinder") the sentence ends.
bool isOrdinal(QStringView text, qsizetype start, QStringView digits, const Next &next, const QString &language)
{
    if (language != QLatin1String("de") || (start > 0 && !isBlank(text[start - 1]) && !text[start - 1].isPunct()))
        return false;
    if (start > 0 && (text[start - 1] == u'.' || text[start - 1] == u','))
        return false;  // the last digits of "5.5." or "3,5."
    if (digits.size() <= 2)
        return goesOn(next.follower) ||
               (next.follower == Follower::Capital && !beginsSentence(text, next.word, language));
    return next.follower == Follower::Capital && germanMonths().contains(letterRunAt(text, next.word));
}

// A capital letter that is a word of its own, and so may end a sentence: the English "I". Any
// other capital with a full stop is an initial ("by J. R. R. Tolkien", "C. Smith").
bool isCapitalLetterWord(QStringView letter, const QString &language)
{
    return language == QLatin1String("en") && letter == u"I";
}

// A single letter: an initial or an abbreviation, unless it is a word of its own ("I", "a") that
// the sentence may end with.
bool isInitial(QStringView text, qsizetype start, QStringView letter, const Next &next, const QString &language)
{
    if (!letter[0].isLetter())
        return false;
    if (goesOn(next.follower))
        return true;
    if (letter[0].isUpper())
        return !isCapitalLetterWord(letter, language) ||
               (next.follower == Follower::Capital && followsName(text, start));
    return !isLetterWord(letter, language);
}

// ---- Spaced abbreviations ("z. B.").

// The letters of a piece written as one part of a spaced abbreviation: letters and a full stop,
// opening marks before them when it is the first part, the sentence's marks after it when it is
// the last.
QStringView spacedLetters(QStringView text, const Piece &piece, bool first, bool last)
{
    qsizetype start = piece.start;
    if (first) {
        while (start < piece.end && isSentencePunctuation(text[start]))
            ++start;
    }
    qsizetype dot = start;
    while (dot < piece.end && text[dot].isLetter())
        ++dot;
    if (dot == start || dot >= piece.end || text[dot] != u'.')
        return {};
    for (qsizetype i = dot + 1; i < piece.end; ++i) {
        if (!last || !isSentencePunctuation(text[i]))
            return {};
    }
    return text.sliced(start, dot - start);
}

bool sameLetters(QStringView written, const QString &listed, bool first)
{
    if (written.size() != listed.size())
        return false;
    // The first may be capitalised at a sentence's start: "Z. B.", "D. h."
    if (first)
        return written[0].toLower() == listed[0].toLower() && written.sliced(1) == QStringView(listed).sliced(1);
    return written == listed;
}

// The runs of a spaced abbreviation, in order; it has a few at the most ("v. u. Z.").
struct SpacedPieces {
    static constexpr qsizetype kMost = 4;
    std::array<Piece, kMost> pieces{};
    qsizetype count = 0;
    const Piece &first() const { return pieces[0]; }
    const Piece &last() const { return pieces[std::size_t(count - 1)]; }
};

// Whether `spaced` spells the spaced abbreviation `letters`.
bool spells(QStringView text, const SpacedPieces &spaced, const QStringList &letters)
{
    for (qsizetype i = 0; i < spaced.count; ++i) {
        const bool first = i == 0;
        const QStringView written = spacedLetters(text, spaced.pieces[std::size_t(i)], first, i == spaced.count - 1);
        if (written.isEmpty() || !sameLetters(written, letters[i], first))
            return false;
    }
    return true;
}

// The pieces of the spaced abbreviation of which `piece` is part `index`, if they spell one.
std::optional<SpacedPieces> spacedAround(QStringView text, const Piece &piece, qsizetype index,
                                         const QStringList &letters)
{
    if (letters.size() > SpacedPieces::kMost)
        return std::nullopt;
    SpacedPieces spaced;
    spaced.count = letters.size();
    spaced.pieces[std::size_t(index)] = piece;
    for (qsizetype i = index; i > 0; --i) {
        const std::optional<Piece> before = previousPiece(text, spaced.pieces[std::size_t(i)]);
        if (!before)
            return std::nullopt;
        spaced.pieces[std::size_t(i - 1)] = *before;
    }
    for (qsizetype i = index + 1; i < letters.size(); ++i) {
        const std::optional<Piece> after = nextPiece(text, spaced.pieces[std::size_t(i - 1)]);
        if (!after)
            return std::nullopt;
        spaced.pieces[std::size_t(i)] = *after;
    }
    if (!spells(text, spaced, letters))
        return std::nullopt;
    return spaced;
}

// A short piece with a full stop may be part of a spaced abbreviation; most pieces are not.
bool mayBeSpacedPart(QStringView text, const Piece &piece)
{
    constexpr qsizetype kLongestPart = 6;  // "(v." and "Chr.)" and the like
    return piece.end - piece.start <= kLongestPart && text.sliced(piece.start, piece.end - piece.start).contains(u'.');
}

// The pieces of the spaced abbreviation that `piece` is a part of (only as its first part, when
// `firstOnly`), if it is one. Only the parts that the piece's letters could be are tried.
std::optional<SpacedPieces> spacedAbbreviation(QStringView text, const Piece &piece, const QString &language,
                                               bool firstOnly)
{
    if (!mayBeSpacedPart(text, piece))
        return std::nullopt;
    const QStringView written = spacedLetters(text, piece, true, true);
    if (written.isEmpty())
        return std::nullopt;
    for (const QStringList &letters : Abbreviations::spaced(language)) {
        for (qsizetype index = 0; index < (firstOnly ? 1 : letters.size()); ++index) {
            if (!sameLetters(written, letters[index], true))
                continue;
            if (auto spaced = spacedAround(text, piece, index, letters))
                return spaced;
        }
    }
    return std::nullopt;
}

// ---- The part of a piece.

// Whether the word [from, to) ends in a single quote, after any other punctuation at its end: the
// closing mark of a quote that an apostrophe-like mark at its start opened.
bool endsWithSingleQuote(QStringView text, qsizetype from, qsizetype to)
{
    qsizetype end = to;
    while (end > from && isSentencePunctuation(text[end - 1]) && !isSingleQuote(text[end - 1]))
        --end;
    return end > from && isSingleQuote(text[end - 1]);
}

// Whether the piece [from, to) begins with a single quote before a letter, after any other
// punctuation at its start ("'A", "(‘Keep").
bool beginsWithSingleQuote(QStringView text, qsizetype from, qsizetype to)
{
    qsizetype start = from;
    while (start < to && isSentencePunctuation(text[start]) && !isSingleQuote(text[start]))
        ++start;
    return start + 1 < to && isSingleQuote(text[start]) && text[start + 1].isLetterOrNumber();
}

// How a piece stands to the quotations in single marks: whether it may open one, close one, or
// ends a sentence (which no such quotation outlasts).
struct QuoteEdges {
    bool opens = false;
    bool closes = false;
    bool endsSentence = false;
};

QuoteEdges quoteEdgesOf(QStringView text, const Piece &piece)
{
    QuoteEdges edges;
    if (!holdsLetterOrDigit(text, piece.start, piece.end))
        return edges;
    edges.opens = beginsWithSingleQuote(text, piece.start, piece.end);
    edges.closes = endsWithSingleQuote(text, piece.start, piece.end);
    qsizetype end = piece.end;
    while (end > piece.start && (isQuote(text[end - 1]) || text[end - 1].category() == QChar::Punctuation_Close))
        --end;
    static const QString enders = QStringLiteral(".!?\u2026");
    edges.endsSentence = end > piece.start && enders.contains(text[end - 1]);
    return edges;
}

// The piece after `piece` within its paragraph, however many blanks stand between them.
std::optional<Piece> nextInParagraph(QStringView text, const Piece &piece)
{
    qsizetype i = piece.end;
    while (i < text.size() && isBlank(text[i]) && !isLineBreak(text[i]))
        ++i;
    if (i >= text.size() || isBlank(text[i]))
        return std::nullopt;
    return pieceAt(text, i);
}

std::optional<Piece> previousInParagraph(QStringView text, const Piece &piece)
{
    qsizetype i = piece.start;
    while (i > 0 && isBlank(text[i - 1]) && !isLineBreak(text[i - 1]))
        --i;
    if (i == 0 || isBlank(text[i - 1]))
        return std::nullopt;
    return pieceAt(text, i - 1);
}

// A single quote that opens a word is the quotation's when the next piece of its sentence that
// holds a single quote at an edge closes one ("'A Tale of Two Cities'"); otherwise it is the
// word's ("'tis"). And the other way round for one that closes a word ("Cities'", "students'").
// A piece that opens and closes a quote of its own pairs with no other.
bool quoteClosedLater(QStringView text, Piece piece)
{
    while (const std::optional<Piece> next = nextInParagraph(text, piece)) {
        const QuoteEdges edges = quoteEdgesOf(text, *next);
        if (edges.opens)
            return false;
        if (edges.closes)
            return true;
        if (edges.endsSentence)
            return false;
        piece = *next;
    }
    return false;
}

bool quoteOpenedBefore(QStringView text, Piece piece)
{
    while (const std::optional<Piece> before = previousInParagraph(text, piece)) {
        const QuoteEdges edges = quoteEdgesOf(text, *before);
        if (edges.closes)
            return false;
        if (edges.opens)
            return true;
        if (edges.endsSentence)
            return false;
        piece = *before;
    }
    return false;
}

// Two apostrophes written for a closing quotation mark ("gut''").
bool isDoubledApostrophe(QStringView text, qsizetype start, qsizetype at)
{
    return isApostrophe(text[at]) && at > start && isApostrophe(text[at - 1]);
}

// The end of the word [start, end) after what its end leaves off.
qsizetype trimmedEnd(QStringView text, qsizetype start, qsizetype end, bool quoted, bool angled,
                     const QString &language)
{
    while (end > start) {
        const QChar c = text[end - 1];
        if ((isEmphasisMark(c) || (angled && isAngleBracket(c))) && holdsLetterOrDigit(text, start, end - 1)) {
            --end;
            continue;
        }
        if (!isSentencePunctuation(c))
            break;
        const bool afterLetter = end - 1 > start && text[end - 2].isLetter();
        if (c == u'.' && end - 1 > start && text[end - 2] != u'.' && fullStopBelongsToWord(text, end - 1, language))
            break;
        if (isHyphen(c) && end - 1 > start && text[end - 2].isLetterOrNumber())
            break;
        if (isDoubledApostrophe(text, start, end - 1)) {
            end -= 2;
            continue;
        }
        if (isApostrophe(c) && afterLetter && !quoted)
            break;
        --end;
    }
    return end;
}

// The part of the piece [start, end) of `text` its edges leave.
Span keptPart(QStringView text, qsizetype start, qsizetype end, const QString &language)
{
    if (start < end && text[start].isLetterOrNumber() && text[end - 1].isLetterOrNumber())
        return {start, end};  // most words: nothing at either edge to leave off
    const Piece piece{start, end};
    const QuoteEdges edges = quoteEdgesOf(text, piece);
    const bool pairedOpening = edges.opens && !edges.closes && quoteClosedLater(text, piece);
    bool quoted = edges.closes && !edges.opens && quoteOpenedBefore(text, piece);
    const bool angled = holdsAngleBrackets(text, start, end);
    while (start < end) {
        const QChar c = text[start];
        if ((isEmphasisMark(c) || (angled && isAngleBracket(c))) && holdsLetterOrDigit(text, start + 1, end)) {
            ++start;
            continue;
        }
        if (!isSentencePunctuation(c))
            break;
        const bool beforeLetter = start + 1 < end && text[start + 1].isLetter();
        if (isHyphen(c) && start + 1 < end && text[start + 1].isLetterOrNumber())
            break;
        if (start + 1 < end && isDoubledApostrophe(text, start, start + 1)) {
            start += 2;  // an opening quotation mark written as two apostrophes ("''Ein")
            continue;
        }
        if (isApostrophe(c) && beforeLetter && !pairedOpening && !endsWithSingleQuote(text, start + 1, end))
            break;
        quoted = quoted || isSingleQuote(c);
        ++start;
    }
    return {start, trimmedEnd(text, start, end, quoted, angled, language)};
}

Span keptPart(QStringView text, const Piece &piece, const QString &language)
{
    return keptPart(text, piece.start, piece.end, language);
}

// A number's piece and the percent sign's piece after it ("5,5 %"), as one word.
std::optional<Word> numberWithSign(QStringView text, const Piece &number, const Span &numberPart,
                                   const QString &language)
{
    if (numberPart.empty() || !text[numberPart.end - 1].isDigit() || numberPart.end != number.end)
        return std::nullopt;
    const std::optional<Piece> sign = nextPiece(text, number);
    if (!sign || !isPercentSign(text[sign->start]))
        return std::nullopt;
    const Span signPart = keptPart(text, *sign, language);
    if (signPart.start != sign->start || signPart.end != sign->start + 1)
        return std::nullopt;
    return Word{{number.start, sign->end}, {numberPart.start, signPart.end}};
}

// The word that begins with `piece`.
Word wordFrom(QStringView text, const Piece &piece, const QString &language)
{
    if (const auto spaced = spacedAbbreviation(text, piece, language, true)) {
        const Span first = keptPart(text, spaced->first(), language);
        const Span last = keptPart(text, spaced->last(), language);
        return {{spaced->first().start, spaced->last().end}, {first.start, last.end}};
    }
    const Span part = keptPart(text, piece, language);
    if (const auto withSign = numberWithSign(text, piece, part, language))
        return *withSign;
    return {{piece.start, piece.end}, part};
}

// The words of `text` from `from` (a piece's start) on, until one reaches `until`.
QList<Word> wordsFrom(QStringView text, qsizetype from, qsizetype until, const QString &language)
{
    QList<Word> result;
    qsizetype i = from;
    while (i < text.size() && i <= until) {
        while (i < text.size() && isBlank(text[i]))
            ++i;
        if (i >= text.size())
            break;
        qsizetype end = i;
        while (end < text.size() && !isBlank(text[end]))
            ++end;
        const Word word = wordFrom(text, {i, end}, language);
        result.append(word);
        i = word.extent.end;
    }
    return result;
}

}  // namespace

bool fullStopBelongsToWord(QStringView text, qsizetype dot, const QString &language)
{
    if (dot < 0 || dot >= text.size() || text[dot] != u'.')
        return false;
    const qsizetype start = wordStart(text, dot);
    if (start == dot || (start > 0 && isApostrophe(text[start - 1])))
        return false;  // nothing before it, or the letter after an apostrophe ("don't.")
    const QStringView word = text.sliced(start, dot - start);
    const Piece piece = pieceAt(text, dot);
    if (spacedAbbreviation(text, piece, language, false))
        return true;
    const bool compound = word.contains(u'.') || (start > 0 && (isHyphen(text[start - 1]) || text[start - 1] == u'.'));
    if (compound && Abbreviations::endsWithIcuCompound(text.first(dot + 1), language))
        return true;
    if (word.contains(u'.'))
        return isInitialism(word);
    const Next next = nextAfter(text, dot + 1);
    if (isAllDigits(word))
        return isOrdinal(text, start, word, next, language);
    if (word.size() == 1)
        return isInitial(text, start, word, next, language);
    if (language == QLatin1String("de") && isRomanNumeral(word) && followsName(text, start))
        return goesOn(next.follower);
    switch (Abbreviations::kindOf(word, language)) {
    case Kind::AlwaysWhole:
        return true;
    case Kind::AlsoWord:
        return goesOn(next.follower);
    case Kind::IcuListed:
        return goesOn(next.follower) || (isLowerCase(word) && !isKnownWord(word, language));
    case Kind::None:
        break;
    }
    // A short word the language does not know, where the text goes on as after an abbreviation
    // with a number or a mark: "Ont.;", "tel. 555". A longer one is a name or a word the lexicon
    // lacks ("Salzburg. 1538"); before a lower-case word, one that ends a sentence of a text
    // written all in lower case is as likely ("tell val. the following week").
    constexpr qsizetype kLongestUnlistedAbbreviation = 4;
    return word.size() <= kLongestUnlistedAbbreviation &&
           (next.follower == Follower::Attached || next.follower == Follower::Digit) && !isKnownWord(word, language);
}

QList<Word> words(QStringView text, const QString &language)
{
    return wordsFrom(text, 0, text.size(), language);
}

Word wordAt(QStringView text, qsizetype position, const QString &language)
{
    if (position < 0 || position >= text.size() || isBlank(text[position]))
        return {{position, position}, {position, position}};
    // A word of two pieces ("z. B.", "v. u. Z.") begins at most two pieces before.
    Piece from = pieceAt(text, position);
    for (int i = 0; i < 2; ++i) {
        const std::optional<Piece> before = previousPiece(text, from);
        if (!before)
            break;
        from = *before;
    }
    for (const Word &word : wordsFrom(text, from.start, position, language)) {
        if (word.extent.contains(position))
            return word;
    }
    const Piece piece = pieceAt(text, position);
    return {{piece.start, piece.end}, keptPart(text, piece, language)};
}

bool isWord(QStringView part)
{
    return std::any_of(part.begin(), part.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

Span wordPart(QStringView word, const QString &language)
{
    return keptPart(word, 0, word.size(), language);
}

QString trimmed(const QString &text, const QString &language, const QString &followedBy)
{
    QString result;
    result.reserve(text.size());
    const QString context = followedBy.isEmpty() ? text : text + followedBy;
    const QStringView view(context);
    const qsizetype end = text.size();
    qsizetype i = 0;
    while (i < end) {
        const qsizetype blank = i;
        while (i < end && isBlank(view[i]))
            ++i;
        result += view.sliced(blank, i - blank);
        const qsizetype start = i;
        while (i < end && !isBlank(view[i]))
            ++i;
        if (i > start) {
            const Span part = keptPart(view, start, i, language);
            result += view.sliced(part.start, part.end - part.start);
        }
    }
    return result;
}

QString comparable(QStringView word)
{
    QString written = word.toString();
    bool ascii = true;
    for (QChar &c : written) {
        if (c == QChar(0x2019) || c == QChar(0x2018) || c == QChar(0x02BC) || c == QChar(0x2032))
            c = u'\'';
        ascii = ascii && c.unicode() < 0x80;
    }
    // Each word's part, and an abbreviation's full stop at its end as well: "Mrs." is "Mrs".
    const QStringView view(written);
    QString bare;
    bare.reserve(written.size());
    for (qsizetype i = 0; i < view.size();) {
        const qsizetype blank = i;
        while (i < view.size() && isBlank(view[i]))
            ++i;
        bare += view.sliced(blank, i - blank);
        const qsizetype start = i;
        while (i < view.size() && !isBlank(view[i]))
            ++i;
        if (i > start) {
            const Span part = keptPart(view, start, i, QString());
            const bool fullStop = !part.empty() && view[part.end - 1] == u'.';
            bare += view.sliced(part.start, part.end - part.start - (fullStop ? 1 : 0));
        }
    }
    bare = text::strip(bare);
    if (!ascii)
        return text::foldCase(bare);
    // Case folding changes no character of ASCII but its capitals.
    for (QChar &c : bare) {
        if (c.unicode() >= u'A' && c.unicode() <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return bare;
}

}  // namespace platform::WordEdges
