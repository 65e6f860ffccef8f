#pragma once
// The disclosure triangle of an inspector's title bar: a small two-state button. On (pointing
// down) means the inspector's content is shown, off (pointing right) that it is collapsed. The
// triangle is the one record of that state: the title bar and the inspector view read it and
// set it, and keep no flag of their own.

#include "mosansview/view/lx_mosa_nsview_of.hpp"

#include <QAbstractButton>

class LXDiscloseTriangle : public QAbstractButton, public LXMosaNSViewOf<LXDiscloseTriangle> {
    Q_OBJECT
public:
    static constexpr int NSOffState = 0;
    static constexpr int NSOnState = 1;
    static constexpr int SIDE = 9;

    explicit LXDiscloseTriangle(QWidget *parent = nullptr);

    int state() const { return isChecked() ? NSOnState : NSOffState; }
    // Shows the state without sending anything.
    void set_state(int state);

    // The click's action, after the state has flipped: hands the new collapsed state to the
    // title bar that holds the triangle.
    void disclosure_clicked();

    QSize sizeHint() const override { return {SIDE, SIDE}; }

protected:
    void paintEvent(QPaintEvent *event) override;
};
