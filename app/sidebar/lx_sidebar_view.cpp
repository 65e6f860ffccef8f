#include "sidebar/lx_sidebar_view.hpp"

#include "modules/lx_kestro_interfaces.hpp"
#include "sidebar/lx_counter_view.hpp"
#include "sidebar/lx_sidebar_scroll_view.hpp"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPalette>
#include <QPushButton>

LXSidebarView *LXSidebarView::create()
{
    auto *sidebar = new LXSidebarView;
    sidebar->create_views();
    return sidebar;
}

LXSidebarView::LXSidebarView(QWidget *parent) : QWidget(parent)
{
    activate_mosa_mixin();
    setObjectName(QStringLiteral("sidebar_view"));
    setAutoFillBackground(true);
    QPalette shade = palette();
    shade.setColor(QPalette::Window, shade.color(QPalette::Window).darker(104));
    setPalette(shade);
}

void LXSidebarView::create_views()
{
    auto *counter = new LXCounterView;
    counter->setObjectName(COUNTER);
    add_contained_subview(counter, COUNTER);

    auto *control = new QWidget;
    control->setObjectName(VIEWMODE_CONTROL);
    auto *row = new QHBoxLayout(control);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    mode_group_ = new QButtonGroup(control);
    mode_group_->setExclusive(true);
    const std::pair<int, QString> segments[] = {{LXWindowControllerInterface::SOURCE_VIEW_TAG, loc_str("Source")},
                                                {LXWindowControllerInterface::PREVIEW_VIEW_TAG, loc_str("Preview")}};
    for (const auto &[tag, title] : segments) {
        auto *button = new QPushButton(title, control);
        button->setCheckable(true);
        button->setFocusPolicy(Qt::TabFocus);
        mode_group_->addButton(button, tag);
        row->addWidget(button);
    }
    // idClicked comes from a click only; selecting a button in code sends nothing.
    connect(mode_group_, &QButtonGroup::idClicked, this, &LXSidebarView::view_mode_chosen);
    add_contained_subview(control, VIEWMODE_CONTROL);

    auto *scroll = new LXSidebarScrollView;
    scroll->setObjectName(SIDE_SCROLL);
    add_contained_subview(scroll, SIDE_SCROLL);

    add_constraints(QVariantList{
        QStringLiteral("H:|-(8)-[counter]-(8)-|"),
        QStringLiteral("H:|-(8)-[viewmode_control]-(8)-|"),
        QStringLiteral("H:|-(0)-[side_scroll]-(0)-|"),
        QStringLiteral("V:|-(8)-[counter]-(8)-[viewmode_control]-(8)-[side_scroll]-(0)-|"),
    });
}

void LXSidebarView::init_source_mode()
{
    init_mode(LXWindowControllerInterface::SOURCE_VIEW_TAG);
}

void LXSidebarView::init_preview_mode()
{
    init_mode(LXWindowControllerInterface::PREVIEW_VIEW_TAG);
}

void LXSidebarView::init_mode(int tag)
{
    view_mode_ = tag;
    if (QAbstractButton *button = mode_button(tag))
        button->setChecked(true);
    if (LXSidebarScrollView *scroll = side_scroll())
        scroll->set_view_mode(tag);
}

LXCounterView *LXSidebarView::counter() const
{
    return qobject_cast<LXCounterView *>(get_view(COUNTER));
}

LXSidebarScrollView *LXSidebarView::side_scroll() const
{
    return qobject_cast<LXSidebarScrollView *>(get_view(SIDE_SCROLL));
}

QWidget *LXSidebarView::viewmode_control() const
{
    return get_view(VIEWMODE_CONTROL);
}

QAbstractButton *LXSidebarView::mode_button(int tag) const
{
    return mode_group_ ? mode_group_->button(tag) : nullptr;
}

int LXSidebarView::selected_mode_tag() const
{
    return mode_group_ ? std::max(0, mode_group_->checkedId()) : 0;
}
