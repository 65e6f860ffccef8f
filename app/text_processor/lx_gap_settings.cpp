#include "lx_gap_settings.hpp"

#include "modules/lx_kestro_connectors_module.hpp"
#include "text_processor/lx_text_processor.hpp"

LXGapSettings LXGapSettings::read(const LXKestroConnectorsModule &source)
{
    LXGapSettings settings;
    settings.number_gaps = source.cval_on(QStringLiteral("gap_number_gaps"));
    settings.show_credits = source.cval_on(QStringLiteral("gap_show_credits"));
    settings.hint_show_mode = source.cval_int(QStringLiteral("hint_show_mode"));
    settings.sizing_mode = source.cval_int(QStringLiteral("gap_sizing_mode"));
    settings.fill_character = source.cval_str(QStringLiteral("gap_fill_character"));
    settings.gap_length = source.cval_int(QStringLiteral("gap_length"));
    settings.remove_punctuation = source.cval_on(QStringLiteral("hint_remove_punctuation"));
    settings.lower_case = source.cval_on(QStringLiteral("hint_lower_case"));
    settings.multiple_words = source.cval_on(QStringLiteral("hint_multiple_words"));
    settings.obfuscate_mode = source.cval_int(QStringLiteral("hint_obfuscate_mode"));
    return settings;
}

bool LXGapSettings::hints_behind_gaps() const
{
    return hint_show_mode == LXTextProcessor::HINT_BEHIND_GAPS;
}

bool LXGapSettings::equal_sizing() const
{
    return sizing_mode == LXTextProcessor::GAP_EQUAL_SIZING;
}
