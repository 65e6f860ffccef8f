#include "lx_string_processor.hpp"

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
    // A marker is a literal character; deleting each one is exactly what the single-marker
    // pattern with its line-start alternative achieves, in one pass and without a matcher.
    QString &text = process_string();
    const qsizetype before = text.size();
    text.remove(gap_marker());
    return text.size() != before;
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
