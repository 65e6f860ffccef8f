#include "lx_gap_syntax.hpp"

#include "platform/text/icu_text.hpp"

platform::text::Regex LXGapSyntax::gap_regex()
{
    const QString pattern = QStringLiteral("\n    (?:") + GAP_MARKER + QStringLiteral(")\n    (.+?)\n    (?:") +
                            GAP_MARKER + QStringLiteral(")\n    ");
    return platform::text::Regex(pattern, platform::text::Regex::FreeSpacing | platform::text::Regex::DotAll);
}
