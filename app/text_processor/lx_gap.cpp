#include "lx_gap.hpp"

#include "text_processor/lx_gap_markup.hpp"
#include "text_processor/lx_gap_parts.hpp"
#include "text_processor/lx_gap_syntax.hpp"

#include "mosansview/module/lx_localization_module.hpp"
#include "platform/foundation/bundle.hpp"
#include "platform/foundation/random_source.hpp"
#include "platform/text/icu_text.hpp"

#include <unicode/uchar.h>

#include <algorithm>
#include <charconv>
#include <limits>

namespace {

// Appends `fill` `times` times (nothing for 0 or less), as often as the budget allows. A fill is
// mostly one character, which is written in one go.
void append_repeated(QString &text, const QString &fill, qint64 times, LXOutputBudget &budget)
{
    if (fill.isEmpty() || times <= 0)
        return;
    const qint64 count = budget.take_pieces(times, fill.size());
    if (fill.size() == 1) {
        text.resize(text.size() + count, fill.front());
        return;
    }
    for (qint64 i = 0; i < count; ++i)
        text += fill;
}

// Appends the decimal digits of `number`, as QString::number writes them, without a temporary.
void append_number(QString &text, qint64 number)
{
    char digits[24];
    const char *end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    text += QLatin1String(digits, end - digits);
}

// The credits mark of the sheet's language around its number: what stands before and after it.
// A sheet has one at every gap, so the string table is asked once for each language.
struct CreditsMark {
    QString before;
    QString after;
};

const CreditsMark &credits_mark()
{
    static thread_local QString language;
    static thread_local std::optional<CreditsMark> mark;
    const QString now = platform::Bundle::main().language();
    if (!mark || language != now) {
        const QChar number(char16_t(0xFFFF));  // a noncharacter: in no text of the table
        const QString written = loc_str(QStringLiteral("%@cr"), QString(number));
        const qsizetype at = written.indexOf(number);
        mark = at < 0 ? CreditsMark{written, {}} : CreditsMark{written.left(at), written.sliced(at + 1)};
        language = now;
    }
    return *mark;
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

LXGap::LXGap(const QString &text, const LXGapSettings &settings)
    : settings_(settings), own_budget_(std::make_unique<LXOutputBudget>(text.size())), budget_(own_budget_.get()),
      own_spelling_(std::make_unique<LXHintSpelling>(text)), spelling_(own_spelling_.get()),
      random_(&platform::RandomSource::shared())
{
    preprocess(QStringView(text));
}

LXGap::LXGap(QStringView text, const LXGapSettings &settings, const LXHintSpelling &spelling, LXOutputBudget &budget,
             platform::RandomSource &random)
    : settings_(settings), budget_(&budget), spelling_(&spelling), random_(&random)
{
    preprocess(text);
}

LXGap::~LXGap() = default;
LXGap::LXGap(LXGap &&) noexcept = default;
LXGap &LXGap::operator=(LXGap &&) noexcept = default;

QString LXGap::to_s()
{
    QString text("");
    append_to(text);
    return text;
}

void LXGap::append_to(QString &text)
{
    const LXGapSettings &current = settings();
    if (current.number_gaps && numbering_)
        append_number(text, *numbering_);
    if (!is_multiple_choice(current))
        append_fill(text, current);
    append_bracket(text, current);
}

qint64 LXGap::credits() const
{
    if (credits_)
        return *credits_;
    const std::optional<QString> digits =
        holds(HOLDS_CLOSING_PARENTHESIS) ? LXGapMarkup::credits_digits(gap_text_) : std::nullopt;
    credits_ = digits ? read_credits(*digits) : 1;
    return *credits_;
}

LXGapHint *LXGap::hint()
{
    return hint_ ? &*hint_ : hint(settings());
}

// The hint is made at the first request, from the source the hint mode of that moment names. A
// bracket hint that offers no choice is no word of the sentence: nothing is known of its place.
LXGapHint *LXGap::hint(const LXGapSettings &settings)
{
    if (hint_)
        return &*hint_;
    const QString source = hint_src_text(settings);
    LXGapHint::Origin origin;
    const std::optional<QString> hint_bracket = bracket();
    if (hint_bracket && source == *hint_bracket && !is_choice_list(*hint_bracket))
        origin.place = LXWordPlace();
    else
        origin.place = std::move(place_);
    if (is_choice_list(source))
        origin.answers = alternatives();
    hint_.emplace(source, settings, origin, *spelling_, *budget_, *random_);
    place_ = LXWordPlace();
    return &*hint_;
}

QStringList LXGap::alternatives() const
{
    return LXGapMarkup::stripped_pieces(answers_text(), LXGapSyntax::GAP_MARKER_ALTERNATIVE.front());
}

// The answers as written: the gap text without its bracket hint and credits marks, which are
// markup wherever they stand. A gap that is only a choice list ("_[went/go/gone]_") has the
// correct choice, its first, as its answer.
QString LXGap::answers_text() const
{
    if (answers_text_)
        return *answers_text_;
    if (!holds(HOLDS_CLOSING_PARENTHESIS) && !holds(HOLDS_CLOSING_BRACKET)) {
        answers_text_ = LXGapMarkup::stripped(gap_text_);
        return *answers_text_;
    }
    answers_text_ = LXGapMarkup::without_brackets_and_credits(gap_text_);
    if (answers_text_->isEmpty()) {
        const std::optional<QString> choices = bracket();
        if (choices && choices->contains(LXGapSyntax::GAP_MARKER_ALTERNATIVE.front()))
            answers_text_ = LXGapMarkup::first_stripped_piece(*choices, LXGapSyntax::GAP_MARKER_ALTERNATIVE.front());
    }
    return *answers_text_;
}

// The first of alternatives(); a gap without any answer ("___", "_/_", "_(2cr)_") has the empty
// answer.
QString LXGap::first_answer() const
{
    if (!first_answer_) {
        const QString answers = answers_text();
        first_answer_ = holds(HOLDS_ALTERNATIVE_MARKER)
                            ? LXGapMarkup::first_stripped_piece(answers, LXGapSyntax::GAP_MARKER_ALTERNATIVE.front())
                            : answers;
    }
    return *first_answer_;
}

QString LXGap::removed_text(QStringView markup)
{
    const LXGap gap(markup.toString());
    return LXGapMarkup::stripped(LXGapMarkup::remove_appendix(gap.first_answer()));
}

bool LXGap::reads_back_as(QStringView word)
{
    // Most words hold none of the signs the markup reads (nor white space it folds): they read
    // back as they are, without a gap made to ask.
    const auto markup_sign = [](QChar c) {
        return c == LXGapSyntax::GAP_MARKER.front() || c == LXGapSyntax::GAP_MARKER_ALTERNATIVE.front() || c == u'[' ||
               c == u']' || c == u'(' || c == u')' || c == u'<' || c == u'>' ||
               (c != u' ' && LXGapMarkup::may_be_space(c));
    };
    if (word.isEmpty() || std::none_of(word.begin(), word.end(), markup_sign))
        return !word.isEmpty();
    if (word.contains(LXGapSyntax::GAP_MARKER.front()))
        return false;
    const QString markup = LXGapSyntax::GAP_MARKER + word.toString() + LXGapSyntax::GAP_MARKER;
    const LXGap gap(markup);
    return gap.alternatives() == QStringList{word.toString()} && removed_text(markup) == word;
}

QString LXGap::key_s()
{
    QString key;
    append_key(key);
    return key;
}

// A choice list shows its fields, the right one ticked; any other gap shows its answers as
// written, every alternative and every punctuation mark of them.
void LXGap::append_key(QString &key)
{
    key += LXGapSyntax::GAP_MARKER;
    if (is_multiple_choice(settings()))
        hint()->append_key(key);
    else
        key += answers_text();
    key += LXGapSyntax::GAP_MARKER;
}

bool LXGap::is_multiple_choice(const LXGapSettings &settings)
{
    return hint(settings)->is_alternatives();
}

// The text of the first bracket, when it holds more than white space.
std::optional<QString> LXGap::bracket() const
{
    if (!holds(HOLDS_OPENING_BRACKET) || !holds(HOLDS_CLOSING_BRACKET))
        return std::nullopt;
    const std::optional<LXGapParts::Bracket> found = LXGapParts::first_bracket(gap_text_);
    if (!found)
        return std::nullopt;
    QString content = gap_text_.sliced(found->open + 1, found->close - found->open - 1);
    if (LXGapMarkup::stripped(content).isEmpty())
        return std::nullopt;
    return content;
}

bool LXGap::is_choice_list(const QString &bracket)
{
    return bracket.contains(LXGapSyntax::GAP_MARKER_ALTERNATIVE.front());
}

// Behind the gaps a bracket is the hint, and a choice list there makes the gap a multiple
// choice. Listed before or behind the text, a bracket hint is listed too ("went [go]" lists
// "go"), but a choice list is not: there the gap is an ordinary gap of its answer.
QString LXGap::hint_src_text(const LXGapSettings &settings) const
{
    const std::optional<QString> hint_bracket = bracket();
    if (!hint_bracket)
        return first_answer();
    if (settings.hints_behind_gaps() || !is_choice_list(*hint_bracket))
        return *hint_bracket;
    return first_answer();
}

// Removes the markers and folds white space: a line feed or a tab becomes one blank on its own,
// any other run of two or more white-space characters becomes one blank. The text is copied in
// one pass, which also tells whether there is white space to fold and which characters it holds.
void LXGap::preprocess(QStringView text)
{
    const QChar marker = LXGapSyntax::GAP_MARKER.front();
    QString unmarked(text.size(), Qt::Uninitialized);
    QChar *out = unmarked.data();
    bool only_single_blanks = true;
    bool after_blank = false;
    for (const QChar c : text) {
        if (c == marker)
            continue;
        const bool blank = c == u' ';
        if ((blank && after_blank) || (!blank && LXGapMarkup::may_be_space(c)))
            only_single_blanks = false;
        after_blank = blank;
        note_held(c);
        *out++ = c;
    }
    unmarked.truncate(out - unmarked.constData());
    gap_text_ = only_single_blanks ? unmarked : LXGapMarkup::fold_white_space(unmarked);
}

// Folding white space changes no other character, so what the copy held, the folded text holds.
void LXGap::note_held(QChar c)
{
    switch (c.unicode()) {
    case u')':
        holds_ |= HOLDS_CLOSING_PARENTHESIS;
        break;
    case u'[':
        holds_ |= HOLDS_OPENING_BRACKET;
        break;
    case u']':
        holds_ |= HOLDS_CLOSING_BRACKET;
        break;
    default:
        if (c == LXGapSyntax::GAP_MARKER_ALTERNATIVE.front())
            holds_ |= HOLDS_ALTERNATIVE_MARKER;
    }
}

// The mark in the sheet's language: "2cr", German "2 P.".
void LXGap::append_credits(QString &text) const
{
    const CreditsMark &mark = credits_mark();
    text += mark.before;
    append_number(text, credits());
    text += mark.after;
}

// The hint (behind the gaps) and the credits in parentheses, or a multiple choice behind the gap
// as it stands. Line-start white space inside the parentheses goes; credits have none, so
// without a hint they stand alone.
void LXGap::append_bracket(QString &text, const LXGapSettings &settings)
{
    const QString hint_text = settings.hints_behind_gaps() ? hint(settings)->to_s() : QString();
    if (settings.hints_behind_gaps() && is_multiple_choice(settings)) {
        text += hint_text;
        return;
    }
    if (hint_text.isEmpty()) {
        if (settings.show_credits) {
            text += u'(';
            append_credits(text);
            text += u')';
        }
        return;
    }
    QString inside = hint_text;
    if (settings.show_credits) {
        inside += u' ';
        append_credits(inside);
    }
    text += u'(';
    text += LXGapMarkup::remove_line_start_space(inside);
    text += u')';
}

// One fill per word of the first answer. An appendix ("went <past>") is a note and no word of
// the answer: it gets neither a fill nor a blank of its own.
void LXGap::append_fill(QString &text, const LXGapSettings &settings) const
{
    const QString written = first_answer();
    const QString answer =
        written.contains(u'<') ? LXGapMarkup::stripped(LXGapMarkup::remove_appendix(written)) : written;
    if (!settings.multiple_words || LXGapMarkup::is_one_word(answer)) {
        append_word_fill(text, answer, settings);
        return;
    }
    bool first = true;
    LXGapMarkup::for_each_piece_at_white_space(answer, [&](QStringView word) {
        if (!first)
            text += u' ';
        first = false;
        append_word_fill(text, word, settings);
    });
}

// The gap length is taken below 2^31, as is a word's length, so their product fits.
void LXGap::append_word_fill(QString &text, QStringView word, const LXGapSettings &settings) const
{
    const qint64 length = std::clamp<qint64>(settings.gap_length, 0, std::numeric_limits<qint32>::max());
    if (settings.equal_sizing())
        append_repeated(text, settings.fill_character, length, *budget_);
    else
        append_repeated(text, settings.fill_character, sized_length(word, settings.remove_punctuation) * length,
                        *budget_);
}

// Characters are counted as code points, as the learner sees them. An appendix in angle brackets
// ("<past of go>") gets no fill.
qsizetype LXGap::sized_length(QStringView word, bool remove_punctuation)
{
    return LXGapMarkup::count_without_appendix(word, remove_punctuation);
}
