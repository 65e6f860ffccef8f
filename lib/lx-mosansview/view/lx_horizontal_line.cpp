/*
 * Draws a separator as a sunken QFrame line, set up wholly in the constructor.
 */
#include "lx_horizontal_line.hpp"

LXHorizontalLine::LXHorizontalLine(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::HLine);
    setFrameShadow(QFrame::Sunken);
}
