#include "text_processor/lx_gap_parts.hpp"

#include "text_processor/lx_gap_markup.hpp"
#include "text_processor/lx_gap_syntax.hpp"

#include "platform/text/icu_text.hpp"
#include "platform/text/word_edges.hpp"

#include <unicode/uchar.h>

#include <algorithm>
#include <tuple>

namespace {

// The stretches between the separators of a choice list [from, to), as offsets of the text.
QList<std::pair<qsizetype, qsizetype>> option_stretches(QStringView text, qsizetype from, qsizetype to)
{
    QList<std::pair<qsizetype, qsizetype>> stretches;
    qsizetype start = from;
    for (qsizetype i = from; i < to; ++i) {
        if (text[i] == LXGapSyntax::GAP_MARKER_ALTERNATIVE.front()) {
            stretches.append({start, i});
            start = i + 1;
        }
    }
    stretches.append({start, to});
    return stretches;
}

// ICU's "\s".
bool is_space(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return (u >= 0x09 && u <= 0x0D) || u == 0x20;
    const int8_t type = u_charType(u);
    return u_isUWhiteSpace(u) || type == U_SPACE_SEPARATOR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR;
}

// Whether the character at `i` ends the line a bracket must close on. The generator reads a gap
// with its white space folded (LXGapMarkup::fold_white_space: a line feed, a tab and every run of
// white space become one blank), so only a line terminator that folding leaves does.
bool ends_line(QStringView text, qsizetype i)
{
    const QChar c = text[i];
    if (!LXGapMarkup::is_line_terminator(c) || c == u'\n')
        return false;
    const bool run = (i > 0 && is_space(text[i - 1])) || (i + 1 < text.size() && is_space(text[i + 1]));
    return !(run && is_space(c));
}

// The gap's text as the generator reads its answers: without any marker, its white space folded.
QString as_read(QStringView gap_text)
{
    QString unmarked = gap_text.toString();
    unmarked.remove(LXGapSyntax::GAP_MARKER.front());
    return LXGapMarkup::fold_white_space(unmarked);
}

// The right option of the choice list inside `bracket`, as its stretch.
std::pair<qsizetype, qsizetype> right_option(QStringView gap_text, qsizetype open, qsizetype close)
{
    const QChar separator = LXGapSyntax::GAP_MARKER_ALTERNATIVE.front();
    const QList<std::pair<qsizetype, qsizetype>> stretches = option_stretches(gap_text, open + 1, close);
    QStringList options;
    for (const auto &[start, end] : stretches)
        options << LXGapMarkup::stripped(gap_text.sliced(start, end - start).toString());
    const QStringList answers =
        LXGapMarkup::stripped_pieces(LXGapMarkup::without_brackets_and_credits(as_read(gap_text)), separator);
    const QList<bool> correct = LXGapParts::correct_options(options, answers);
    const auto right = std::find(correct.begin(), correct.end(), true);
    return right == correct.end() ? std::pair<qsizetype, qsizetype>{open + 1, open + 1}
                                  : stretches[right - correct.begin()];
}

// Whether an option that `compared` leaves empty names nothing: marks alone are no spelling of a
// word, while an empty option as written is one.
enum class SkipEmpty : bool { No, Yes };

// Which of `options` is one of `answers`, both compared in the form `compared` gives them.
template <typename Compared>
QList<bool> options_among(const QStringList &options, const QStringList &answers, const Compared &compared,
                          SkipEmpty skip_empty = SkipEmpty::No)
{
    QStringList wanted;
    wanted.reserve(answers.size());
    for (const QString &answer : answers)
        wanted << compared(answer);
    QList<bool> among(options.size(), false);
    for (qsizetype i = 0; i < options.size(); ++i) {
        const QString option = compared(options[i]);
        among[i] = (skip_empty == SkipEmpty::No || !option.isEmpty()) && wanted.contains(option);
    }
    return among;
}

}  // namespace

std::optional<LXGapParts::Bracket> LXGapParts::first_bracket(QStringView gap_text, bool with_key)
{
    for (qsizetype open = gap_text.indexOf(u'['); open >= 0; open = gap_text.indexOf(u'[', open + 1)) {
        for (qsizetype close = open + 1; close < gap_text.size(); ++close) {
            if (ends_line(gap_text, close))
                break;
            if (gap_text[close] != u']')
                continue;
            Bracket bracket{open, close, open + 1, open + 1};
            if (with_key &&
                gap_text.sliced(open + 1, close - open - 1).contains(LXGapSyntax::GAP_MARKER_ALTERNATIVE.front()))
                std::tie(bracket.key_start, bracket.key_end) = right_option(gap_text, open, close);
            return bracket;
        }
    }
    return std::nullopt;
}

QList<bool> LXGapParts::correct_options(const QStringList &options, const QStringList &answers)
{
    // An answer that begins a sentence has its capital there ("_The [a/the/an]_"), which the
    // option it names lacks, and an answer is written with the sentence's marks around it or with
    // another apostrophe ("_Wolf, [Wölfe/Wolf]_", "_doesn’t [don't/doesn't]_"): each of these
    // decides only where no option is the answer as written.
    QList<bool> correct = options_among(options, answers, [](const QString &word) { return word; });
    if (!correct.contains(true))
        correct = options_among(options, answers, platform::text::foldCase);
    if (!correct.contains(true))
        correct = options_among(options, answers, platform::WordEdges::comparable, SkipEmpty::Yes);
    if (!correct.contains(true) && !correct.isEmpty())
        correct[0] = true;
    return correct;
}

void LXGapParts::append_runs(qsizetype start, qsizetype end, const std::optional<Bracket> &bracket, qsizetype from,
                             qsizetype to, std::vector<Run> &out)
{
    auto add = [&](qsizetype run_start, qsizetype run_end, RunKind kind) {
        run_start = std::max(run_start, from);
        run_end = std::min(run_end, to);
        if (run_start < run_end)
            out.push_back({run_start, run_end - run_start, kind});
    };
    if (!bracket) {
        add(start, end, RunKind::Gap);
        return;
    }
    add(start, bracket->open, RunKind::Gap);
    if (bracket->has_key()) {
        add(bracket->open, bracket->key_start, RunKind::Hint);
        add(bracket->key_start, bracket->key_end, RunKind::Key);
        add(bracket->key_end, bracket->close + 1, RunKind::Hint);
    } else {
        add(bracket->open, bracket->close + 1, RunKind::Hint);
    }
    add(bracket->close + 1, end, RunKind::Gap);
}

std::vector<LXGapParts::Run> LXGapParts::runs(QStringView text)
{
    std::vector<Run> out;
    for (const LXGapSyntax::Span &gap : LXGapSyntax::gap_spans(text)) {
        std::optional<Bracket> bracket = first_bracket(text.sliced(gap.start, gap.end - gap.start), true);
        if (bracket) {
            bracket->open += gap.start;
            bracket->close += gap.start;
            bracket->key_start += gap.start;
            bracket->key_end += gap.start;
        }
        append_runs(gap.start, gap.end, bracket, 0, text.size(), out);
    }
    return out;
}
