#pragma once
// A horizontal slider built from a description: range `min_value`..`max_value`, initial value
// `slider_value`, `number_of_ticks` tick marks spread evenly over the track, and
// `setAllowsTickMarkValuesOnly`.
//
// Its value is always an integer within its range: it reports and binds integers only. A slider
// whose ticks fall on integers (the range is a multiple of the tick count less one) stops on its
// ticks when tick values only are allowed; one whose ticks fall between integers stops on every
// integer, so that each value of the range can be reached and no fraction reaches an integer
// setting. Its marks are where it stops: with tick values only it draws one mark at each stop
// (21 over 0..20 for 20 ticks asked for, 26 over 5..30), so the knob never rests between two
// marks; otherwise (or with more stops than MAX_MARKS) it draws the ticks asked for.
//
// The wheel moves the slider only while it has the keyboard focus; over an unfocused slider it
// scrolls the view around it. A drag, from press to release, is one user action: it moves the
// slider live but makes one undoable step.
//
// A window that a modal one blocks while the slider's mouse button is down (a notice opened by
// the move) never passes the slider the button's release. The slider lets go of the press then:
// the drag ends, and a press on the track, which steps on while the button is held, steps no more.
// Otherwise it would step again and again behind the notice, and the drag's step would never end.
//
// A value label (set_value_label) shows the value in words beside the slider. It follows every
// value the slider takes, whoever set it: the user, the binding (a change of the setting, undo,
// redo, Revert to Saved) or code. A label kept current by the slider's action alone would miss all
// but the user's moves and go on showing a value the slider no longer has.

#include "lx_mosa_nsview_of.hpp"
#include "platform/app/control.hpp"

#include <QPointer>
#include <QSlider>
#include <functional>

class QLabel;

class LXSliderView : public QSlider, public LXMosaNSViewOf<LXSliderView>, public platform::Control {
    Q_OBJECT
public:
    // More stops than this lie too close to draw a mark at each: the ticks asked for are drawn.
    static constexpr int MAX_MARKS = 100;

    explicit LXSliderView(QWidget *parent = nullptr);

    QWidget *controlWidget() const override { return const_cast<LXSliderView *>(this); }

    // The tick count of the description, which a change of range keeps.
    int number_of_ticks() const { return number_of_ticks_; }
    void set_number_of_ticks(int count);
    bool allows_tick_mark_values_only() const { return tick_values_only_; }
    void set_allows_tick_mark_values_only(bool only);
    // The distance between two values the user can stop on.
    int stop_interval() const;
    // The value clamped into the range: what the slider shows for a programmatic value.
    void set_integer_value(qint64 value);

    QVariant objectValue() const override { return value(); }
    // Takes the whole part and clamps it into the range; programmatic, reports nothing. A stored
    // stop between whole numbers (8.947…, a stop of a slider with other ticks) counts as its whole
    // part wherever the setting is used, so the knob stands where the label and the exercise have
    // it, not on the next number.
    void setObjectValue(const QVariant &value) override;
    QStringList exposedBindings() const override { return {NSValueBinding}; }

    // Shows `text_of(value)` in `label` now and after every change of the value. From the first
    // change on, a screen reader names the slider by that text too (until then by the name its
    // description gave it). A null label or function ends it.
    void set_value_label(QLabel *label, std::function<QString(int)> text_of);

protected:
    void configure() override;
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    // The press will see no release: no more steps, no drag.
    void let_go_of_press();
    void snap_to_stop();
    // How many marks are drawn: one per stop with tick values only, the ticks asked for otherwise.
    int mark_count() const;
    void paint_ticks(QPainter &painter, const QRect &groove, int handle_length) const;
    void show_value_in_label(bool names_slider);

    int number_of_ticks_ = 0;
    bool tick_values_only_ = false;
    bool user_move_pending_ = false;
    bool press_lost_ = false;  // the window was blocked while the press was handled
    QPointer<QLabel> value_label_;
    std::function<QString(int)> value_text_;
};
