#include "source_text/lx_text_statistics.hpp"

#include "mosansview/module/lx_localization_module.hpp"
#include "text_processor/lx_gap_syntax.hpp"

#include <QLocale>
#include <array>
#include <optional>
#include <unicode/uchar.h>
#include <unicode/uniset.h>

namespace {

enum CharClass : unsigned char {
    WORD = 1,         // ICU \w
    TRANSPARENT = 2,  // passed over by ICU's \b: Grapheme_Extend or general category Cf
    SPACE = 4,        // ICU \s
    MARK = 8,         // a sentence mark: . ? !
};

const icu::UnicodeSet &class_set(int which)
{
    // The sets ICU's matcher uses for \w and \s; the transparent set is its test in \b.
    static const auto make = [](const char16_t *pattern) {
        UErrorCode status = U_ZERO_ERROR;
        auto *set = new icu::UnicodeSet(icu::UnicodeString(pattern), status);
        if (U_FAILURE(status))
            qFatal("character class %s: %s", qPrintable(QString::fromUtf16(pattern)), u_errorName(status));
        set->freeze();
        return set;
    };
    static const icu::UnicodeSet *word = make(u"[\\p{Alphabetic}\\p{M}\\p{Nd}\\p{Pc}\\u200c\\u200d]");
    static const icu::UnicodeSet *transparent = make(u"[\\p{Grapheme_Extend}\\p{Cf}]");
    static const icu::UnicodeSet *space = make(u"[\\p{White_Space}]");
    return which == WORD ? *word : which == TRANSPARENT ? *transparent : *space;
}

using ClassTable = std::array<unsigned char, 0x10000>;

const ClassTable &bmp_classes()
{
    static const ClassTable table = [] {
        ClassTable t{};
        for (int which : {WORD, TRANSPARENT, SPACE}) {
            const icu::UnicodeSet &set = class_set(which);
            for (int32_t r = 0; r < set.getRangeCount(); ++r) {
                const UChar32 end = std::min<UChar32>(set.getRangeEnd(r), 0xFFFF);
                for (UChar32 c = set.getRangeStart(r); c <= end; ++c)
                    t[std::size_t(c)] |= which;
            }
        }
        // A lone surrogate is a code point of its own to ICU, of none of the three classes.
        for (std::size_t c = 0xD800; c <= 0xDFFF; ++c)
            t[c] = 0;
        for (char16_t mark : {u'.', u'?', u'!'})
            t[mark] |= MARK;
        return t;
    }();
    return table;
}

unsigned char class_of(char32_t c)
{
    if (c < 0x10000)
        return bmp_classes()[c];
    unsigned char cls = 0;
    for (int which : {WORD, TRANSPARENT, SPACE})
        if (class_set(which).contains(UChar32(c)))
            cls |= which;
    return cls;
}

// The code point at `i` and its length in UTF-16 units; an unpaired surrogate stands alone.
inline char32_t code_point_at(const char16_t *s, qsizetype n, qsizetype i, int &units)
{
    const char16_t u = s[i];
    if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
        units = 2;
        return QChar::surrogateToUcs4(u, s[i + 1]);
    }
    units = 1;
    return u;
}

inline unsigned char class_at(const ClassTable &table, const char16_t *s, qsizetype n, qsizetype i, int &units)
{
    const char16_t u = s[i];
    if (!QChar::isSurrogate(u)) {
        units = 1;
        return table[u];
    }
    return class_of(code_point_at(s, n, i, units));
}

struct Tally {
    qsizetype words = 0;
    qsizetype sentences = 0;
    qsizetype code_points = 0;  // an unpaired surrogate counts as one, as ICU counts it
};

// Words, sentence ends and code points in one pass. A sentence ends at "\w", a mark, then "\s":
// at the mark, the code point before it is a word character and the one after it white space.
Tally tally(QStringView text)
{
    const ClassTable &table = bmp_classes();
    const char16_t *s = text.utf16();
    const qsizetype n = text.size();
    qsizetype runs = 0;
    qsizetype sentences = 0;
    qsizetype code_points = 0;
    bool in_word = false;     // in a run of word characters, transparent ones passed over
    bool after_word = false;  // the code point just before is a word character
    qsizetype i = 0;
    while (i < n) {
        int units = 1;
        const char16_t u = s[i];
        const unsigned char cls = QChar::isSurrogate(u) ? class_of(code_point_at(s, n, i, units)) : table[u];
        if ((cls & MARK) && after_word && i + 1 < n) {
            int space_units = 1;
            sentences += (class_at(table, s, n, i + 1, space_units) & SPACE) ? 1 : 0;
        }
        const bool word = cls & WORD;
        after_word = word;
        if (!(cls & TRANSPARENT)) {
            runs += (word && !in_word) ? 1 : 0;
            in_word = word;
        }
        i += units;
        ++code_points;
    }
    return {runs, sentences, code_points};
}

