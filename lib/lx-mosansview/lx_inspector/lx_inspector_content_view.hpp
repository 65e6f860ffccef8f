#pragma once
// The lower part of an inspector: its controls, one under the other, each as wide as the view,
// registered by name in the order of the inspector's descriptions. The view is the controls'
// default action target and posts their change records under its notification_name (nothing
// while that is null). Its height follows from its controls.
//
// Layout goes through the toolkit's visual-format engine:
//   one "H:|-" + h_constraint + "-|" per control, then
//   "V:|-(2)-" + v_constraint + "-" for every control + "|".
// The controls give way horizontally to the width the sidebar allows (see YIELDING_WIDTH_PRIORITY).

#include "mosansview/view/lx_mosa_nsview_of.hpp"
#include "platform/layout/layout_priority.hpp"

#include <QWidget>

class LXInspectorContentView : public QWidget, public LXMosaNSViewOf<LXInspectorContentView> {
    Q_OBJECT
public:
    // The controls' horizontal compression resistance: below a window drag's priority, so the
    // content view's minimum width does not grow with its widest control.
    static constexpr double YIELDING_WIDTH_PRIORITY = platform::layout_priority::dragThatCanResizeWindow - 20;

    explicit LXInspectorContentView(QWidget *parent = nullptr);

    // Replaces the view's own constraints by the standard layout; running it again leaves one set.
    void apply_standard_layout();
    // The horizontal strings, one per control in registration order.
    QStringList inspector_horizontal_constraints();
    // The vertical string over every control in registration order.
    QString inspector_vertical_constraints();
};
