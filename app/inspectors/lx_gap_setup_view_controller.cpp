#include "lx_gap_setup_view_controller.hpp"

#include "mosansview/lx_inspector/lx_inspector_content_view.hpp"
#include "mosansview/model/lx_config_object.hpp"
#include "mosansview/view/lx_non_empty_validator.hpp"
#include "mosansview/view/lx_slider_view.hpp"
#include "mosansview/view/lx_text_field.hpp"
#include "text_processor/lx_exercise_setting_keys.hpp"
#include "text_processor/lx_gap_settings.hpp"
#include "text_processor/lx_text_processing_config.hpp"
#include "text_processor/lx_text_processor.hpp"

#include <algorithm>

namespace {

using Key = LXExerciseKey;

QVariant object_value(QObject *object)
{
    return QVariant::fromValue<QObject *>(object);
}

}  // namespace

LXGapSetupViewController::LXGapSetupViewController(LXWindowControllerInterface *owner, QObject *parent)
    : LXKestroInspectorViewController(owner, parent)
{
}

QString LXGapSetupViewController::ui_title() const
{
    return loc_str(QStringLiteral("Gaps"));
}

QVariantList LXGapSetupViewController::view_configs()
{
    return {gap_sizing_mode_conf(), gap_length_label_conf(),    gap_length_conf(),      gap_fill_character_conf(),
            gap_number_gaps_conf(), hint_multiple_words_conf(), gap_show_credits_conf()};
}

void LXGapSetupViewController::did_initialize()
{
    // Without a fill character the blanks would vanish from the exercise: an emptied field gets
    // the character it had back.
    if (auto *fill = qobject_cast<LXTextField *>(control(Key::GAP_FILL_CHARACTER)))
        fill->setValidator(new LXNonEmptyValidator(fill));
    LXTextProcessingConfig *model = processor_config();
    if (!model)
        return;
    // Undo, redo and Revert to Saved put a setting back with no handler of ours, so every
    // change of the two relabels here; after the user's own moves it only repeats what the
    // handler shows.
    if (LXConfigObject *sizing = model->value_for_key(Key::GAP_SIZING_MODE))
        connect(sizing, &LXConfigObject::valueChanged, this, [this] { update_gap_length(SIZING_RANGE); });
    if (LXConfigObject *length = model->value_for_key(Key::GAP_LENGTH))
        connect(length, &LXConfigObject::valueChanged, this, [this] { update_gap_length(RANGE_KEPT); });
}

// The generator's own reading of the sizing mode, so that the slider and the label show the
// sizing the exercise gets.
bool LXGapSetupViewController::equal_sizing() const
{
    const LXTextProcessingConfig *model = processor_config();
    return model && LXGapSettings::read(*model).equal_sizing();
}

QVariant LXGapSetupViewController::gap_length() const
{
    return processor_cval(Key::GAP_LENGTH);
}

QVariantMap LXGapSetupViewController::gap_length_slider_conf() const
{
    const LXConfigObject::SliderStops &stops = equal_sizing() ? LXTextProcessingConfig::GAP_LENGTH_EQUAL_SLIDER
                                                              : LXTextProcessingConfig::GAP_LENGTH_PROPORTIONAL_SLIDER;
    const auto [minimum, maximum] = range_holding_length(stops.minimum, stops.maximum);
    return {{"min_value", minimum}, {"max_value", maximum}, {"number_of_ticks", stops.ticks}};
}

// The length counts by its whole part, as the label and the exercise read it, and only as far as
// the setting may hold it.
std::pair<int, int> LXGapSetupViewController::range_holding_length(qint64 minimum, qint64 maximum) const
{
    qint64 length = integer_of(gap_length());
    const LXTextProcessingConfig *model = processor_config();
    const LXConfigObject *setting = model ? model->value_for_key(Key::GAP_LENGTH) : nullptr;
    if (setting && setting->range())
        length = std::clamp(length, setting->range()->minimum, setting->range()->maximum);
    return {int(std::min(minimum, length)), int(std::max(maximum, length))};
}

QString LXGapSetupViewController::gap_length_label_string() const
{
    QString text = loc_str(QStringLiteral("Length")) + QStringLiteral(": ") + QString::number(integer_of(gap_length()));
    if (!equal_sizing())
        text += loc_str(QStringLiteral(" * word-length"));
    return text;
}

void LXGapSetupViewController::update_gap_length_label()
{
    if (QWidget *label = control(GAP_LENGTH_LABEL))
        platform::controlFor(label)->setObjectValue(gap_length_label_string());
    if (QWidget *slider = control(Key::GAP_LENGTH))
        slider->setAccessibleName(gap_length_label_string());
}

