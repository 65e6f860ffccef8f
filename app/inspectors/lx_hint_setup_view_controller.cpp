#include "lx_hint_setup_view_controller.hpp"

#include "mosansview/lx_inspector/lx_inspector_content_view.hpp"
#include "mosansview/view/lx_slider_view.hpp"
#include "mosansview/view/lx_text_field.hpp"
#include "text_processor/lx_exercise_setting_keys.hpp"
#include "text_processor/lx_obfuscator.hpp"
#include "text_processor/lx_text_processing_config.hpp"
#include "text_processor/lx_text_processor.hpp"

#include <QLabel>

#include <memory>
#include <utility>

namespace {

using Key = LXExerciseKey;

QVariant object_value(QObject *object)
{
    return QVariant::fromValue<QObject *>(object);
}

QVariantMap option(const QString &title, int tag)
{
    return {{"ui_title", title}, {"tag", tag}};
}

}  // namespace

LXHintSetupViewController::LXHintSetupViewController(LXWindowControllerInterface *owner, QObject *parent)
    : LXKestroInspectorViewController(owner, parent)
{
}

QString LXHintSetupViewController::ui_title() const
{
    return loc_str(QStringLiteral("Hints"));
}

QVariantList LXHintSetupViewController::view_configs()
{
    return {hint_show_mode_config(),
            hint_distractors_config(),
            hint_distractors_list_config(),
            hint_text_distractors_number_label_config(),
            hint_text_distractors_number_config(),
            hint_obfuscate_mode_config(),
            hint_remove_punctuation_config(),
            hint_lower_case_config()};
}

void LXHintSetupViewController::did_initialize()
{
    add_distractors_changed_handler();
    show_text_distractors_number();
}

// The label above the slider names the count the slider shows, as the other sliders' labels do,
// however it came there: a move, undo, redo or Revert to Saved.
void LXHintSetupViewController::show_text_distractors_number()
{
    auto *slider = qobject_cast<LXSliderView *>(control(Key::HINT_TEXT_DISTRACTORS_NUMBER));
    auto *label = qobject_cast<QLabel *>(control(HINT_TEXT_DISTRACTORS_NUMBER_LABEL));
    if (slider && label)
        slider->set_value_label(label, &LXHintSetupViewController::text_distractors_number_string);
}

QString LXHintSetupViewController::text_distractors_number_string(int count)
{
    return ::loc_str(QStringLiteral("Random distractors from text")) + QStringLiteral(": ") + QString::number(count);
}

void LXHintSetupViewController::add_distractors_changed_handler()
{
    auto *field = qobject_cast<LXTextField *>(control(Key::HINT_DISTRACTORS_LIST));
    if (!field || field->delegate())
        return;
    // Every edit by the user (typing, deleting, pasting, cutting) stores the whole text. The end of
    // editing stores it once more; Return has stored it already through the field's own action,
    // and the end of editing that follows it in the same key press stores nothing more.
    auto ended_by_return = std::make_shared<bool>(false);
    connect(field, &QLineEdit::textEdited, field, [field, ended_by_return] {
        *ended_by_return = false;
        field->sendAction();
    });
    connect(field, &QLineEdit::returnPressed, this, [this, ended_by_return] {
        *ended_by_return = true;
        end_distractor_run();
    });
    connect(field, &QLineEdit::editingFinished, this, [this, field, ended_by_return] {
        if (!std::exchange(*ended_by_return, false))
            field->sendAction();
        end_distractor_run();
    });
    field->set_delegate(field);
}

void LXHintSetupViewController::distractors_edited(QObject *sender)
{
    auto *field = qobject_cast<LXTextField *>(sender);
    LXTextProcessingConfig *model = processor_config();
    LXConfigObject *list = model ? model->value_for_key(Key::HINT_DISTRACTORS_LIST) : nullptr;
    if (!field || !list)
        return;
    const QString typed = field->text();
    if (list->value().typeId() == QMetaType::QString && list->value().toString() == typed)
        return;
    list->set_value_in_run(typed, distractor_run_);
    // A comma ends a word: what is typed after it is a step of its own.
    const int caret = field->cursorPosition();
    if (caret > 0 && caret <= typed.size() && typed.at(caret - 1) == u',')
        end_distractor_run();
}

bool LXHintSetupViewController::performAction(const QString &selector, QObject *sender)
{
    if (selector != DISTRACTORS_EDITED)
        return LXKestroInspectorViewController::performAction(selector, sender);
    distractors_edited(sender);
    return true;
}

// ---- the descriptions, made afresh from the settings at each call ----

