#include "lx_text_processing_config.hpp"

#include "mosansview/module/lx_localization_module.hpp"
#include "text_processor/lx_exercise_setting_keys.hpp"
#include "text_processor/lx_obfuscator.hpp"
#include "text_processor/lx_text_processor.hpp"

namespace {

using Table = LXConfigModel::ConfigTable;
using Key = LXExerciseKey;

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

const QString &BOOLEAN = LXConfigObject::BOOLEAN;
const QString &STRING = LXConfigObject::STRING;

}  // namespace

LXTextProcessingConfig::LXTextProcessingConfig()
{
    initialize();
    for (const auto &[key, setting] : config_values())
        connect(setting.get(), &LXConfigObject::valueChanged, this,
                [this, object = setting.get()] { setting_changed(object); });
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

Table LXTextProcessingConfig::gap_default_config()
{
    Table t;
    add(t, Key::GAP_INCLUDE_HINTS, BOOLEAN, true);
    add(t, Key::GAP_NUMBER_GAPS, BOOLEAN, false);
    add(t, Key::GAP_SHOW_CREDITS, BOOLEAN, true);
    add_integer(t, Key::GAP_SIZING_MODE, LXTextProcessor::GAP_PROPORTIONAL_SIZING,
                {LXTextProcessor::GAP_PROPORTIONAL_SIZING, LXTextProcessor::GAP_EQUAL_SIZING, {}});
    add(t, Key::GAP_FILL_CHARACTER, STRING, QString("_"));
    add_integer(t, Key::GAP_LENGTH, 2,
                {GAP_LENGTH_PROPORTIONAL_SLIDER.minimum,
                 GAP_LENGTH_EQUAL_SLIDER.maximum,
                 {GAP_LENGTH_PROPORTIONAL_SLIDER, GAP_LENGTH_EQUAL_SLIDER}});
    return t;
}

Table LXTextProcessingConfig::task_default_config()
{
    Table t;
    add(t, Key::INCLUDE_TASK, BOOLEAN, true);
    add(t, Key::INCLUDE_KEY, BOOLEAN, true);
    add(t, Key::NUMBER_PARAGRAPHS, BOOLEAN, false);
    add(t, Key::SCRAMBLE_PARAGRAPHS, BOOLEAN, false);
    add(t, Key::SCRAMBLE_TASK_TEXT, STRING, loc_str(QStringLiteral("and bring the paragraphs into the correct order")));
    add(t, Key::TASK_TEXT, STRING, loc_str(QStringLiteral("Fill the gaps with the following words")));
    add(t, Key::TASK_SHOW_CREDITS, BOOLEAN, true);
    return t;
}

Table LXTextProcessingConfig::nth_default_config()
{
    Table t;
    add_integer(t, Key::NTH_WORD_GAP_EVERY, 0, {0, COUNT_SLIDER.maximum, {COUNT_SLIDER}});
    return t;
}

void LXTextProcessingConfig::process_config_changed(const platform::Notification &notification)
{
    const QVariant key = notification.record.value(QStringLiteral("key"));
    if (!key.isValid())
        return;
    LXWindowControllerInterface *window = own_window_of(notification.sender);
    if (!window)
        return;
    // The distractor field posts on every keystroke; each keystroke is one undo step. It posts
    // again when its editing ends: a text the setting holds already changes nothing, so leaving
    // the field adds no undo step and draws no new random distractors.
    if (key.toString() == Key::HINT_DISTRACTORS_LIST) {
        LXConfigObject *list = value_for_key(key.toString());
        const QString posted = notification.record.value(QStringLiteral("value")).toString();
        if (list->value().typeId() == QMetaType::QString && list->value().toString() == posted)
            return;
        list->set_value(posted);
    }
    // A control writes its setting before it posts: that change has refreshed the preview already.
    LXConfigObject *setting = value_for_key(key.toString());
    if (setting && setting == refreshed_setting_ && setting->value() == refreshed_value_) {
        refreshed_setting_ = nullptr;
        return;
    }
    window->show_preview();
}

void LXTextProcessingConfig::setting_changed(LXConfigObject *setting)
{
    // Undo, redo and the controls that send nothing on a programmatic change (check boxes,
    // sliders, text fields) all end here, so the preview follows every value the model takes.
    // A bulk restore (loading, Revert) pauses undo registration: its many changes make one
    // refresh once it is done.
    platform::UndoManager *undo = undo_manager();
    if (undo && !undo->isUndoRegistrationEnabled()) {
        if (!refresh_pending_) {
            refresh_pending_ = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    refresh_pending_ = false;
                    refresh_own_preview();
                },
                Qt::QueuedConnection);
        }
        return;
    }
    if (!refresh_own_preview())
        return;
    // Remembered until the current event is handled, so the post that follows a control's write
    // does not regenerate the same exercise again.
    refreshed_setting_ = setting;
    refreshed_value_ = setting->value();
    QMetaObject::invokeMethod(
        this, [this] { refreshed_setting_ = nullptr; }, Qt::QueuedConnection);
}

bool LXTextProcessingConfig::refresh_own_preview()
{
    // The own window only, and only while it shows the preview: switching to the preview
    // regenerates it anyway.
    LXWindowControllerInterface *window = window_controller();
    LXDocumentInterface *doc = document_of(window);
    if (!doc || doc->text_processing_config() != this ||
        window->current_view_mode() != LXWindowControllerInterface::PREVIEW_VIEW_TAG)
        return false;
    window->show_preview();
    return true;
}

LXWindowControllerInterface *LXTextProcessingConfig::own_window_of(const QObject *sender) const
{
    LXWindowControllerInterface *window = sender ? window_controller() : current_window_controller();
    if (sender && window && !window->contains_view(sender))
        return nullptr;
    LXDocumentInterface *doc = document_of(window);
    return doc && doc->text_processing_config() == this ? window : nullptr;
}
