/*
 * Opens a popover beside an outline row and lets the lookup of names go on from the row into the
 * popover's view.
 */
#include "lx_expandable_custom_cell_view.hpp"

QString LXExpandableCustomCellView::key_for_viewobject(const QWidget *view) const
{
    QString own = LXOutlineCustomCellView::key_for_viewobject(view);
    // A null key sends the search on to the popover; an empty but non-null key counts as found.
    if (!own.isNull() || !popover_controller_)
        return own;
    const LXMosaNSView *holder = LXMosaNSView::of(popover_controller_->view());
    return holder ? holder->key_for_viewobject(view) : QString();
}

QWidget *LXExpandableCustomCellView::show_popup(LXPopoverController *controller)
{
    if (!controller)
        return nullptr;
    // Stored before the popover is checked, so names are looked up through this controller even
    // when nothing can be shown.
    popover_controller_ = controller;
    popover_ = controller->popover();
    if (!popover_)
        return nullptr;
    // Opens to the right of the row, its top level with the row's top.
    popover_->move(mapToGlobal(rect().topRight()));
    popover_->show();
    return popover_;
}
