#include "lx_text_processor.hpp"

#include <memory>

platform::text::Regex LXTextProcessor::gap_regex()
{
    const QString pattern = QStringLiteral("\n    (?:") + GAP_MARKER + QStringLiteral(")\n    (.+?)\n    (?:")
                            + GAP_MARKER + QStringLiteral(")\n    ");
    return platform::text::Regex(pattern, platform::text::Regex::FreeSpacing | platform::text::Regex::DotAll);
}

LXTextProcessor::NumberBlock LXTextProcessor::number_block()
{
    auto counter = std::make_shared<int>(0);
    return [counter](const QString &text) {
        ++*counter;
        return QString::number(*counter) + QLatin1Char(' ') + text;
    };
}
