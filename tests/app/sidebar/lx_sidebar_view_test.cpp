#include "sidebar/lx_sidebar_view.hpp"

#include "sidebar/lx_sidebar_scroll_view.hpp"

#include <QAbstractButton>
#include <QLabel>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(SidebarView, HoldsItsNamedChildrenAndBothPanes)
{
    std::unique_ptr<LXSidebarView> sidebar(LXSidebarView::create());
    EXPECT_EQ(sidebar->contained_views().keys(), (QStringList{"counter", "viewmode_control", "side_scroll"}));
    ASSERT_NE(sidebar->counter(), nullptr);
    LXSidebarScrollView *scroll = sidebar->side_scroll();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->contained_views().keys(), (QStringList{"source_inspector_pane", "preview_inspector_pane"}));
    EXPECT_EQ(sidebar->view_mode(), std::nullopt);
    EXPECT_EQ(sidebar->selected_mode_tag(), 0);
    EXPECT_EQ(sidebar->mode_button(1)->text(), QStringLiteral("Source"));
    EXPECT_EQ(sidebar->mode_button(2)->text(), QStringLiteral("Preview"));
}

TEST(SidebarView, InitModeSelectsWithoutAnnouncingAndShowsThatPane)
{
    std::unique_ptr<LXSidebarView> sidebar(LXSidebarView::create());
    QSignalSpy chosen(sidebar.get(), &LXSidebarView::view_mode_chosen);
    LXSidebarScrollView *scroll = sidebar->side_scroll();
    QSignalSpy shown(scroll, &LXSidebarScrollView::pane_shown);

    sidebar->init_preview_mode();
    EXPECT_EQ(sidebar->view_mode(), 2);
    EXPECT_EQ(sidebar->selected_mode_tag(), 2);
    EXPECT_EQ(scroll->shown_pane(), scroll->get_view(LXSidebarScrollView::PREVIEW_INSPECTOR_PANE));

    sidebar->init_source_mode();
    EXPECT_EQ(sidebar->selected_mode_tag(), 1);
    EXPECT_EQ(scroll->shown_pane(), scroll->get_view(LXSidebarScrollView::SOURCE_INSPECTOR_PANE));
    // The pane not shown stays registered and alive.
    EXPECT_NE(scroll->get_view(LXSidebarScrollView::PREVIEW_INSPECTOR_PANE), nullptr);

    sidebar->init_source_mode();  // the pane shown already does not move
    EXPECT_EQ(shown.count(), 2);
    EXPECT_EQ(chosen.count(), 0);
}

TEST(SidebarView, ClickOnAModeButtonAnnouncesItsTag)
{
    std::unique_ptr<LXSidebarView> sidebar(LXSidebarView::create());
    sidebar->init_source_mode();
    QSignalSpy chosen(sidebar.get(), &LXSidebarView::view_mode_chosen);
    sidebar->mode_button(2)->click();
    sidebar->mode_button(1)->click();
    ASSERT_EQ(chosen.count(), 2);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 2);
    EXPECT_EQ(chosen.at(1).at(0).toInt(), 1);
}

}  // namespace