// A range change moves the knob at most; it reports nothing and never writes the length. The knob
// then goes to the stored length, which the range holds. A changed length only widens the range:
// narrowed under a knob the user moves, the track would slide beneath it.
void LXGapSetupViewController::update_gap_length(RangeUpdate update)
{
    auto *slider = qobject_cast<LXSliderView *>(control(Key::GAP_LENGTH));
    if (!slider)
        return;
    if (update == SIZING_RANGE) {
        const QVariantMap range = gap_length_slider_conf();
        slider->setRange(range.value("min_value").toInt(), range.value("max_value").toInt());
    } else {
        const auto [minimum, maximum] = range_holding_length(slider->minimum(), slider->maximum());
        slider->setRange(minimum, maximum);
    }
    slider->setObjectValue(gap_length());
    update_gap_length_label();
}

void LXGapSetupViewController::gap_sizing_mode_changed(QObject *)
{
    update_gap_length(SIZING_RANGE);
}

void LXGapSetupViewController::gap_length_changed(QObject *)
{
    update_gap_length(RANGE_KEPT);
}

bool LXGapSetupViewController::performAction(const QString &selector, QObject *sender)
{
    if (selector == GAP_SIZING_MODE_CHANGED)
        gap_sizing_mode_changed(sender);
    else if (selector == GAP_LENGTH_CHANGED)
        gap_length_changed(sender);
    else
        return LXKestroInspectorViewController::performAction(selector, sender);
    return true;
}

// ---- the descriptions, made afresh from the settings at each call ----

QVariantMap LXGapSetupViewController::gap_sizing_mode_conf()
{
    const QVariantList options{
        QVariantMap{{"ui_title", loc_str(QStringLiteral("proportionally"))},
                    {"tag", LXTextProcessor::GAP_PROPORTIONAL_SIZING}},
        QVariantMap{{"ui_title", loc_str(QStringLiteral("equally"))}, {"tag", LXTextProcessor::GAP_EQUAL_SIZING}},
    };
    return {{"var_title", Key::GAP_SIZING_MODE},
            {"viewtype", "radiobutton"},
            {"value", processor_cval(Key::GAP_SIZING_MODE)},
            {"ui_title", loc_str(QStringLiteral("Size gaps")) + QStringLiteral("…")},
            {"action", GAP_SIZING_MODE_CHANGED},
            {"action_target", object_value(this)},
            {"options", options}};
}

QVariantMap LXGapSetupViewController::gap_length_label_conf() const
{
    return {{"var_title", GAP_LENGTH_LABEL}, {"ui_title", gap_length_label_string()}};
}

QVariantMap LXGapSetupViewController::gap_length_conf()
{
    QVariantMap config{{"var_title", Key::GAP_LENGTH},
                       {"viewtype", "slider"},
                       {"ui_title", loc_str(QStringLiteral("Length of gaps"))},
                       {"action", GAP_LENGTH_CHANGED},
                       {"action_target", object_value(this)},
                       {"setAllowsTickMarkValuesOnly", true},
                       {"slider_value", gap_length()}};
    config.insert(gap_length_slider_conf());
    return config;
}

QVariantMap LXGapSetupViewController::gap_fill_character_conf()
{
    return {{"var_title", Key::GAP_FILL_CHARACTER},
            {"viewtype", "textfield"},
            {"ui_title", loc_str(QStringLiteral("Gap fill character: "))},
            {"value", processor_cval(Key::GAP_FILL_CHARACTER)},
            {"editable", true}};
}

QVariantMap LXGapSetupViewController::gap_number_gaps_conf()
{
    return {{"var_title", Key::GAP_NUMBER_GAPS},
            {"viewtype", "checkbox"},
            {"value", processor_cval(Key::GAP_NUMBER_GAPS)},
            {"ui_title", loc_str(QStringLiteral("Number gaps"))}};
}

QVariantMap LXGapSetupViewController::hint_multiple_words_conf()
{
    return {{"var_title", Key::HINT_MULTIPLE_WORDS},
            {"viewtype", "checkbox"},
            {"value", processor_cval(Key::HINT_MULTIPLE_WORDS)},
            {"ui_title", loc_str(QStringLiteral("Hint multiple words"))},
            {"toolTip", loc_str(QStringLiteral("Hint multiple words in gap with whitespace"))}};
}

QVariantMap LXGapSetupViewController::gap_show_credits_conf()
{
    return {{"var_title", Key::GAP_SHOW_CREDITS},
            {"ui_title", loc_str(QStringLiteral("credits"))},
            {"toolTip", loc_str(QStringLiteral("Show credits behind gaps"))},
            {"viewtype", "checkbox"},
            {"value", processor_cval(Key::GAP_SHOW_CREDITS)},
            {"datatype", "boolean"}};
}
