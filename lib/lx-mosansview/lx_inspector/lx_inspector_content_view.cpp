#include "lx_inspector_content_view.hpp"

LXInspectorContentView::LXInspectorContentView(QWidget *parent) : QWidget(parent)
{
    activate_mosa_mixin();
}

void LXInspectorContentView::apply_standard_layout()
{
    remove_all_constraints();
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
