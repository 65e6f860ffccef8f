#include "sidebar/lx_sidebar_view.hpp"

#include "formats/lx_color.hpp"
#include "platform/layout/visual_format.hpp"
#include "sidebar/lx_counter_view.hpp"
#include "sidebar/lx_sidebar_scroll_view.hpp"
#include "sidebar/lx_sidebar_viewmode_view.hpp"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

LXSidebarView *LXSidebarView::create(LXWindowControllerInterface *owner)
{
    return new LXSidebarView(owner);
}

LXSidebarView::LXSidebarView(LXWindowControllerInterface *owner, QWidget *parent) : QWidget(parent)
{
    activate_mosa_mixin();
    set_owner(owner);
    setObjectName(QStringLiteral("sidebar_view"));
    create_views();
}

void LXSidebarView::create_views()
{
    add_contained_subview(LXCounterView::create(), COUNTER);

    auto *control = new LXSidebarViewmodeView;
    control->share_owner(*this);
    control->init_with_config(LXViewConfig(QVariantMap{{QStringLiteral("var_title"), VIEWMODE_CONTROL}}));
    add_contained_subview(control, VIEWMODE_CONTROL);

    // Placing the scroll view here has it build both panes and show the pane of the window's mode.
    add_contained_subview(new LXSidebarScrollView(window_controller()), SIDE_SCROLL);
    side_scroll()->set_view_mode(source_view_tag());
}

bool LXSidebarView::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange)
        setup_constraints();
    return QWidget::event(event);
}

QStringList LXSidebarView::horizontal_formats()
{
    return {QStringLiteral("H:|-(0)-[counter]-(0)-|"), QStringLiteral("H:|-(1)-[side_scroll]-(1)-|")};
}

QString LXSidebarView::vertical_format()
{
    // The inspectors' 400 give way in a low window: the sidebar then stays within the window and
    // its inspectors scroll, so that every control can be reached at the window's minimum size.
    return QStringLiteral("V:|-(0)-[counter(120)]-(0)-[viewmode_control(32)]-(2)-[side_scroll(>=400@500)]-(0)-|");
}

void LXSidebarView::setup_constraints()
{
    // Exactly one set of the sidebar's own constraints after any number of moves.
    remove_all_constraints();
    add_constraints(QVariant(horizontal_formats()));
    add_constraints(
        QVariantList{QVariantMap{{QStringLiteral("constraint"), vertical_format()},
                                 {QStringLiteral("options"), quint32(platform::VisualFormat::AlignAllCenterX)}}});
}

void LXSidebarView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    draw_colored_background(painter, LXColor::sidebar_bgcolor(), QRectF(event->rect()));
}

void LXSidebarView::init_source_mode()
{
    init_mode(source_view_tag());
}

void LXSidebarView::init_preview_mode()
{
    init_mode(preview_view_tag());
}

void LXSidebarView::init_mode(int tag)
{
    view_mode_ = tag;
    viewmode_control()->select(tag);
    side_scroll()->set_view_mode(tag);
}

LXCounterView *LXSidebarView::counter() const
{
    return qobject_cast<LXCounterView *>(get_view(COUNTER));
}

LXSidebarViewmodeView *LXSidebarView::viewmode_control() const
{
    return qobject_cast<LXSidebarViewmodeView *>(get_view(VIEWMODE_CONTROL));
}

LXSidebarScrollView *LXSidebarView::side_scroll() const
{
    return qobject_cast<LXSidebarScrollView *>(get_view(SIDE_SCROLL));
}

QAbstractButton *LXSidebarView::mode_button(int tag) const
{
    return viewmode_control()->segment(tag);
}

int LXSidebarView::selected_mode_tag() const
{
    return viewmode_control()->selected_tag();
}
