#include "lx_exercise_settings.hpp"

#include "text_processor/lx_exercise_setting_keys.hpp"
#include "text_processor/lx_text_processing_config.hpp"

LXExerciseSettings LXExerciseSettings::read(const LXTextProcessingConfig &source)
{
    using Key = LXExerciseKey;
    LXExerciseSettings settings;
    settings.gap = LXGapSettings::read(source);
    settings.include_task = source.cval_on(Key::INCLUDE_TASK);
    settings.task_show_credits = source.cval_on(Key::TASK_SHOW_CREDITS);
    settings.task_text = source.cval_str(Key::TASK_TEXT);
    settings.include_key = source.cval_on(Key::INCLUDE_KEY);
    settings.number_paragraphs = source.cval_on(Key::NUMBER_PARAGRAPHS);
    settings.scramble_paragraphs = source.cval_on(Key::SCRAMBLE_PARAGRAPHS);
    settings.scramble_task_text = source.cval_str(Key::SCRAMBLE_TASK_TEXT);
    settings.distractors_list = source.cval_str(Key::HINT_DISTRACTORS_LIST);
    settings.text_distractors_number = source.cval_int(Key::HINT_TEXT_DISTRACTORS_NUMBER);
    return settings;
}

qint64 LXExerciseSettings::text_units() const
{
    return gap.fill_character.size() + task_text.size() + scramble_task_text.size() + distractors_list.size();
}
