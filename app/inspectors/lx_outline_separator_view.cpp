#include "inspectors/lx_outline_separator_view.hpp"

#include "formats/lx_color.hpp"

#include <QPaintEvent>
#include <QPainter>
#include <QPen>

LXOutlineSeparatorView::LXOutlineSeparatorView(QWidget *parent) : QWidget(parent)
{
    activate_mosa_mixin();
}

void LXOutlineSeparatorView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // The stroke is centred on the outline: one point inside and one outside each edge.
    painter.setPen(QPen(LXColor::inspector_separator(), 2.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(event->rect()));
}
