#include "inspectors/lx_nth_test_view_controller.hpp"

#include "document/lx_kestro_document.hpp"
#include "inspectors/lx_source_command_target.hpp"
#include "linguistics/lx_nth_test_controller.hpp"
#include "mosansview/lx_inspector/lx_inspector_content_view.hpp"
#include "mosansview/lx_inspector/lx_inspector_pane.hpp"
#include "mosansview/lx_inspector/lx_inspector_view.hpp"
#include "mosansview/model/lx_config_object.hpp"
#include "mosansview/view/lx_button_pane.hpp"
#include "mosansview/view/lx_slider_view.hpp"
#include "platform/layout/constraint_layout.hpp"
#include "source_text/lx_source_textview_controller.hpp"
#include "text_processor/lx_exercise_setting_keys.hpp"
#include "text_processor/lx_text_processing_config.hpp"

#include <QLabel>
#include <QLayout>

namespace {

constexpr int MAX_INTERVAL = 20;
// Twenty ticks over 0..20 fall between whole numbers: the slider stops, and draws its marks, on
// every whole number instead.
constexpr int NUMBER_OF_TICKS = 20;

}  // namespace

LXNthTestViewController::LXNthTestViewController(LXWindowControllerInterface *owner, QObject *parent)
    : LXKestroInspectorViewController(owner, parent)
{
}

LXNthTestViewController::~LXNthTestViewController() = default;

QString LXNthTestViewController::ui_title() const
{
    return loc_str(QStringLiteral("Nth-Word-Test"));
}

QVariantList LXNthTestViewController::view_configs()
{
    return {nth_word_gap_every_conf(), label_conf(), button_pane_conf()};
}

void LXNthTestViewController::did_initialize()
{
    // The label names the interval the slider shows, however it came there: a move, the stored
    // interval (undo, Revert to Saved) or the end of a preview.
    if (LXSliderView *interval = slider()) {
        interval->set_value_label(label(), &LXNthTestViewController::gap_nth_uistring_for);
        // A move stores nothing (see the header): the slider follows the stored interval here.
        interval->unbind(platform::Control::NSValueBinding);
    }
    if (LXConfigObject *setting = interval_setting())
        connect(setting, &LXConfigObject::valueChanged, this, [this] {
            if (!preview_mode())
                show_stored_interval();
        });
    // Cancel and Apply side by side are about as wide as a narrow sidebar: in a narrower pane the
    // two buttons give way like the inspector's other controls, rather than widen the pane.
    LXButtonPane *pane = confirm_pane();
    if (!pane)
        return;
    for (QWidget *button : pane->contained_views().views())
        platform::ConstraintLayout::setCompressionResistancePriority(button, Qt::Horizontal,
                                                                     LXInspectorContentView::YIELDING_WIDTH_PRIORITY);
    if (QLayout *layout = pane->layout())
        layout->invalidate();
}

QVariantMap LXNthTestViewController::nth_word_gap_every_conf()
{
    return {{"var_title", SLIDER},
            {"viewtype", "slider"},
            {"ui_title", loc_str(QStringLiteral("Slider"))},
            {"action", "handle_gap_every_change:"},
            {"action_target", QVariant::fromValue<QObject *>(this)},
            {"min_value", 0},
            {"max_value", MAX_INTERVAL},
            {"number_of_ticks", NUMBER_OF_TICKS},
            {"setAllowsTickMarkValuesOnly", true},
            {"slider_value", stored_interval()}};
}

QVariantMap LXNthTestViewController::label_conf()
{
    return {{"var_title", LABEL}, {"ui_title", gap_nth_uistring()}, {"font", LXInspectorPane::label_font()}};
}

QVariantMap LXNthTestViewController::button_pane_conf()
{
    QObject *self = this;
    return {{"var_title", CONFIRM_PANE},
            {"ui_title", "confirm"},
            {"viewtype", LXButtonPane::CONFIRM_BUTTON_PANE},
            {"cancel_action", "nth_word_cancel_preview"},
            {"cancel_target", QVariant::fromValue(self)},
            {"submit_action", "nth_word_submit:"},
            {"submit_target", QVariant::fromValue(self)},
            {"enabled", false}};
}

LXSliderView *LXNthTestViewController::slider()
{
    return qobject_cast<LXSliderView *>(control(SLIDER));
}

QLabel *LXNthTestViewController::label()
{
    return qobject_cast<QLabel *>(control(LABEL));
}

LXButtonPane *LXNthTestViewController::confirm_pane()
{
    return qobject_cast<LXButtonPane *>(control(CONFIRM_PANE));
}

