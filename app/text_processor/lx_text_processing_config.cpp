/*
 * Supplies the keys, datatypes, defaults and ranges of the exercise settings. default_config joins
 * five group tables, each built afresh with new setting objects through add and add_integer. One
 * default depends on another setting: fitting_default answers the gap length that suits equal
 * sizing.
 */
#include "lx_text_processing_config.hpp"

#include "mosansview/module/lx_localization_module.hpp"
#include "text_processor/lx_exercise_setting_keys.hpp"
#include "text_processor/lx_obfuscator.hpp"
#include "text_processor/lx_text_processor.hpp"

namespace {

using Table = LXConfigModel::ConfigTable;
using Key = LXExerciseKey;

// Appends without looking for the key, so a key belongs in just one group.
void add(Table &table, const QString &key, const QString &datatype, const QVariant &value)
{
    table.emplace_back(key, std::make_unique<LXConfigObject>(datatype, value));
}

// An integer setting and what it may hold: the codes of a choice, or the counts its sliders give.
void add_integer(Table &table, const QString &key, qint64 value, const LXConfigObject::Range &range)
{
    auto setting = std::make_unique<LXConfigObject>(LXConfigObject::INTEGER, value);
    setting->set_range(range);
    table.emplace_back(key, std::move(setting));
}

void merge(Table &into, Table &&group)
{
    for (auto &entry : group)
        into.push_back(std::move(entry));
}

// Binding a reference does not read the string, so these names do not depend on LXConfigObject's
// constants being constructed first.
const QString &BOOLEAN = LXConfigObject::BOOLEAN;
const QString &STRING = LXConfigObject::STRING;

}  // namespace

LXTextProcessingConfig::LXTextProcessingConfig()
{
    // Virtual calls made from this constructor reach the overrides of this class; from the base
    // constructor they would not.
    initialize();
}

QVariant LXTextProcessingConfig::cval(const QString &key) const
{
    const LXConfigObject *setting = value_for_key(key);
    // An unknown key yields an invalid QVariant, which cval_str reads as an empty text.
    return setting ? setting->value() : QVariant();
}

LXConfigModel::ConfigTable LXTextProcessingConfig::default_config() const
{
    Table table = preview_default_config();
    merge(table, hint_default_config());
    merge(table, gap_default_config());
    merge(table, task_default_config());
    merge(table, nth_default_config());
    return table;
}

Table LXTextProcessingConfig::preview_default_config()
{
    Table t;
    add(t, Key::START_PREVIEW, BOOLEAN, false);
    add(t, Key::CANCEL_PREVIEW, BOOLEAN, false);
    add(t, Key::SUBMIT_PREVIEW, BOOLEAN, false);
    return t;
}

Table LXTextProcessingConfig::hint_default_config()
{
    Table t;
    add_integer(t, Key::HINT_SHOW_MODE, LXTextProcessor::HINT_BEFORE_TEXT,
                {LXTextProcessor::HINT_BEFORE_TEXT, LXTextProcessor::HINT_NONE, {}});
    add(t, Key::HINT_DISTRACTORS, BOOLEAN, false);
    add(t, Key::HINT_DISTRACTORS_LIST, STRING, QString(""));
    add(t, Key::HINT_REMOVE_PUNCTUATION, BOOLEAN, true);
    add(t, Key::HINT_LOWER_CASE, BOOLEAN, true);
    add(t, Key::HINT_TEXT_DISTRACTORS, BOOLEAN, false);
    add_integer(t, Key::HINT_TEXT_DISTRACTORS_NUMBER, 0, {0, COUNT_SLIDER.maximum, {COUNT_SLIDER}});
    add_integer(t, Key::HINT_OBFUSCATE_MODE, LXObfuscator::HINT_OBFUSCATE_NONE,
                {LXObfuscator::HINT_OBFUSCATE_NONE, LXObfuscator::HINT_OBFUSCATE_CONSONANTS, {}});
    add(t, Key::HINT_MULTIPLE_WORDS, BOOLEAN, true);
    return t;
}

QVariant LXTextProcessingConfig::fitting_default(const QString &key, const QHash<QString, QVariant> &values) const
{
    // The mode comes from the values handed in, not from the model's own. Under equal sizing the
    // gap length becomes 10, as the general default of 2 lies below that slider's minimum of 5;
    // other cases answer an invalid QVariant.
    const bool equal_sizing =
        LXConfigObject::integer_of(values.value(Key::GAP_SIZING_MODE)) == LXTextProcessor::GAP_EQUAL_SIZING;
    if (key == Key::GAP_LENGTH && equal_sizing)
        return EQUAL_SIZING_GAP_LENGTH;
    return {};
}

Table LXTextProcessingConfig::gap_default_config()
{
    Table t;
    add(t, Key::GAP_INCLUDE_HINTS, BOOLEAN, true);
    add(t, Key::GAP_NUMBER_GAPS, BOOLEAN, false);
    add(t, Key::GAP_SHOW_CREDITS, BOOLEAN, true);
    add_integer(t, Key::GAP_SIZING_MODE, LXTextProcessor::GAP_PROPORTIONAL_SIZING,
                {LXTextProcessor::GAP_PROPORTIONAL_SIZING, LXTextProcessor::GAP_EQUAL_SIZING, {}});
    // The fill character must stay the last entry until its flag is set, as that statement reaches
    // it through t.back().
    add(t, Key::GAP_FILL_CHARACTER, STRING, QString("_"));
    // An empty fill would draw every gap as nothing.
    t.back().second->set_needs_character(true);
    // One range serves both sizing modes, from the proportional minimum 1 to the equal maximum 30,
    // so by itself it admits a length of 2 under equal sizing.
    add_integer(t, Key::GAP_LENGTH, 2,
                {GAP_LENGTH_PROPORTIONAL_SLIDER.minimum,
                 GAP_LENGTH_EQUAL_SLIDER.maximum,
                 {GAP_LENGTH_PROPORTIONAL_SLIDER, GAP_LENGTH_EQUAL_SLIDER, GAP_LENGTH_SWITCHED_TO_EQUAL_SLIDER,
                  GAP_LENGTH_SWITCHED_TO_PROPORTIONAL_SLIDER}});
    return t;
}

Table LXTextProcessingConfig::task_default_config()
{
    Table t;
    add(t, Key::INCLUDE_TASK, BOOLEAN, true);
    add(t, Key::INCLUDE_KEY, BOOLEAN, true);
    add(t, Key::NUMBER_PARAGRAPHS, BOOLEAN, false);
    add(t, Key::SCRAMBLE_PARAGRAPHS, BOOLEAN, false);
    // This text and the task text below have no full stop: LXTextProcessor::task_text joins them,
    // adds the credits and closes the line itself.
    add(t, Key::SCRAMBLE_TASK_TEXT, STRING, loc_str(QStringLiteral("and bring the paragraphs into the correct order")));
    add(t, Key::TASK_TEXT, STRING, loc_str(QStringLiteral("Fill the gaps with the following words")));
    add(t, Key::TASK_SHOW_CREDITS, BOOLEAN, true);
    return t;
}

Table LXTextProcessingConfig::nth_default_config()
{
    Table t;
    // Shares COUNT_SLIDER with the number of text distractors, so changing its maximum moves the
    // upper limit of both settings.
    add_integer(t, Key::NTH_WORD_GAP_EVERY, 0, {0, COUNT_SLIDER.maximum, {COUNT_SLIDER}});
    return t;
}
