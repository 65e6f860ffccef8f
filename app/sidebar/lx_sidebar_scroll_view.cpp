#include "sidebar/lx_sidebar_scroll_view.hpp"

#include "formats/lx_color.hpp"
#include "inspectors/lx_preview_inspector_pane.hpp"
#include "inspectors/lx_source_inspector_pane.hpp"

#include <QEvent>

LXSidebarScrollView::LXSidebarScrollView(LXWindowControllerInterface *owner, QWidget *parent) : QScrollArea(parent)
{
    activate_mosa_mixin();
    set_owner(owner);
    resize(200, 800);
    configure();
}

LXSidebarScrollView::~LXSidebarScrollView()
{
    // A pane never shown has no parent yet: it goes with the scroll view too.
    for (LXInspectorPane *pane : {sp_, pp_}) {
        if (pane && !pane->parent())
            delete pane;
    }
}

void LXSidebarScrollView::configure()
{
    QPalette shade = palette();
    shade.setColor(QPalette::Window, LXColor::sidebar_bgcolor());
    setPalette(shade);
    setBackgroundRole(QPalette::Window);
    viewport()->setBackgroundRole(QPalette::Window);
    setViewportMargins(0, 0, 0, 0);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The keyboard goes from field to field (the scroll view brings each into view); a Tab stop on
    // the scroll view itself would show nothing and have no name to read.
    setFocusPolicy(Qt::NoFocus);

    sp_ = new LXSourceInspectorPane(window_controller());
    pp_ = new LXPreviewInspectorPane(window_controller());
    for (auto [pane, name] : {std::pair{sp_, SOURCE_INSPECTOR_PANE}, std::pair{pp_, PREVIEW_INSPECTOR_PANE}}) {
        pane->setObjectName(name);
        pane->setMinimumWidth(PANE_MIN_WIDTH);
        add_view_to_container(pane, name);
    }
}

bool LXSidebarScrollView::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange && parentWidget())
        build_panes();
    return QScrollArea::event(event);
}

void LXSidebarScrollView::build_panes()
{
    // Source first: the preview pane's inspectors may rely on the source pane's being there.
    sp_->create_content();
    pp_->create_content();
    set_view_mode(view_mode_tag(current_view_mode()));
}

void LXSidebarScrollView::set_view_mode(int mode)
{
    if (view_mode_ == mode)
        return;
    view_mode_ = mode;
    if (mode == source_view_tag())
        show_pane(sp_);
    else if (mode == preview_view_tag())
        show_pane(pp_);
}

void LXSidebarScrollView::show_pane(LXInspectorPane *pane)
{
    // Taken out, not deleted (setWidget would delete it): the pane shown before waits as a hidden
    // child of the scroll view, keeping its inspectors and the palette and style it has here.
    if (QWidget *shown = takeWidget()) {
        shown->setParent(this);
        shown->hide();
    }
    setWidget(pane);
    pane->show();
    emit pane_shown(pane);
}
