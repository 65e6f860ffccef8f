#include "lx_string_processor.hpp"

#include "text_processor/lx_gap.hpp"
#include "text_processor/lx_gap_syntax.hpp"

#include <unicode/uchar.h>

QString LXStringProcessor::process()
{
    return src_string();
}

const QString &LXStringProcessor::src_string()
{
    if (!src_string_)
        src_string_ = DEFAULT_PROCESS_STRING;
    return *src_string_;
}

void LXStringProcessor::set_src_string(const QString &text)
{
    src_string_ = text;
    process_string_ = text;
}

QString &LXStringProcessor::process_string()
{
    if (!process_string_)
        process_string_ = src_string();
    return *process_string_;
}

bool LXStringProcessor::remove_all_gaps()
{
    // Every marker either closes a gap or is lone and deleted, so any marker means a change.
    QString &text = process_string();
    if (!text.contains(gap_marker()))
        return false;
    text = without_gaps(text);
    return true;
}

QString LXStringProcessor::without_gaps(const QString &text, LoneMarkers lone, Touching outside)
{
    const QString marker = gap_marker();
    if (!text.contains(marker))
        return text;
    const QList<LXGapSyntax::Span> gaps = LXGapSyntax::gap_spans(text);
    QString result;
    result.reserve(text.size());
    qsizetype copied = 0;
    for (const LXGapSyntax::Span &gap : gaps) {
        result.append(QStringView(text).sliced(copied, gap.start - copied));
        // What stands before is what the text has become so far: a gap right behind another
        // finds the blank the first one kept.
        const bool before = result.isEmpty() ? outside.before : !is_white_space(result.back());
        const bool after = gap.end < text.size() ? !is_white_space(text[gap.end]) : outside.after;
        result.append(removed_gap(QStringView(text).sliced(gap.start, gap.end - gap.start), {before, after}).text);
        copied = gap.end;
    }
    // The pairing leaves markers unpaired only behind its last gap.
    QString rest = text.sliced(copied);
    if (lone == LoneMarkers::Delete)
        rest.remove(marker);
    result.append(rest);
    return result;
}

LXStringProcessor::RemovedGap LXStringProcessor::removed_gap(QStringView markup, Touching touching)
{
    const QString answer = LXGap::removed_text(markup);
    // The gap's text between its markers, and the white space at either end of it.
    const QStringView inner = markup.sliced(1, markup.size() - 2);
    qsizetype leading = 0;
    while (leading < inner.size() && is_white_space(inner[leading]))
        ++leading;
    qsizetype trailing = 0;
    while (trailing < inner.size() - leading && is_white_space(inner[inner.size() - 1 - trailing]))
        ++trailing;
    RemovedGap removed;
    if (answer.isEmpty()) {
        // Nothing is left between the two neighbours: one blank of the gap's keeps them apart.
        if (touching.before && touching.after)
            removed.text = inner.first(leading > 0 ? leading : trailing).toString();
        removed.answer_start = removed.text.size();
        return removed;
    }
    if (touching.before && !is_white_space(answer.front()))
        removed.text = inner.first(leading).toString();
    removed.answer_start = removed.text.size();
    removed.answer_length = answer.size();
    removed.text += answer;
    if (touching.after && !is_white_space(answer.back()))
        removed.text += inner.last(trailing);
    return removed;
}

bool LXStringProcessor::is_white_space(QChar c)
{
    // Every white space character lies in the Basic Multilingual Plane: one code unit tells.
    return u_isUWhiteSpace(UChar32(c.unicode()));
}

bool LXStringProcessor::gap_all_for_regex(const platform::text::Regex &pattern)
{
    const QString marker = gap_marker();
    bool matched = false;
    QString &text = process_string();
    QString result = pattern.replaceAll(text, [&](const platform::text::RegexMatch &m) {
        matched = true;
        return m.group(1) + marker + m.group(3) + marker;
    });
    if (matched)
        text = std::move(result);
    return matched;
}

QString LXStringProcessor::gap_marker()
{
    return LXGapSyntax::GAP_MARKER;
}

bool LXStringProcessor::is_blank_text(const QString &text)
{
    if (text.isEmpty())
        return true;
    if (text == QLatin1String("\n") || text == QLatin1String("\r") || text == QLatin1String("\r\n"))
        return true;
    return false;
}
