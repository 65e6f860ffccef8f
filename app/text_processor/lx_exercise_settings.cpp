#include "lx_exercise_settings.hpp"

#include "text_processor/lx_exercise_setting_keys.hpp"
#include "text_processor/lx_text_processing_config.hpp"

#include <QtEndian>

namespace {

// The bytes of a snapshot, written value by value.
class FingerprintWriter {
public:
    void add(bool value) { bytes_.append(value ? '\1' : '\0'); }
    void add(qint64 value)
    {
        const qint64 little = qToLittleEndian(value);
        bytes_.append(reinterpret_cast<const char *>(&little), sizeof little);
    }
    // A text is framed by its length, so that no two lists of texts run together into the same
    // bytes ("ab", "c" against "a", "bc").
    void add(const QString &value)
    {
        const QByteArray utf8 = value.toUtf8();
        add(qint64(utf8.size()));
        bytes_.append(utf8);
    }
    QByteArray bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

}  // namespace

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

// The hint placement enters only as its choice between choices behind the gaps and a list of
// words (a word bank, or none): a choice list is drawn as choices behind the gaps only, and the
// word bank is drawn alike wherever it stands. Removing punctuation decides what the word bank is
// drawn from (a distractor that is all punctuation drops out of it); lower-casing only changes how
// the drawn words read.
QByteArray LXExerciseSettings::draw_fingerprint() const
{
    FingerprintWriter writer;
    writer.add(gap.hints_behind_gaps());
    writer.add(gap.remove_punctuation);
    writer.add(gap.obfuscate_mode);
    writer.add(scramble_paragraphs);
    writer.add(distractors_list);
    writer.add(text_distractors_number);
    return writer.bytes();
}
