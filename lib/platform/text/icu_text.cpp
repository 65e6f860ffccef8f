/*
 * Runs ICU regular expressions and small text operations directly on the UTF-16 units of a
 * QString. A Regex compiles its pattern once. Each call that searches then builds its own Search,
 * whose matcher holds the position between one match and the next. Results leave either as a
 * RegexMatchRef, a view into that live matcher, or as a RegexMatch, which owns its positions and
 * group texts. Match positions count UTF-16 code units, so they index the QString directly. An ICU
 * error status from compiling or matching becomes a RegexError instead of passing for "no match".
 */
#include "platform/text/icu_text.hpp"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

namespace platform::text {

namespace {

const UChar *utf16Of(const QString &text)
{
    // The pointer stays good only while the string is neither changed nor destroyed.
    return reinterpret_cast<const UChar *>(text.utf16());
}

uint32_t icuFlags(int options)
{
    // Multiline mode is on for every pattern, so ^ and $ also match at inner line breaks; a test
    // of the entire text needs matchesWhole(), not anchors.
    uint32_t flags = UREGEX_MULTILINE;
    if (options & Regex::CaseInsensitive)
        flags |= UREGEX_CASE_INSENSITIVE;
    if (options & Regex::DotAll)
        flags |= UREGEX_DOTALL;
    if (options & Regex::FreeSpacing)
        flags |= UREGEX_COMMENTS;
    return flags;
}

void throwOnFailure(UErrorCode status, const QString &pattern, const char *what)
{
    // ICU warnings are not failures and pass through here.
    if (U_FAILURE(status))
        throw RegexError(std::string(what) + " /" + pattern.toStdString() + "/: " + u_errorName(status));
}

// One search over one text. The aliased input must outlive the matcher, so both live here.
class Search {
public:
    // Only references to the text and the pattern source are kept, so both must outlive the
    // Search; a temporary passed here would dangle.
    Search(const icu::RegexPattern &pattern, const QString &text, const QString &source)
        : text_(text), input_(aliasUnicode(text)), source_(source)
    {
        UErrorCode status = U_ZERO_ERROR;
        matcher_.reset(pattern.matcher(input_, status));
        throwOnFailure(status, source_, "cannot match");
    }

    bool next()
    {
        UErrorCode status = U_ZERO_ERROR;
        // ICU goes on from the end of the previous match and steps forward after an empty one, so
        // a loop over next() ends even for a pattern that matches nothing.
        const bool found = matcher_->find(status);
        throwOnFailure(status, source_, "matching failed");
        return found;
    }

    bool nextFrom(qsizetype from)
    {
        UErrorCode status = U_ZERO_ERROR;
        // Unlike next(), this resets the matcher first and then searches from the given index; the
        // text before it stays visible to lookbehind.
        const bool found = matcher_->find(int64_t(from), status);
        throwOnFailure(status, source_, "matching failed");
        return found;
    }

    bool matchesWhole()
    {
        UErrorCode status = U_ZERO_ERROR;
        const bool whole = matcher_->matches(status);
        throwOnFailure(status, source_, "matching failed");
        return whole;
    }

