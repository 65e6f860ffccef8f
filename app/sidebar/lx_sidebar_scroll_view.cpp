#include "sidebar/lx_sidebar_scroll_view.hpp"

#include "modules/lx_kestro_interfaces.hpp"

LXSidebarScrollView::LXSidebarScrollView(QWidget *parent) : QScrollArea(parent)
{
    activate_mosa_mixin();
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    add_view_to_container(make_pane(SOURCE_INSPECTOR_PANE), SOURCE_INSPECTOR_PANE);
    add_view_to_container(make_pane(PREVIEW_INSPECTOR_PANE), PREVIEW_INSPECTOR_PANE);
}

QWidget *LXSidebarScrollView::make_pane(const QString &name)
{
    auto *pane = new QWidget;
    pane->setObjectName(name);
    LXMosaNSView::make_mosa_nsview(pane);
    return pane;
}

void LXSidebarScrollView::set_view_mode(int mode)
{
    view_mode_ = mode;
    QString name;
    if (mode == LXWindowControllerInterface::SOURCE_VIEW_TAG)
        name = SOURCE_INSPECTOR_PANE;
    else if (mode == LXWindowControllerInterface::PREVIEW_VIEW_TAG)
        name = PREVIEW_INSPECTOR_PANE;
    QWidget *pane = name.isEmpty() ? nullptr : get_view(name);
    if (!pane || pane == widget())
        return;
    // Taken out, not deleted: the registry keeps the pane that is not shown.
    if (widget())
        takeWidget();
    setWidget(pane);
    pane->show();
    emit pane_shown(pane);
}
