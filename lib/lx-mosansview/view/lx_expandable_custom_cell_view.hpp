#pragma once
// An outline row that can open a popover to its right. From the first popover on, names of views
// inside the popover's view are found through the row too, after the row's own children.
// A missing controller, popover or view makes the operation do nothing.

#include "lx_outline_custom_cell_view.hpp"
#include "lx_popover_controller.hpp"

class LXExpandableCustomCellView : public LXOutlineCustomCellView {
    Q_OBJECT
public:
    using LXOutlineCustomCellView::LXOutlineCustomCellView;

    LXPopoverController *popover_controller() const { return popover_controller_; }
    void set_popover_controller(LXPopoverController *controller) { popover_controller_ = controller; }
    QWidget *popover() const { return popover_; }

    QString key_for_viewobject(const QWidget *view) const override;
    // Remembers the controller and shows its popover beside the row; answers the popover, or null
    // (showing nothing) when there is no controller or it has no popover.
    QWidget *show_popup(LXPopoverController *controller);

private:
    LXPopoverController *popover_controller_ = nullptr;
    QPointer<QWidget> popover_;
};