    // The result reads the matcher's present state, so it is valid only until the next search step
    // and only after a successful one; match() copies everything out for keeping.
    RegexMatchRef current() const { return RegexMatchRef(*matcher_, text_, source_); }
    RegexMatch match() const { return current().toMatch(); }

private:
    const QString &text_;
    icu::UnicodeString input_;
    const QString &source_;
    // Declared after input_, so it is destroyed first: the matcher refers to input_ without owning
    // it.
    std::unique_ptr<icu::RegexMatcher> matcher_;
};

// Appends text[from, to) to result.
void appendSlice(QString &result, const QString &text, qsizetype from, qsizetype to)
{
    result.append(QStringView(text).sliced(from, to - from));
}

// Drops the empty pieces at the end, as every split of the program does.
QStringList withoutTrailingEmpties(QStringList pieces)
{
    while (!pieces.isEmpty() && pieces.last().isEmpty())
        pieces.removeLast();
    return pieces;
}

bool isAsciiSpace(QChar c)
{
    const char16_t u = c.unicode();
    return u == ' ' || u == '\t' || u == '\n' || u == '\v' || u == '\f' || u == '\r';
}

void appendCodePoint(QString &result, char32_t point)
{
    // Values beyond Unicode become the replacement character, since they have no UTF-16 form. A
    // lone surrogate value is below the limit and is appended unchanged.
    if (point > 0x10FFFF)
        point = 0xFFFD;
    if (point > 0xFFFF) {
        // U+1F600, for example, becomes the pair D83D DE00.
        result.append(QChar(char16_t(U16_LEAD(point))));
        result.append(QChar(char16_t(U16_TRAIL(point))));
    } else {
        result.append(QChar(char16_t(point)));
    }
}

}  // namespace

icu::UnicodeString aliasUnicode(const QString &text)
{
    // The false says that the buffer is not promised to end in a NUL. Nothing is copied: the
    // result reads the memory of `text`, which must outlive it unchanged.
    return icu::UnicodeString(false, utf16Of(text), int32_t(text.size()));
}

icu::UnicodeString toUnicode(const QString &text)
{
    // This constructor copies the units, so the result may be modified and may outlive `text`.
    return icu::UnicodeString(utf16Of(text), int32_t(text.size()));
}

QString fromUnicode(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

int RegexMatchRef::groupCount() const
{
    return matcher_.groupCount();
}

// Only this file reads positions, so the reading can be inlined into the loops that read many.
inline qsizetype RegexMatchRef::position(int32_t (icu::RegexMatcher::*accessor)(int32_t, UErrorCode &) const,
                                         int group) const
{
    UErrorCode status = U_ZERO_ERROR;
    // ICU reports -1 for a group that took no part in the match; a group number out of range, or
    // no current match, is a failure and throws.
    const int32_t at = (matcher_.*accessor)(group, status);
    throwOnFailure(status, pattern_, "reading a match failed");
    return at;
}

bool RegexMatchRef::hasGroup(int i) const
{
    // Group 0 is the whole match and is not included in groupCount(), hence the inclusive upper
    // limit.
    return i >= 0 && i <= groupCount();
}

qsizetype RegexMatchRef::groupStart(int i) const
{
    // -1 stands both for a group the pattern lacks and for one that took no part; hasGroup() tells
    // them apart.
    return hasGroup(i) ? position(&icu::RegexMatcher::start, i) : -1;
}

qsizetype RegexMatchRef::groupEnd(int i) const
{
    return hasGroup(i) ? position(&icu::RegexMatcher::end, i) : -1;
}

QStringView RegexMatchRef::groupView(int i) const
{
    const qsizetype s = groupStart(i);
    if (s < 0)
        return QStringView(u"");
    // The view points into the searched text and is good only as long as that text.
    return QStringView(text_).sliced(s, groupEnd(i) - s);
}

QString RegexMatchRef::group(int i) const
{
    // A group the pattern lacks gives a null string, one that took no part an empty but non-null
    // string.
    return hasGroup(i) ? groupView(i).toString() : QString();
}

RegexMatch RegexMatchRef::toMatch() const
{
    RegexMatch m;
    m.start = position(&icu::RegexMatcher::start, 0);
    m.end = position(&icu::RegexMatcher::end, 0);
    const int count = groupCount();
    m.groupStarts.reserve(count + 1);
    m.groupEnds.reserve(count + 1);
    m.groups.reserve(count + 1);
    // The lists are indexed by group number, with the whole match at 0. For (a)|(b) on "b" the
    // starts are 0, -1, 0 and the texts "b", "", "b".
    for (int i = 0; i <= count; ++i) {
        const qsizetype s = position(&icu::RegexMatcher::start, i);
        const qsizetype e = position(&icu::RegexMatcher::end, i);
        m.groupStarts.append(s);
        m.groupEnds.append(e);
        m.groups.append(s >= 0 ? text_.sliced(s, e - s) : QString(""));
    }
    return m;
}

Regex::Regex(const QString &pattern, int options) : pattern_(pattern)
{
    UParseError where{};
    UErrorCode status = U_ZERO_ERROR;
    compiled_.reset(icu::RegexPattern::compile(aliasUnicode(pattern_), icuFlags(options), where, status));
    if (U_FAILURE(status)) {
        compiled_.reset();
        throw RegexError("bad pattern /" + pattern.toStdString() + "/ at offset " + std::to_string(where.offset) +
                         ": " + u_errorName(status));
    }
}

Regex::~Regex() = default;
// Moving takes the compiled pattern along; the Regex moved from can be assigned to or destroyed,
// but no longer searched with.
Regex::Regex(Regex &&) noexcept = default;
Regex &Regex::operator=(Regex &&) noexcept = default;

QList<RegexMatch> Regex::findAll(const QString &text) const
{
    QList<RegexMatch> matches;
    Search search(*compiled_, text, pattern_);
    while (search.next())
        matches.append(search.match());
    return matches;
}

std::optional<RegexMatch> Regex::findFirst(const QString &text, qsizetype from) const
{
    // ICU treats a start beyond the end as an error, which would throw. A start exactly at the end
    // is still searched, as an empty match can lie there.
    if (from > text.size())
        return std::nullopt;
    Search search(*compiled_, text, pattern_);
    if (!search.nextFrom(std::max<qsizetype>(from, 0)))
        return std::nullopt;
    return search.match();
}

bool Regex::contains(const QString &text) const
{
    Search search(*compiled_, text, pattern_);
    return search.next();
}

bool Regex::matchesWhole(const QString &text) const
{
    Search search(*compiled_, text, pattern_);
    return search.matchesWhole();
}

qsizetype Regex::count(const QString &text) const
{
    qsizetype n = 0;
    Search search(*compiled_, text, pattern_);
    while (search.next())
        ++n;
    return n;
}

void Regex::forEachMatch(const QString &text, const std::function<void(const RegexMatchRef &)> &visit) const
{
    Search search(*compiled_, text, pattern_);
    // The visitor gets a view of the live matcher and must not keep it after returning; what it
    // needs later it takes with toMatch().
    while (search.next())
        visit(search.current());
}

QString Regex::replaceAll(const QString &text, const std::function<QString(const RegexMatch &)> &replacement) const
{
    return replaceMatches(text, [&replacement](const RegexMatchRef &match, QString &result) {
        result.append(replacement(match.toMatch()));
    });
}

QString Regex::replaceMatches(
    const QString &text, const std::function<void(const RegexMatchRef &, QString &result)> &appendReplacement) const
{
    // Spliced by hand: ICU's own replacement would read "$1" and "\" in the inserted text.
    QString result;
    // End of the last match, up to which the text has been dealt with. Replacing \d by "#" in
    // "a1b2" appends "a", "#", then "b", "#", with `copied` going 0, 2, 4 and an empty rest.
    // Without a match the rest is the whole text.
    qsizetype copied = 0;
    forEachMatch(text, [&](const RegexMatchRef &match) {
        const qsizetype start = match.start();
        appendSlice(result, text, copied, start);
        appendReplacement(match, result);
        copied = match.end();
    });
    appendSlice(result, text, copied, text.size());
    return result;
}

QString Regex::replaceAllLiteral(const QString &text, const QString &replacement) const
{
    return replaceMatches(text, [&replacement](const RegexMatchRef &, QString &result) { result.append(replacement); });
}

QString Regex::replaceFirstLiteral(const QString &text, const QString &replacement) const
{
    const auto m = findFirst(text);
    if (!m)
        return text;
    QString result;
    appendSlice(result, text, 0, m->start);
    result.append(replacement);
    appendSlice(result, text, m->end, text.size());
    return result;
}

QStringList Regex::split(const QString &text) const
{
    QStringList pieces;
    qsizetype pieceStart = 0;
    Search search(*compiled_, text, pattern_);
    while (search.next()) {
        const RegexMatchRef match = search.current();
        const qsizetype start = match.start();
        const qsizetype end = match.end();
        // An empty match right where a piece begins separates nothing; splitting there would
        // give an empty piece for every position ("abc" at an empty pattern gives "a", "b", "c").
        if (start == end && start == pieceStart)
            continue;
        // Empty pieces at the start and in the middle stay: ",a,,b," split at "," gives "", "a",
        // "", "b".
        pieces.append(text.sliced(pieceStart, start - pieceStart));
        pieceStart = end;
    }
    if (pieceStart < text.size())
        pieces.append(text.sliced(pieceStart));
    return withoutTrailingEmpties(pieces);
}

QString Regex::escape(const QString &literal)
{
    // ASCII punctuation and blanks are quoted with a backslash (so free-spacing keeps them);
    // other pattern white space becomes \x{...}; letters and digits stay as they are, since a
    // backslash before them would make a class or a back reference.
    QString escaped;
    // Going unit by unit is enough, because all pattern white space lies in the BMP; the halves of
    // a surrogate pair reach the last branch and stay together.
    for (const QChar c : literal) {
        const char16_t u = c.unicode();
        if (u < 0x80 && !c.isLetterOrNumber()) {
            escaped.append(u'\\');
            escaped.append(c);
        } else if (u >= 0x80 && u_hasBinaryProperty(u, UCHAR_PATTERN_WHITE_SPACE)) {
            // Padded to four hex digits: U+0085 becomes \x{0085}.
            escaped.append(QStringLiteral("\\x{%1}").arg(unsigned(u), 4, 16, QChar(u'0')));
        } else {
            escaped.append(c);
        }
    }
    return escaped;
}

QStringList split(const QString &text, const QString &separator)
{
    // A single blank means any run of ASCII white space, so this case never yields empty pieces.
    if (separator == QStringLiteral(" "))
        return splitWhitespace(text);
    if (separator.isEmpty()) {
        QStringList characters;
        // Split by code point, so that a surrogate pair stays in one piece; an empty separator
        // would also keep the search below from advancing.
        for (const char32_t point : codePoints(text))
            characters.append(fromCodePoints({point}));
        return characters;
    }
    QStringList pieces;
    qsizetype pieceStart = 0;
    for (qsizetype at = text.indexOf(separator); at >= 0; at = text.indexOf(separator, pieceStart)) {
        pieces.append(text.sliced(pieceStart, at - pieceStart));
        // Separators do not overlap: "aaa" split at "aa" gives "" and "a".
        pieceStart = at + separator.size();
    }
    if (pieceStart < text.size())
        pieces.append(text.sliced(pieceStart));
    return withoutTrailingEmpties(pieces);
}

QStringList splitWhitespace(const QString &text)
{
    QStringList words;
    qsizetype at = 0;
    const qsizetype size = text.size();
    while (at < size) {
        while (at < size && isAsciiSpace(text[at]))
            ++at;
        const qsizetype wordStart = at;
        while (at < size && !isAsciiSpace(text[at]))
            ++at;
        // Blanks at the end of the text leave an empty word here, which is not added.
        if (at > wordStart)
            words.append(text.sliced(wordStart, at - wordStart));
    }
    return words;
}

QString strip(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isAsciiSpace(text[begin]))
        ++begin;
    // NULs are taken off at the end only; one at the start stays and also shields the blanks after
    // it.
    while (end > begin && (isAsciiSpace(text[end - 1]) || text[end - 1].unicode() == 0))
        --end;
    return text.sliced(begin, end - begin);
}

QString lowerAscii(const QString &text)
{
    QString lowered = text;
    for (QChar &c : lowered) {
        // Only A to Z change, one unit for one, so positions in the result still fit the original;
        // "Ä" stays as it is.
        if (c.unicode() >= u'A' && c.unicode() <= u'Z')
            c = QChar(char16_t(c.unicode() + (u'a' - u'A')));
    }
    return lowered;
}

QString foldCase(const QString &text)
{
    icu::UnicodeString folded = toUnicode(text);
    // Full case folding can lengthen the text ("Straße" becomes "strasse"), so positions in the
    // result need not fit the original.
    folded.foldCase();
    return fromUnicode(folded);
}

qsizetype codePointCount(QStringView text)
{
    // An unpaired surrogate counts as one code point, as ICU counts it.
    return u_countChar32(reinterpret_cast<const UChar *>(text.utf16()), static_cast<int32_t>(text.size()));
}

QList<char32_t> codePoints(const QString &text)
{
    QList<char32_t> points;
    const UChar *units = utf16Of(text);
    const int32_t length = int32_t(text.size());
    // An upper limit, as no code point takes less than one unit.
    points.reserve(length);
    for (int32_t i = 0; i < length;) {
        UChar32 point;
        // Advances i by one unit, or by two for a surrogate pair. An unpaired surrogate comes out
        // as its own value, which fromCodePoints() writes back unchanged.
        U16_NEXT(units, i, length, point);
        points.append(char32_t(point));
    }
    return points;
}

QString fromCodePoints(const QList<char32_t> &points)
{
    QString text;
    // Only a lower estimate: points above U+FFFF take two units each, and the string grows as
    // needed.
    text.reserve(points.size());
    for (const char32_t point : points)
        appendCodePoint(text, point);
    return text;
}

}  // namespace platform::text
