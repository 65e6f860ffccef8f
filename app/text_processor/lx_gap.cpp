#include "lx_gap.hpp"

#include "text_processor/lx_gap_markup.hpp"
#include "text_processor/lx_text_processor.hpp"

#include <unicode/uchar.h>

#include <algorithm>
#include <limits>

using platform::text::Regex;

namespace {

// The fill of one word is cut at this many UTF-16 units, so that a damaged or hostile setting
// (a gap length of a billion) cannot exhaust the memory.
constexpr qint64 MAX_FILL_UNITS = qint64(1) << 20;

// `fill` repeated `times` times (nothing for 0 or less), within the limit above.
QString repeated_fill(const QString &fill, qint64 times)
{
    if (fill.isEmpty() || times <= 0)
        return QString("");
    return fill.repeated(std::min(times, MAX_FILL_UNITS / fill.size()));
}

// The decimal digits of a credits mark (any script's), read with saturation.
qint64 read_credits(const QString &digits)
{
    constexpr qint64 limit = std::numeric_limits<qint32>::max();
    qint64 value = 0;
    for (const char32_t point : platform::text::codePoints(digits)) {
        const int32_t digit = u_charDigitValue(UChar32(point));
        if (digit < 0)
            continue;  // the white space the mark may hold before "cr"
        value = std::min(limit, value * 10 + digit);
    }
    return value;
}

}  // namespace

LXGap::LXGap(const QString &text, const LXKestroConnectorsModule *owner)
{
    if (owner)
        share_owner(*owner);
    preprocess(text);
    gap_output_ = QString("");
}

LXGap::~LXGap() = default;

QString LXGap::to_s()
{
    return process();
}

QString LXGap::process()
{
    if (cval_on(QStringLiteral("gap_number_gaps")) && numbering_)
        gap_output_ += QString::number(*numbering_);
    if (!is_multiple_choice())
        gap_output_ += fill_string();
    gap_output_ += bracket_text();
    return gap_output_;
}

qint64 LXGap::credits() const
{
    if (credits_)
        return *credits_;
    credits_ = 1;
    if (gap_text_.contains(QStringLiteral("cr)"))) {
        static const Regex credits_mark(QStringLiteral("(?<=\\()(\\d+)\\s*(?=cr\\))"));
        if (const auto match = credits_mark.findFirst(gap_text_))
            credits_ = read_credits(match->group(0));
    }
    return *credits_;
}

LXGapHint *LXGap::hint()
{
    if (!hint_) {
        const bool behind_gaps = cval_int(QStringLiteral("hint_show_mode")) == LXTextProcessor::HINT_BEHIND_GAPS;
        hint_ = std::make_unique<LXGapHint>(behind_gaps ? hint_src_text() : first_answer(), this);
    }
    return hint_.get();
}

QStringList LXGap::alternatives() const
{
    QStringList answers = platform::text::split(LXGapMarkup::remove_credits_marks(gap_org_text_),
                                                LXTextProcessor::GAP_MARKER_ALTERNATIVE);
    for (QString &answer : answers)
        answer = LXGapMarkup::stripped(answer);
    return answers;
}

// A gap without any answer ("___", "_/_", "_(2cr)_") has the empty answer.
QString LXGap::first_answer() const
{
    if (!first_answer_) {
        const QStringList answers = alternatives();
        first_answer_ = answers.isEmpty() ? QString("") : answers.first();
    }
    return *first_answer_;
}

QString LXGap::key_s()
{
    const std::optional<QString> before_bracket = key_string();
    const QString key = before_bracket && !is_multiple_choice() ? *before_bracket : hint()->key_s().join(u' ');
    return LXTextProcessor::GAP_MARKER + key + LXTextProcessor::GAP_MARKER;
}

bool LXGap::is_multiple_choice()
{
    return hint()->is_alternatives();
}

// What stands before the bracket when the gap ends with a bracket that opens after its first
// character.
std::optional<QString> LXGap::key_string() const
{
    return LXGapMarkup::text_before_final_bracket(gap_text_);
}

// The text of the first bracket, or the first answer when the gap has no bracket.
QString LXGap::hint_src_text() const
{
    const std::optional<QString> bracket = LXGapMarkup::first_bracket_content(gap_org_text_);
    return bracket ? *bracket : first_answer();
}

// Removes the markers and folds white space: a line feed or a tab becomes one blank on its own,
// any other run of two or more white-space characters becomes one blank.
void LXGap::preprocess(const QString &text)
{
    QString working = text;
    working.remove(LXTextProcessor::GAP_MARKER);
    gap_text_ = LXGapMarkup::fold_white_space(working);
    gap_org_text_ = gap_text_;
}

QString LXGap::credits_text() const
{
    if (!cval_on(QStringLiteral("gap_show_credits")))
        return QString("");
    return QString::number(credits()) + QStringLiteral("cr");
}

QString LXGap::bracket_text()
{
    QString text("");
    if (cval_int(QStringLiteral("hint_show_mode")) == LXTextProcessor::HINT_BEHIND_GAPS) {
        if (is_multiple_choice())
            return hint()->to_s();
        text = hint()->to_s();
    }
    if (cval_on(QStringLiteral("gap_show_credits"))) {
        text += u' ';
        text += credits_text();
    }
    if (text.isEmpty())
        return text;
    const QString inside = LXGapMarkup::remove_line_start_space(text);
    QString bracket;
    bracket.reserve(inside.size() + 2);
    bracket += u'(';
    bracket += inside;
    bracket += u')';
    return bracket;
}

QString LXGap::fill_string() const
{
    const QString answer = first_answer();
    const FillSettings settings = fill_settings();
    if (!cval_on(QStringLiteral("hint_multiple_words")))
        return word_fill(answer, settings);
    const QStringList words = LXGapMarkup::split_at_white_space(answer);
    if (words.size() == 1)
        return word_fill(words.first(), settings);
    QStringList fills;
    for (const QString &word : words)
        fills << word_fill(word, settings);
    return fills.join(u' ');
}

LXGap::FillSettings LXGap::fill_settings() const
{
    return {cval_str(QStringLiteral("gap_fill_character")),
            std::clamp<qint64>(cval_int(QStringLiteral("gap_length")), 0, MAX_FILL_UNITS),
            cval_int(QStringLiteral("gap_sizing_mode")) == LXTextProcessor::GAP_EQUAL_SIZING,
            cval_on(QStringLiteral("hint_remove_punctuation"))};
}

QString LXGap::word_fill(const QString &word, const FillSettings &settings)
{
    if (settings.equal_sizing)
        return repeated_fill(settings.fill, settings.length);
    // An appendix in angle brackets ("<past of go>") gets no fill.
    QString sized = LXGapMarkup::remove_appendix(word);
    if (settings.remove_punctuation)
        sized = LXGapMarkup::remove_punctuation(sized);
    // Characters are counted as code points, as the learner sees them.
    return repeated_fill(settings.fill, platform::text::codePointCount(sized) * settings.length);
}
