#include "lx_nth_test_processor.hpp"

#include "lx_word_edges.hpp"
#include "text_processor/lx_gap.hpp"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>

using platform::text::Regex;
using platform::text::RegexMatch;

namespace {

// A run of k + 1 words needs at least 2k + 1 characters, so a count beyond the text's length
// chooses nothing, as the requested one would; capping it keeps the pattern small.
qsizetype cappedCount(qsizetype count, const QString &text)
{
    return std::min<qsizetype>(count, text.size());
}

// Whether a character keeps a word from being cut: a digit (a number's half tells nothing of the
// rest), or punctuation other than a hyphen or an apostrophe between its parts ("well-known",
// "don't"), which no word of the language holds: an address's "@", "/", ":" and ".", "AT&T".
bool bars_cut(UChar32 c)
{
    if (u_isdigit(c))
        return true;
    return u_ispunct(c) && u_charType(c) != U_DASH_PUNCTUATION && !u_hasBinaryProperty(c, UCHAR_QUOTATION_MARK);
}

// Whether the part of a word a gap may take is cut: a word of the language. A number, an
// abbreviation (whose full stop the part keeps only as one) and what is no word of the language
// (an address "janesmith@paulhastings.com", "www.example.com", "AT&T") stay whole: their first
// half tells nothing of the rest.
bool is_cut(QStringView part)
{
    if (part.endsWith(u'.'))
        return false;
    for (qsizetype i = 0; i < part.size();) {
        UChar32 c;
        U16_NEXT(part.utf16(), i, part.size(), c);
        if (bars_cut(c))
            return false;
    }
    return true;
}

}  // namespace

QString LXNthTestProcessor::process()
{
    if (gap_every_ < 0) {
        remove_all_gaps();
        return process_string();
    }
    const Scanned &text = scanned(process_string());
    process_string() = text.ungapped.text();
    gap_chosen_words(LXNthWordScanner::choose(text.words, gap_every_), text);
    return process_string();
}

const LXNthTestProcessor::Scanned &LXNthTestProcessor::scanned(const QString &text)
{
    // Shared data is the same text; a text made anew is scanned anew, even if equal.
    if (!scanned_ || !scanned_->input.isSharedWith(text) || scanned_->input.size() != text.size()) {
        scanned_.reset();  // the old scan goes before the new one is made
        Scanned fresh{text, LXWordEdges(without_gaps(text)), {}, {}};
        count_words(fresh);
        scanned_ = std::move(fresh);
    }
    return *scanned_;
}

// The runs of characters between white space, joined where LXWordEdges makes one word of several:
// the word continues a run when its first run does.
void LXNthTestProcessor::count_words(Scanned &scanned)
{
    const std::vector<LXNthWordScanner::RunWord> runs = LXNthWordScanner::words(scanned.ungapped.text());
    const QList<LXWordEdges::Word> &words = scanned.ungapped.words();
    scanned.words.reserve(runs.size());
    scanned.parts.reserve(runs.size());
    auto word = words.cbegin();
    for (const LXNthWordScanner::RunWord &run : runs) {
        while (word != words.cend() && word->extent.end <= run.word.start)
            ++word;
        const bool joined = !scanned.words.empty() && word != words.cend() &&
                            scanned.words.back().word.start >= word->extent.start &&
                            word->extent.contains(run.word.start);
        if (joined) {
            scanned.words.back().word.end = run.word.end;
            continue;
        }
        const bool known = word != words.cend() && word->extent.start == run.word.start;
        scanned.words.push_back(run);
        scanned.parts.push_back(known ? word->part : LXWordEdges::Part{run.word.start, run.word.start});
    }
}

void LXNthTestProcessor::gap_chosen_words(const QList<LXNthWordScanner::Word> &chosen, const Scanned &words)
{
    // What the replacement of each match gives: the words before it stay, the chosen word goes
    // between two markers, the sentence punctuation at its edges outside them.
    if (chosen.isEmpty())
        return;
    QString &text = process_string();
    const QString marker = gap_marker();
    QString result;
    result.reserve(text.size() + 2 * chosen.size() * marker.size());
    qsizetype copied = 0;
    auto next = words.words.cbegin();
    for (const LXNthWordScanner::Word &word : chosen) {
        next = std::lower_bound(next, words.words.cend(), word.start,
                                [](const LXNthWordScanner::RunWord &run, qsizetype p) { return run.word.start < p; });
        const LXWordEdges::Part part = words.parts[std::size_t(next - words.words.cbegin())];
        if (part.empty() || !LXGap::reads_back_as(QStringView(text).sliced(part.start, part.end - part.start)))
            continue;
        const qsizetype start = part.start;
        const qsizetype end = part.end;
        result.append(QStringView(text).sliced(copied, start - copied));
        result.append(marker);
        result.append(QStringView(text).sliced(start, end - start));
        result.append(marker);
        copied = end;
    }
    result.append(QStringView(text).sliced(copied));
    text = std::move(result);
}