// How far a recount looks for white space around an edit before it counts the whole text.
constexpr qsizetype RECOUNT_REACH = 4096;

// White space that is neither a word character nor passed over by "\b": behind it the pass starts
// afresh (no word runs on, no sentence mark looks past it).
bool is_fresh_start(char16_t u)
{
    return !QChar::isSurrogate(u) && bmp_classes()[u] == SPACE;
}

// The stretch [start, end) of `before` around the edited [from, old_end) that begins behind such
// white space (or at the text's start) and ends with it (or at the text's end); nullopt when none
// lies within reach.
std::optional<std::pair<qsizetype, qsizetype>> recount_stretch(QStringView before, qsizetype from, qsizetype old_end)
{
    const char16_t *s = before.utf16();
    qsizetype start = from;
    while (start > 0 && !is_fresh_start(s[start - 1])) {
        if (from - start >= RECOUNT_REACH)
            return std::nullopt;
        --start;
    }
    qsizetype end = old_end;
    while (end < before.size() && !is_fresh_start(s[end])) {
        if (end - old_end >= RECOUNT_REACH)
            return std::nullopt;
        ++end;
    }
    return std::pair{start, std::min(end + 1, before.size())};
}

}  // namespace

LXTextStatistics::Figures LXTextStatistics::recount(const Figures &figures, QStringView before, QStringView after,
                                                    qsizetype from, qsizetype old_end, qsizetype new_end)
{
    const std::optional<std::pair<qsizetype, qsizetype>> stretch = recount_stretch(before, from, old_end);
    if (!stretch)
        return count(after);
    const auto [start, old_stop] = *stretch;
    const qsizetype new_stop = old_stop - old_end + new_end;
    const Tally old_part = tally(before.sliced(start, old_stop - start));
    const Tally new_part = tally(after.sliced(start, new_stop - start));
    Figures result = figures;
    result.words += new_part.words - old_part.words;
    result.sentences += new_part.sentences - old_part.sentences;
    result.characters += new_part.code_points - old_part.code_points;
    if (LXGapSyntax::edit_may_repair(before, from, old_end, after.sliced(from, new_end - from)))
        result.gaps = gap_count(after);
    return result;
}

LXTextStatistics::Figures LXTextStatistics::count(QStringView text)
{
    const Tally counted = tally(text);
    return {gap_count(text), counted.code_points, counted.words, counted.sentences};
}

qsizetype LXTextStatistics::word_count(QStringView text)
{
    return tally(text).words;
}

qsizetype LXTextStatistics::sentence_count(QStringView text)
{
    return tally(text).sentences;
}

qsizetype LXTextStatistics::gap_count(QStringView text)
{
    return LXGapSyntax::gap_count(text);
}

QString LXTextStatistics::reading_time(qsizetype words)
{
    // words / 200 to hundredths, halves away from zero: round(words * 100 / 200) = (words + 1) / 2.
    const qsizetype hundredths = (words * 100 + WORDS_PER_MINUTE / 2) / WORDS_PER_MINUTE;
    // The decimal sign of the language the program speaks, not the system's: the panel's other
    // words are in that language too.
    const QString decimal_sign = QLocale(loc_str(QStringLiteral("langcode"))).decimalPoint();
    return QString::number(hundredths / 100) + decimal_sign +
           QStringLiteral("%1 min").arg(hundredths % 100, 2, 10, QLatin1Char('0'));
}

QList<std::pair<QString, QString>> LXTextStatistics::items(const Figures &figures)
{
    return {{GAPS, QString::number(figures.gaps)},
            {CHARACTERS, QString::number(figures.characters)},
            {WORDS, QString::number(figures.words)},
            {SENTENCES, QString::number(figures.sentences)},
            {READING_TIME, reading_time(figures.words)}};
}

bool LXTextStatistics::is_word_character(char32_t c)
{
    return class_of(c) & WORD;
}

bool LXTextStatistics::is_boundary_transparent(char32_t c)
{
    return class_of(c) & TRANSPARENT;
}

bool LXTextStatistics::is_white_space(char32_t c)
{
    return class_of(c) & SPACE;
}
