#pragma once
// A horizontal slider built from a description: range `min_value`..`max_value`, initial value
// `slider_value`, `number_of_ticks` tick marks spread evenly over the track, and
// `setAllowsTickMarkValuesOnly`.
//
// Its value is always an integer within its range: it reports and binds integers only. A slider
// whose ticks fall on integers (the range is a multiple of the tick count less one) stops on its
// ticks when tick values only are allowed; one whose ticks fall between integers stops on every
// integer, so that each value of the range can be reached and no fraction reaches an integer
// setting.
//
// The wheel moves the slider only while it has the keyboard focus; over an unfocused slider it
// scrolls the view around it. A drag, from press to release, is one user action: it moves the
// slider live but makes one undoable step.

#include "lx_mosa_nsview_of.hpp"
#include "platform/app/control.hpp"

#include <QSlider>

class LXSliderView : public QSlider, public LXMosaNSViewOf<LXSliderView>, public platform::Control {
    Q_OBJECT
public:
    explicit LXSliderView(QWidget *parent = nullptr);

    QWidget *controlWidget() const override { return const_cast<LXSliderView *>(this); }

    int number_of_ticks() const { return number_of_ticks_; }
    void set_number_of_ticks(int count);
    bool allows_tick_mark_values_only() const { return tick_values_only_; }
    void set_allows_tick_mark_values_only(bool only);
    // The distance between two values the user can stop on.
    int stop_interval() const;
    // The value clamped into the range: what the slider shows for a programmatic value.
    void set_integer_value(qint64 value);

    QVariant objectValue() const override { return value(); }
    // Rounds to the nearest integer and clamps into the range; programmatic, reports nothing.
    void setObjectValue(const QVariant &value) override;
    QStringList exposedBindings() const override { return {NSValueBinding}; }

protected:
    void configure() override;
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void snap_to_stop();
    void paint_ticks(QPainter &painter, const QRect &groove, int handle_length) const;

    int number_of_ticks_ = 0;
    bool tick_values_only_ = false;
    bool user_move_pending_ = false;
};
