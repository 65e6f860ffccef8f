#include "lx_text_processing_config.hpp"

#include "mosansview/module/lx_localization_module.hpp"
#include "text_processor/lx_text_processor.hpp"

namespace {

using Table = LXConfigModel::ConfigTable;

void add(Table &table, const char *key, const QString &datatype, const QVariant &value)
{
    table.emplace_back(QString::fromLatin1(key), std::make_unique<LXConfigObject>(datatype, value));
}

void merge(Table &into, Table &&group)
{
    for (auto &entry : group)
        into.push_back(std::move(entry));
}

const QString &INTEGER = LXConfigObject::INTEGER;
const QString &BOOLEAN = LXConfigObject::BOOLEAN;
const QString &STRING = LXConfigObject::STRING;

}  // namespace

LXTextProcessingConfig::LXTextProcessingConfig()
{
    initialize();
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
    add(t, "start_preview", BOOLEAN, false);
    add(t, "cancel_preview", BOOLEAN, false);
    add(t, "submit_preview", BOOLEAN, false);
    return t;
}

Table LXTextProcessingConfig::hint_default_config()
{
    Table t;
    add(t, "hint_show_mode", INTEGER, qint64(LXTextProcessor::HINT_BEFORE_TEXT));
    add(t, "hint_distractors", BOOLEAN, false);
    add(t, "hint_distractors_list", STRING, QString(""));
    add(t, "hint_remove_punctuation", BOOLEAN, true);
    add(t, "hint_lower_case", BOOLEAN, true);
    add(t, "hint_text_distractors", BOOLEAN, false);
    add(t, "hint_text_distractors_number", INTEGER, qint64(0));
    add(t, "hint_obfuscate_mode", INTEGER, qint64(0));
    add(t, "hint_multiple_words", BOOLEAN, true);
    return t;
}

Table LXTextProcessingConfig::gap_default_config()
{
    Table t;
    add(t, "gap_include_hints", BOOLEAN, true);
    add(t, "gap_number_gaps", BOOLEAN, false);
    add(t, "gap_show_credits", BOOLEAN, true);
    add(t, "gap_sizing_mode", INTEGER, qint64(LXTextProcessor::GAP_PROPORTIONAL_SIZING));
    add(t, "gap_fill_character", STRING, QString("_"));
    add(t, "gap_length", INTEGER, qint64(2));
    return t;
}

Table LXTextProcessingConfig::task_default_config()
{
    Table t;
    add(t, "include_task", BOOLEAN, true);
    add(t, "include_key", BOOLEAN, true);
    add(t, "number_paragraphs", BOOLEAN, false);
    add(t, "scramble_paragraphs", BOOLEAN, false);
    add(t, "scramble_task_text", STRING, loc_str(QStringLiteral("and bring the paragraphs into the correct order")));
    add(t, "task_text", STRING, loc_str(QStringLiteral("Fill the gaps with the following words")));
    add(t, "task_show_credits", BOOLEAN, true);
    return t;
}

Table LXTextProcessingConfig::nth_default_config()
{
    Table t;
    add(t, "nth_word_gap_every", INTEGER, qint64(0));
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
    // The distractor field posts on every keystroke; each keystroke is one undo step.
    if (key.toString() == QStringLiteral("hint_distractors_list"))
        value_for_key(key.toString())->set_value(notification.record.value(QStringLiteral("value")).toString());
    window->show_preview();
}

LXWindowControllerInterface *LXTextProcessingConfig::own_window_of(const QObject *sender) const
{
    LXWindowControllerInterface *window = nullptr;
    if (sender) {
        window = window_controller();
        if (window && !window->contains_view(sender))
            return nullptr;
    } else if (LXAppDelegateInterface *delegate = LXAppDelegateInterface::shared()) {
        window = delegate->current_window_controller();
    }
    LXDocumentInterface *doc = window ? window->document() : nullptr;
    return doc && doc->text_processing_config() == this ? window : nullptr;
}