QString LXNthTestProcessor::style_with_block(qsizetype from)
{
    QString &text = process_string();
    if (gap_every_ < 1)
        return text;
    // Only the first MAX_CUTS cuts change anything; the text after the last of them stays as it
    // is, so the search stops there. A chosen word of punctuation alone is no cut.
    const Regex pattern = ctest_nth_regex(text);
    const LXWordEdges edges(text);
    QString result;
    qsizetype copied = std::clamp<qsizetype>(from, 0, text.size());
    qsizetype search = copied;
    for (int cuts = 0; cuts < MAX_CUTS;) {
        const std::optional<RegexMatch> match = pattern.findFirst(text, search);
        if (!match)
            break;
        search = match->end;
        const std::optional<QString> replacement = cut_replacement(*match, edges);
        if (!replacement)
            continue;  // the text keeps the match as it is
        if (result.isNull()) {
            result.reserve(text.size() + 2 * MAX_CUTS * gap_marker().size());
            result.append(QStringView(text).first(copied));
        }
        result.append(QStringView(text).sliced(copied, match->start - copied));
        result.append(*replacement);
        copied = match->end;
        ++cuts;
    }
    if (result.isNull())
        return text;
    result.append(QStringView(text).sliced(copied));
    text = std::move(result);
    return text;
}

LXNthTestProcessor::Cut LXNthTestProcessor::split_for_cut(const QString &word, const QString &language)
{
    return split_for_cut(word, LXWordEdges::gap_part(word, language));
}

LXNthTestProcessor::Cut LXNthTestProcessor::split_for_cut(const QString &word, const LXWordEdges::Part &part)
{
    if (part.empty() || !is_cut(QStringView(word).sliced(part.start, part.end - part.start)))
        return {word.first(part.start), {}, word.sliced(part.start)};
    // The punctuation before the part stays with the kept part, the punctuation behind it goes
    // behind the gap; neither holds a letter to count.
    const QList<char32_t> points = platform::text::codePoints(word.sliced(part.start, part.end - part.start));
    const qsizetype letters =
        std::count_if(points.begin(), points.end(), [](char32_t c) { return !u_ispunct(UChar32(c)); });
    const qsizetype keep = letters / 2;
    qsizetype split = part.start;  // UTF-16 offset right after the keep-th non-punctuation character
    qsizetype seen = 0;
    for (qsizetype i = 0; i < points.size() && seen < keep; ++i) {
        split += points[i] > 0xFFFF ? 2 : 1;
        if (!u_ispunct(UChar32(points[i])))
            ++seen;
    }
    return {word.first(split), word.sliced(split, part.end - split), word.sliced(part.end)};
}

// The cut of the run [start, end) of the edges' text, its part judged where it stands. A run that is
// only one of the runs of a word ("z." of "z. B.") is left whole, as the word is.
LXNthTestProcessor::Cut LXNthTestProcessor::split_in_text(const LXWordEdges &edges, qsizetype start, qsizetype end)
{
    const QString run = edges.text().sliced(start, end - start);
    const LXWordEdges::Word word = edges.word_at(start);
    if (word.extent.start != start || word.extent.end != end)
        return {run, {}, {}};
    return split_for_cut(run, LXWordEdges::Part{word.part.start - start, word.part.end - start});
}

Regex LXNthTestProcessor::ctest_nth_regex(const QString &text) const
{
    return run_pattern(cappedCount(gap_every_ - 1, text), QStringLiteral("\\S+ "));
}

Regex LXNthTestProcessor::run_pattern(qsizetype words_before, const QString &chosen)
{
    // "{k}+" is exactly k repetitions, possessive: the words before the chosen one are never
    // given back, so a run shorter than k + 1 words fails at once.
    const QString source = QStringLiteral("((\\S+ ){") + QString::number(words_before) + QStringLiteral("}+)(") +
                           chosen + QStringLiteral(")");
    return Regex(source, Regex::DotAll);
}

std::optional<QString> LXNthTestProcessor::cut_replacement(const RegexMatch &match, const LXWordEdges &edges)
{
    // The chosen word without its space.
    const Cut cut = split_in_text(edges, match.groupStarts[3], match.groupEnds[3] - 1);
    if (cut.gap.isEmpty())
        return std::nullopt;
    const QString marker = gap_marker();
    return match.group(1) + cut.kept + marker + cut.gap + marker + cut.behind + QLatin1Char(' ');
}
