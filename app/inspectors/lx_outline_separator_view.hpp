#pragma once
// The thin grey rule between the inspectors of a sidebar pane. It keeps no size, colour or width
// of its own: the pane's constraints make it one point high, and it paints whatever part of
// itself is redrawn as a 2-point stroke of the separator colour, which fills a rule that thin.
// A pane asks each entry for the view it shows; the separator answers with itself.

#include "mosansview/view/lx_mosa_nsview_of.hpp"

#include <QWidget>

class LXOutlineSeparatorView : public QWidget, public LXMosaNSViewOf<LXOutlineSeparatorView> {
    Q_OBJECT
public:
    explicit LXOutlineSeparatorView(QWidget *parent = nullptr);

    QWidget *view() { return this; }

protected:
    // Strokes the rectangle being redrawn, not the bounds: a partial redraw touches only its part.
    void paintEvent(QPaintEvent *event) override;
};
