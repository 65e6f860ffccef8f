#pragma once
// The scroll wheel as the desktop platform has it: a wheel turn scrolls the view under the
// pointer. Qt's sliders and combo boxes take every turn that passes over them (a combo box even
// takes the keyboard focus first), so scrolling a column of controls changes whichever control
// slides under the pointer. Here a control changes by the wheel only while it has the keyboard
// focus, which the user gave it by clicking or tabbing; otherwise the turn goes on to the
// scroll area around it.

class QWheelEvent;
class QWidget;

namespace platform {

// The wheel no longer gives the control the keyboard focus; a click or Tab still does.
void keepWheelFocusAway(QWidget *control);

// Whether the control may act on the wheel event: true while it has the keyboard focus. When it
// may not, the event is marked ignored, and Qt hands it to the control's parents.
bool controlTakesWheel(QWidget *control, QWheelEvent *event);

}  // namespace platform
