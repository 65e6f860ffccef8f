/*
 * Copies the exercise's gap and hint settings out of a configuration into plain values, so a later
 * change of the configuration does not reach a copy already made.
 */
#include "lx_gap_settings.hpp"

#include "text_processor/lx_exercise_setting_keys.hpp"
#include "text_processor/lx_text_processing_config.hpp"
#include "text_processor/lx_text_processor.hpp"

LXGapSettings LXGapSettings::read(const LXTextProcessingConfig &source)
{
    LXGapSettings settings;
    settings.number_gaps = source.cval_on(LXExerciseKey::GAP_NUMBER_GAPS);
    settings.show_credits = source.cval_on(LXExerciseKey::GAP_SHOW_CREDITS);
    // The modes are kept as the integers the configuration gives, with no range check here, so an
    // unknown number travels on to whoever compares it.
    settings.hint_show_mode = source.cval_int(LXExerciseKey::HINT_SHOW_MODE);
    settings.sizing_mode = source.cval_int(LXExerciseKey::GAP_SIZING_MODE);
    settings.fill_character = source.cval_str(LXExerciseKey::GAP_FILL_CHARACTER);
    settings.gap_length = source.cval_int(LXExerciseKey::GAP_LENGTH);
    settings.remove_punctuation = source.cval_on(LXExerciseKey::HINT_REMOVE_PUNCTUATION);
    settings.lower_case = source.cval_on(LXExerciseKey::HINT_LOWER_CASE);
    settings.multiple_words = source.cval_on(LXExerciseKey::HINT_MULTIPLE_WORDS);
    settings.obfuscate_mode = source.cval_int(LXExerciseKey::HINT_OBFUSCATE_MODE);
    return settings;
}

bool LXGapSettings::hints_behind_gaps() const
{
    // Matches exactly one mode; every other number, an unknown one included, answers false.
    return hint_show_mode == LXTextProcessor::HINT_BEHIND_GAPS;
}

bool LXGapSettings::equal_sizing() const
{
    return sizing_mode == LXTextProcessor::GAP_EQUAL_SIZING;
}
