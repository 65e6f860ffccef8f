/*
 * Keeps wheel focus off a control and passes its wheel events on unless focused.
 */
#include "scroll_wheel.hpp"

#include <QWheelEvent>
#include <QWidget>

namespace platform {

void keepWheelFocusAway(QWidget *control)
{
    // Whole mask compared, since WheelFocus includes StrongFocus's bits.
    if ((control->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
        control->setFocusPolicy(Qt::StrongFocus);
}

bool controlTakesWheel(QWidget *control, QWheelEvent *event)
{
    if (control->hasFocus())
        return true;
    event->ignore();
    return false;
}

}  // namespace platform