// ---- the controller ----

LXNthTestController *LXNthTestViewController::nth_test_controller()
{
    if (nth_test_controller_)
        return nth_test_controller_;
    LXWindowControllerInterface *window = window_controller();
    LXSourceTextviewController *editor = source_editor_for_command(window, QStringLiteral("Nth-Word-Test"));
    LXDocumentInterface *text_owner = document_of(window);
    if (!editor || !text_owner)
        return nullptr;
    nth_test_controller_ = new LXNthTestController(text_owner, this);
    editor->set_nth_test_controller(nth_test_controller_);
    connect(nth_test_controller_, &LXNthTestController::preview_mode_changed, this, [this](bool previewing) {
        if (!previewing)
            preview_ended();
        emit preview_running_changed(previewing);
    });
    // The controller works on the document's text: it goes with the document.
    if (auto *document = dynamic_cast<LXKestroDocument *>(text_owner))
        connect(document, &QObject::destroyed, nth_test_controller_,
                [controller = nth_test_controller_.data()] { delete controller; });
    return nth_test_controller_;
}

bool LXNthTestViewController::preview_mode() const
{
    return nth_test_controller_ && nth_test_controller_->preview_mode();
}

void LXNthTestViewController::start_preview()
{
    if (LXButtonPane *pane = confirm_pane())
        pane->set_enabled(true);
}

// ---- the actions ----

void LXNthTestViewController::handle_gap_every_change(QObject *)
{
    LXSliderView *interval = slider();
    if (!interval)
        return;
    const int n = interval->value();
    // 0 gaps nothing: the test shown stays, for Apply or Cancel.
    if (n == 0)
        return;
    LXNthTestController *controller = nth_test_controller();
    if (!controller)
        return;
    // A start the controller refuses (a blank text has no word to gap) shows no test: Apply and
    // Cancel stay off, as a window opened on the document shows them.
    if (!controller->preview_mode() && controller->nth_word_start_preview())
        start_preview();
    update_preview(n);
}

void LXNthTestViewController::update_preview(int n)
{
    if (!preview_mode()) {
        show_stored_interval();  // the controller refused: nothing to preview
        return;
    }
    // A test too long for a document is not shown (the user was told): the slider goes back to
    // the test the text shows. At the first move nothing is shown and the preview has ended.
    LXSliderView *interval = slider();
    if (!nth_test_controller_->nth_word_update_preview(n) && preview_mode() && interval)
        interval->set_integer_value(nth_test_controller_->shown_interval());
}

void LXNthTestViewController::nth_word_submit(QObject *)
{
    if (!preview_mode())
        return;
    const int applied = nth_test_controller_->shown_interval();
    // Ends the preview (preview_ended); false when the text was edited during it and stays so.
    if (nth_test_controller_->nth_word_submit() && applied > 0)
        store_interval(applied);
}

void LXNthTestViewController::nth_word_cancel_preview()
{
    if (LXNthTestController *controller = nth_test_controller())
        controller->nth_cancel();
    preview_ended();
}

void LXNthTestViewController::preview_ended()
{
    show_stored_interval();
    if (LXButtonPane *pane = confirm_pane())
        pane->set_enabled(false);
}

// ---- slider, label and the stored interval ----

LXConfigObject *LXNthTestViewController::interval_setting()
{
    LXConfigModel *model = processor_config();
    return model ? model->value_for_key(LXExerciseKey::NTH_WORD_GAP_EVERY) : nullptr;
}

qint64 LXNthTestViewController::stored_interval()
{
    const LXConfigObject *setting = interval_setting();
    return setting ? integer_of(setting->value()) : 0;
}

void LXNthTestViewController::show_stored_interval()
{
    if (LXSliderView *interval = slider())
        interval->set_integer_value(stored_interval());
}

void LXNthTestViewController::store_interval(int n)
{
    LXConfigObject *setting = interval_setting();
    if (setting && integer_of(setting->value()) != n)
        setting->set_value(qint64(n));
}

QString LXNthTestViewController::gap_nth_uistring()
{
    qint64 n = stored_interval();
    if (LXSliderView *interval = slider())
        n = interval->value();
    return gap_nth_uistring_for(n);
}

QString LXNthTestViewController::gap_nth_uistring_for(qint64 n)
{
    if (n <= 0)
        return ::loc_str(QStringLiteral("Move the slider to choose n"));
    return ::loc_str(QStringLiteral("Gap every %@-nth word"), QString::asprintf("%02lld", static_cast<long long>(n)));
}