QVariantMap LXHintSetupViewController::hint_show_mode_config()
{
    const QVariantList options{
        option(loc_str(QStringLiteral("before text")), LXTextProcessor::HINT_BEFORE_TEXT),
        option(loc_str(QStringLiteral("behind gaps (grammar tests, mc tests)")), LXTextProcessor::HINT_BEHIND_GAPS),
        option(loc_str(QStringLiteral("behind text (with folding mark)")), LXTextProcessor::HINT_BEHIND_TEXT_FOLDING),
        option(loc_str(QStringLiteral("behind text (no folding mark)")), LXTextProcessor::HINT_BEHIND_TEXT_NO_FOLDING),
        option(loc_str(QStringLiteral("no hints")), LXTextProcessor::HINT_NONE),
    };
    return {{"viewtype", "popupbutton"},
            {"var_title", Key::HINT_SHOW_MODE},
            {"ui_title", loc_str(QStringLiteral("Show hints…"))},
            {"value", processor_cval(Key::HINT_SHOW_MODE)},
            {"options", options}};
}

QVariantMap LXHintSetupViewController::hint_distractors_config()
{
    return {{"viewtype", "label"},
            {"var_title", HINT_DISTRACTORS_LABEL},
            {"ui_title", loc_str(QStringLiteral("distractors"))}};
}

// The field is one text line high: the toolkit reads a fixed height from `height` only, and a
// list of words reads well on one line that scrolls.
QVariantMap LXHintSetupViewController::hint_distractors_list_config()
{
    const QString title = loc_str(QStringLiteral("Add distractors (enter separated by comma)"));
    return {{"viewtype", "textfield"},
            {"var_title", Key::HINT_DISTRACTORS_LIST},
            {"ui_title", title},
            {"value", processor_cval(Key::HINT_DISTRACTORS_LIST)},
            {"action", DISTRACTORS_EDITED},
            {"action_target", object_value(this)},
            {"textfield_height", 48},
            {"toolTip", title}};
}

// Its title is its tool tip; the text it shows gets the count as soon as the slider is there.
QVariantMap LXHintSetupViewController::hint_text_distractors_number_label_config() const
{
    return {{"viewtype", "label"},
            {"var_title", HINT_TEXT_DISTRACTORS_NUMBER_LABEL},
            {"ui_title", loc_str(QStringLiteral("Random distractors from text"))}};
}

// No range keys: the toolkit's slider, 0 to 20 with 20 ticks. Its ticks fall between whole
// numbers, so it stops, and draws its marks, on every whole number: each count from 0 to 20 can
// be set. A count stored between whole numbers (an older slider's stop) stands on its whole part,
// the number of words the exercise draws.
QVariantMap LXHintSetupViewController::hint_text_distractors_number_config()
{
    return {{"viewtype", "slider"},
            {"var_title", Key::HINT_TEXT_DISTRACTORS_NUMBER},
            {"ui_title", loc_str(QStringLiteral("Random distractors from text"))},
            {"slider_value", processor_cval(Key::HINT_TEXT_DISTRACTORS_NUMBER)},
            {"toolTip", loc_str(QStringLiteral("Add random text distractors"))}};
}

QVariantMap LXHintSetupViewController::hint_obfuscate_mode_config()
{
    const QVariantList options{
        option(loc_str(QStringLiteral("don't obfuscate")), LXObfuscator::HINT_OBFUSCATE_NONE),
        option(loc_str(QStringLiteral("anagrams")), LXObfuscator::HINT_OBFUSCATE_ANAGRAM),
        option(loc_str(QStringLiteral("remove vowels")), LXObfuscator::HINT_OBFUSCATE_VOWELS),
        option(loc_str(QStringLiteral("remove consonants")), LXObfuscator::HINT_OBFUSCATE_CONSONANTS),
    };
    return {{"viewtype", "popupbutton"},
            {"var_title", Key::HINT_OBFUSCATE_MODE},
            {"ui_title", loc_str(QStringLiteral("Obfuscate words by…"))},
            {"value", processor_cval(Key::HINT_OBFUSCATE_MODE)},
            {"options", options}};
}

QVariantMap LXHintSetupViewController::hint_remove_punctuation_config()
{
    return check_box_config(Key::HINT_REMOVE_PUNCTUATION, loc_str(QStringLiteral("Remove punctuation")));
}

QVariantMap LXHintSetupViewController::hint_lower_case_config()
{
    return check_box_config(Key::HINT_LOWER_CASE, loc_str(QStringLiteral("Convert hints to lowercase")));
}

QVariantMap LXHintSetupViewController::check_box_config(const QString &key, const QString &title)
{
    return {{"viewtype", "checkbox"}, {"var_title", key}, {"value", processor_cval(key)}, {"ui_title", title}};
}
