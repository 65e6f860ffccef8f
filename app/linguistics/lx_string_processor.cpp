#include "lx_string_processor.hpp"

#include "text_processor/lx_gap.hpp"
#include "text_processor/lx_gap_syntax.hpp"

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

QString LXStringProcessor::without_gaps(const QString &text, LoneMarkers lone)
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
        result.append(LXGap::removed_text(QStringView(text).sliced(gap.start, gap.end - gap.start)));
        copied = gap.end;
    }
    // The pairing leaves markers unpaired only behind its last gap.
    QString rest = text.sliced(copied);
    if (lone == LoneMarkers::Delete)
        rest.remove(marker);
    result.append(rest);
    return result;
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
