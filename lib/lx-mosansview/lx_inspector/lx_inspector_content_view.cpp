#include "lx_inspector_content_view.hpp"

#include "platform/layout/constraint_layout.hpp"

LXInspectorContentView::LXInspectorContentView(QWidget *parent) : QWidget(parent)
{
    activate_mosa_mixin();
}

void LXInspectorContentView::apply_standard_layout()
{
    remove_all_constraints();
    // The sidebar's width is the window's to decide: a control narrower than its natural width
    // (a long title) gives way, instead of making the inspector, and with it the pane, wider than
    // the sidebar. Below the priority of a window drag, the controls no longer fix the content
    // view's minimum width; its natural width still follows them.
    for (QWidget *child : contained_views().views())
        platform::ConstraintLayout::setCompressionResistancePriority(child, Qt::Horizontal, YIELDING_WIDTH_PRIORITY);
    line_up_views_horizontally();
    // An empty inspector has no vertical chain to lay out: a string naming no view would only
    // be reported as a failure.
    if (!contained_views().isEmpty())
        add_constraints(inspector_vertical_constraints());
}

QStringList LXInspectorContentView::inspector_horizontal_constraints()
{
    return line_up_views_horizontally_constraint();
}

QString LXInspectorContentView::inspector_vertical_constraints()
{
    QString format = QStringLiteral("V:|-(2)-");
    for (QWidget *child : contained_views().views())
        format += LXMosaNSView::of(child)->v_constraint() + QStringLiteral("-");
    return format + QStringLiteral("|");
}
