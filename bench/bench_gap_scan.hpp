#pragma once
// The floor of the exercise generator: every gap of a text found with the whole-gap pattern,
// compiled anew as at every use.

#include "platform/text/icu_text.hpp"

#include <QString>

inline qsizetype benchScanGaps(const QString &text)
{
    using platform::text::Regex;
    const Regex gapRegex("(?:_)(.+?)(?:_)", Regex::DotAll | Regex::FreeSpacing);
    return gapRegex.findAll(text).size();
}
