#pragma once
// Text helpers on ICU: every pattern of the program goes through Regex, which compiles with the
// multi-line option always on and ICU's semantics for \w, \b, [[:punct:]] and case. Positions and
// lengths are UTF-16 offsets into the QString, as QString counts them; character counts that the
// user sees are code points (codePointCount).

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <unicode/regex.h>
#include <unicode/unistr.h>

namespace platform::text {

class RegexError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A read-only UnicodeString that aliases the QString's UTF-16 buffer (no copy). The QString must
// outlive it and stay unchanged.
icu::UnicodeString aliasUnicode(const QString &text);
icu::UnicodeString toUnicode(const QString &text);  // a copy
QString fromUnicode(const icu::UnicodeString &text);

struct RegexMatch {
    qsizetype start = 0;  // of the whole match
    qsizetype end = 0;
    QList<qsizetype> groupStarts;  // index 0 is the whole match; -1 for a group that took no part
    QList<qsizetype> groupEnds;
    QStringList groups;  // group texts; "" for a group that took no part

    qsizetype length() const { return end - start; }
    QString group(int i) const { return i < groups.size() ? groups[i] : QString(); }
    bool participated(int i) const { return i < groupStarts.size() && groupStarts[i] >= 0; }
};

// A match as a search stands on it: its offsets at once, the text of a group only when asked for,
// and then as a view into the searched text. It is valid only during the call that receives it.
class RegexMatchRef {
public:
    RegexMatchRef(const icu::RegexMatcher &matcher, const QString &text, const QString &pattern)
        : matcher_(matcher), text_(text), pattern_(pattern)
    {
    }

    qsizetype start() const { return groupStart(0); }  // of the whole match
    qsizetype end() const { return groupEnd(0); }
    qsizetype length() const { return end() - start(); }
    int groupCount() const;  // the groups of the pattern, the whole match not counted
    // -1 for a group that took no part or does not exist.
    qsizetype groupStart(int i) const;
    qsizetype groupEnd(int i) const;
    bool participated(int i) const { return groupStart(i) >= 0; }
    // The group's text as a view into the searched text; empty for a group that took no part.
    QStringView groupView(int i) const;
    // A copy, as RegexMatch::group gives it: "" for a group that took no part, a null text for
    // one the pattern does not have.
    QString group(int i) const;
    RegexMatch toMatch() const;  // a copy with every group's text

private:
    bool hasGroup(int i) const;
    qsizetype position(int32_t (icu::RegexMatcher::*accessor)(int32_t, UErrorCode &) const, int group) const;

    const icu::RegexMatcher &matcher_;
    const QString &text_;
    const QString &pattern_;
};

class Regex {
public:
    enum Option {
        NoOption = 0,
        CaseInsensitive = 1,  // ICU full case folding
        DotAll = 2,           // "." also matches line breaks
        FreeSpacing = 4,      // white space and #-comments in the pattern are ignored
    };

    // Compiles `pattern` with MULTILINE plus `options`; throws RegexError on a bad pattern.
    explicit Regex(const QString &pattern, int options = NoOption);
    ~Regex();
    Regex(Regex &&) noexcept;
    Regex &operator=(Regex &&) noexcept;

    QString pattern() const { return pattern_; }

    // Every match from left to right, without overlap (an empty match advances one character).
    QList<RegexMatch> findAll(const QString &text) const;
    std::optional<RegexMatch> findFirst(const QString &text, qsizetype from = 0) const;
    bool contains(const QString &text) const;
    bool matchesWhole(const QString &text) const;  // the pattern covers the whole text
    qsizetype count(const QString &text) const;

    // Hands every match of findAll to `visit`, in the same order, without copying any text.
    void forEachMatch(const QString &text, const std::function<void(const RegexMatchRef &)> &visit) const;

    // Replaces every match by what `replacement` returns; the returned text is inserted as it
    // stands ("$1" and "\" have no meaning).
    QString replaceAll(const QString &text, const std::function<QString(const RegexMatch &)> &replacement) const;
    // The same, with the replacement of each match appended by `appendReplacement` to the result
    // as it is built: no group text is copied unless the callback asks for it.
    QString replaceMatches(const QString &text,
                           const std::function<void(const RegexMatchRef &, QString &result)> &appendReplacement) const;
    // Replaces every match by the literal `replacement`.
    QString replaceAllLiteral(const QString &text, const QString &replacement) const;
    // Replaces the first match only, literally.
    QString replaceFirstLiteral(const QString &text, const QString &replacement) const;

    // Splits at every match: leading and inner empty pieces are kept, trailing empty pieces are
    // dropped, and the empty text gives no piece.
    QStringList split(const QString &text) const;

    // The text with every pattern metacharacter escaped, for building patterns from user text.
    static QString escape(const QString &literal);

private:
    QString pattern_;
    std::unique_ptr<icu::RegexPattern> compiled_;
};

// Splits at a literal separator by the same rule as Regex::split. A single blank as separator
// means splitWhitespace; the empty separator gives the text's code points one by one.
QStringList split(const QString &text, const QString &separator);
// Splits at runs of ASCII white space, ignoring leading white space (the rule for a single blank
// as separator): "  a  b " gives "a", "b".
QStringList splitWhitespace(const QString &text);

// Removes ASCII white space (blank, tab, LF, VT, FF, CR) at both ends and NUL characters at the end.
QString strip(const QString &text);
// Lower-cases the ASCII letters A to Z only.
QString lowerAscii(const QString &text);
// The text with ICU's full case folding: two texts that differ only in case fold alike ("Die" and
// "die", "ÄPFEL" and "äpfel", "STRASSE" and "Straße").
QString foldCase(const QString &text);

qsizetype codePointCount(QStringView text);
QList<char32_t> codePoints(const QString &text);
QString fromCodePoints(const QList<char32_t> &points);

}  // namespace platform::text
