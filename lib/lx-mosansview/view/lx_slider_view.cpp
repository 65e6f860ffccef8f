#include "lx_slider_view.hpp"

#include "platform/app/scroll_wheel.hpp"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QStylePainter>
#include <cmath>
#include <limits>

namespace {

int clamped_int(double value)
{
    if (!std::isfinite(value))
        return 0;
    return int(std::clamp(std::round(value), double(std::numeric_limits<int>::min()),
                          double(std::numeric_limits<int>::max())));
}

// The whole part, as an integer setting is read wherever it is used.
int whole_part(double value)
{
    return clamped_int(std::trunc(value));
}

}  // namespace

LXSliderView::LXSliderView(QWidget *parent) : QSlider(Qt::Horizontal, parent)
{
    platform::keepWheelFocusAway(this);
    // A move by the user (mouse, wheel, keys) goes through triggerAction: the action is announced
    // with the new position, then the value is set. Programmatic values announce nothing.
    connect(this, &QAbstractSlider::actionTriggered, this, [this] {
        snap_to_stop();
        user_move_pending_ = sliderPosition() != value();
    });
    connect(this, &QAbstractSlider::valueChanged, this, [this] {
        if (!user_move_pending_)
            return;
        user_move_pending_ = false;
        atEventBoundary([this] { userDidChangeValue(); });
    });
    // After the user's move is handled: its action may have set the value again (a refused start
    // puts the slider back), and the label shows the value the slider has then.
    connect(this, &QAbstractSlider::valueChanged, this, [this] { show_value_in_label(true); });
    connect(this, &QAbstractSlider::sliderPressed, this, [this] { beginUserGesture(); });
    connect(this, &QAbstractSlider::sliderReleased, this, [this] { endUserGesture(); });
}

void LXSliderView::configure()
{
    const LXViewConfig &config = view_config();
    setMaximum(clamped_int(config["max_value"].toDouble()));
    setMinimum(clamped_int(config["min_value"].toDouble()));
    setObjectValue(config["slider_value"]);
    set_allows_tick_mark_values_only(LXViewConfig::truthy(config["setAllowsTickMarkValuesOnly"]));
    set_number_of_ticks(config["number_of_ticks"].toInt());
}

bool LXSliderView::event(QEvent *event)
{
    if (event->type() == QEvent::WindowBlocked)
        let_go_of_press();
    return QSlider::event(event);
}

// A press on the track moves the slider (and may open a notice) before the stepping that goes on
// while the button is held begins: a press that lost its release meanwhile does not begin it.
void LXSliderView::mousePressEvent(QMouseEvent *event)
{
    press_lost_ = false;
    QSlider::mousePressEvent(event);
    if (press_lost_)
        let_go_of_press();
}

void LXSliderView::let_go_of_press()
{
    press_lost_ = true;
    setRepeatAction(QAbstractSlider::SliderNoAction);
    if (isSliderDown())
        setSliderDown(false);
}

void LXSliderView::set_number_of_ticks(int count)
{
    number_of_ticks_ = std::max(0, count);
    setTickPosition(number_of_ticks_ > 0 ? QSlider::TicksBelow : QSlider::NoTicks);
    const int interval = stop_interval();
    setSingleStep(interval);
    setPageStep(interval);
    update();
}

void LXSliderView::set_allows_tick_mark_values_only(bool only)
{
    tick_values_only_ = only;
    set_number_of_ticks(number_of_ticks_);
}

int LXSliderView::stop_interval() const
{
    const qint64 range = qint64(maximum()) - minimum();
    if (!tick_values_only_ || number_of_ticks_ < 2 || range <= 0 || range % (number_of_ticks_ - 1) != 0)
        return 1;
    return int(range / (number_of_ticks_ - 1));
}

void LXSliderView::set_integer_value(qint64 value)
{
    setValue(int(std::clamp<qint64>(value, minimum(), maximum())));
}

void LXSliderView::setObjectValue(const QVariant &value)
{
    setValue(std::clamp(whole_part(value.toDouble()), minimum(), maximum()));
}

void LXSliderView::set_value_label(QLabel *label, std::function<QString(int)> text_of)
{
    value_label_ = label;
    value_text_ = label ? std::move(text_of) : nullptr;
    show_value_in_label(false);
}

void LXSliderView::show_value_in_label(bool names_slider)
{
    if (!value_label_ || !value_text_)
        return;
    const QString text = value_text_(value());
    value_label_->setText(text);
    if (names_slider)
        setAccessibleName(text);
}

void LXSliderView::snap_to_stop()
{
    const int interval = stop_interval();
    if (interval <= 1)
        return;
    const double steps = std::round(double(sliderPosition() - minimum()) / interval);
    setSliderPosition(std::clamp(minimum() + int(steps) * interval, minimum(), maximum()));
}

void LXSliderView::wheelEvent(QWheelEvent *event)
{
    if (platform::controlTakesWheel(this, event))
        QSlider::wheelEvent(event);
}

void LXSliderView::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    painter.drawComplexControl(QStyle::CC_Slider, option);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    paint_ticks(painter, groove, handle.width());
}

int LXSliderView::mark_count() const
{
    const qint64 range = qint64(maximum()) - minimum();
    if (!tick_values_only_ || number_of_ticks_ < 2 || range <= 0)
        return number_of_ticks_;
    const qint64 stops = range / stop_interval() + 1;
    return stops <= MAX_MARKS ? int(stops) : number_of_ticks_;
}

// The marks spread evenly from the handle's first centre to its last; a single mark stands in the
// middle.
void LXSliderView::paint_ticks(QPainter &painter, const QRect &groove, int handle_length) const
{
    const int marks = mark_count();
    if (marks <= 0)
        return;
    const double start = groove.left() + handle_length / 2.0;
    const double span = std::max(0, groove.width() - handle_length);
    const int top = groove.bottom() + 3;
    painter.setPen(palette().color(QPalette::WindowText));
    for (int i = 0; i < marks; ++i) {
        const double fraction = marks == 1 ? 0.5 : double(i) / (marks - 1);
        const int x = int(std::lround(start + fraction * span));
        painter.drawLine(x, top, x, top + 3);
    }
}
