/*
 * Draws a two-state arrow button and passes its clicks to the title bar around it. A click flips
 * the checked state, then reports it; set_state changes that same state without a report, and
 * painting reads it.
 */
#include "lx_disclose_triangle.hpp"

#include "lx_inspector_titlebar.hpp"

#include <QPainter>
#include <QPainterPath>

LXDiscloseTriangle::LXDiscloseTriangle(QWidget *parent) : QAbstractButton(parent)
{
    activate_mosa_mixin();
    // A push-on/push-off button: every click flips the state before the action runs.
    setCheckable(true);
    setChecked(true);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [this] { disclosure_clicked(); });
}

void LXDiscloseTriangle::set_state(int state)
{
    const QSignalBlocker quiet(this);
    // Any value but 0 counts as on, so -1 also points down.
    setChecked(state != NSOffState);
    update();
}

void LXDiscloseTriangle::disclosure_clicked()
{
    // Only the direct parent is tried; under another widget a click just turns the arrow. Closing
    // an open triangle passes true.
    if (auto *bar = qobject_cast<LXInspectorTitlebar *>(parentWidget()))
        bar->toggle_content(state() != NSOnState);
}

void LXDiscloseTriangle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // At 9 by 9 the box spans 0.5 to 8.5, putting the down arrow's tip at (4.5, 8.5).
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    if (state() == NSOnState) {  // pointing down: shown
        path.moveTo(box.topLeft());
        path.lineTo(box.topRight());
        path.lineTo(box.center().x(), box.bottom());
    } else {  // pointing right: collapsed
        path.moveTo(box.topLeft());
        path.lineTo(box.right(), box.center().y());
        path.lineTo(box.bottomLeft());
    }
    path.closeSubpath();
    painter.fillPath(path, palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
}
