#include "lx_task_setup_view_controller.hpp"

#include "mosansview/lx_inspector/lx_inspector_content_view.hpp"
#include "platform/foundation/bundle.hpp"
#include "text_processor/lx_exercise_setting_keys.hpp"
#include "text_processor/lx_text_processing_config.hpp"

namespace {

using Key = LXExerciseKey;

// The text fields are as high as three lines of the label font, room for a task sentence; their
// text wraps within them and scrolls when it is longer.
constexpr int TEXT_FIELD_HEIGHT = 48;

}  // namespace

LXTaskSetupViewController::LXTaskSetupViewController(LXWindowControllerInterface *owner, QObject *parent)
    : LXKestroInspectorViewController(owner, parent)
{
}

QString LXTaskSetupViewController::ui_title() const
{
    return loc_str(QStringLiteral("Task"));
}

QVariantList LXTaskSetupViewController::view_configs()
{
    return {include_task(),      task_text_label(),   task_text(),           task_show_credits(),
            include_key(),       number_paragraphs(), scramble_paragraphs(), scramble_task_text_label(),
            scramble_task_text()};
}

// No description names an action: each control writes its setting through its binding.
QVariantMap LXTaskSetupViewController::check_box(const QString &key, const QString &title)
{
    return {{"var_title", key},
            {"ui_title", title},
            {"viewtype", "checkbox"},
            {"value", processor_cval(key)},
            {"datatype", "boolean"}};
}

QVariantMap LXTaskSetupViewController::text_field(const QString &key, const QString &title, const QVariant &value)
{
    return {{"var_title", key},     {"ui_title", title}, {"viewtype", "textfield"},
            {"datatype", "string"}, {"value", value},    {"height", TEXT_FIELD_HEIGHT},
            {"wraps", true}};
}

QVariantMap LXTaskSetupViewController::include_task()
{
    return check_box(Key::INCLUDE_TASK, loc_str(QStringLiteral("Include task")));
}

QVariantMap LXTaskSetupViewController::task_text_label() const
{
    return {{"var_title", TASK_TEXT_LABEL}, {"ui_title", loc_str(QStringLiteral("Task text"))}};
}

// The stored text is looked up as a key (the default task of a new document is one) but never
// formatted: a "%" the teacher typed stays as typed. The binding then shows the stored text itself.
QVariantMap LXTaskSetupViewController::task_text()
{
    const QString stored = processor_cval(Key::TASK_TEXT).toString();
    return text_field(Key::TASK_TEXT, loc_str(QStringLiteral("Task text")),
                      platform::Bundle::main().localizedString(stored));
}

QVariantMap LXTaskSetupViewController::task_show_credits()
{
    return check_box(Key::TASK_SHOW_CREDITS, loc_str(QStringLiteral("Show total credits in task")));
}

QVariantMap LXTaskSetupViewController::include_key()
{
    return check_box(Key::INCLUDE_KEY, loc_str(QStringLiteral("Include key")));
}

QVariantMap LXTaskSetupViewController::number_paragraphs()
{
    return check_box(Key::NUMBER_PARAGRAPHS, loc_str(QStringLiteral("Number paragraphs")));
}

QVariantMap LXTaskSetupViewController::scramble_paragraphs()
{
    return check_box(Key::SCRAMBLE_PARAGRAPHS, loc_str(QStringLiteral("Scramble paragraphs")));
}

QVariantMap LXTaskSetupViewController::scramble_task_text_label() const
{
    return {{"var_title", SCRAMBLE_TASK_TEXT_LABEL},
            {"ui_title", loc_str(QStringLiteral("Scramble task text"))},
            {"viewtype", "label"}};
}

QVariantMap LXTaskSetupViewController::scramble_task_text()
{
    QVariantMap config = text_field(Key::SCRAMBLE_TASK_TEXT, loc_str(QStringLiteral("Scramble task")),
                                    processor_cval(Key::SCRAMBLE_TASK_TEXT));
    config.insert("toolTip", loc_str(QStringLiteral("Text to add to the task for scramble instructions")));
    return config;
}
