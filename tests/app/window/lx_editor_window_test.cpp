/*
 * Checks how LXEditorWindow places new windows in a cascade: a document count and a screen area go
 * into content_rect_for(), a rectangle comes out. A table pins exact rectangles, and a sweep over
 * many counts checks the bounds on areas that have room for the minimum size. The last test takes
 * the count from the shared delegate instead and creates real windows, once with a delegate and a
 * main menu and once with neither, so it must put the shared delegate back at its end.
 */
#include "window/lx_editor_window.hpp"

#include "window_test_support.hpp"

#include <gtest/gtest.h>
#include <memory>

using namespace window_test;

namespace {

struct GeometryCase {
    const char *name;
    QRect available;
    int doc_count;
    QRect content;
};

// googletest finds this by argument-dependent lookup and prints the case's name on a failure
// instead of the raw bytes of the struct.
void PrintTo(const GeometryCase &c, std::ostream *os)
{
    *os << c.name;
}

class CascadeGeometry : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(CascadeGeometry, ContentRectangle)
{
    const GeometryCase &c = GetParam();
    EXPECT_EQ(LXEditorWindow::content_rect_for(c.doc_count, c.available), c.content);
}

const QRect kFullHd(0, 0, 1920, 1080);
const QRect kPanelled(100, 40, 1366, 728);  // a second screen's area below a top panel
const QRect kSmall(0, 0, 800, 600);
const QRect kTiny(0, 0, 600, 400);

// The wrap on the panelled area: 728 - 480 leaves 248, room for 11 places 22 apart, so the 40th
// window takes offset 39 mod 11 = 6, or 132. That gives left 100 + 132 = 232, top 40 + 22 + 132 =
// 194 and height 728 - 154 = 574.
INSTANTIATE_TEST_SUITE_P(, CascadeGeometry,
                         ::testing::Values(
                             // No document counted yet: placed like the first, not 22 left of the screen.
                             GeometryCase{"none_counted", kFullHd, 0, QRect(0, 22, 960, 1058)},
                             GeometryCase{"first", kFullHd, 1, QRect(0, 22, 960, 1058)},
                             GeometryCase{"third", kFullHd, 3, QRect(44, 66, 960, 1014)},
                             // 27 places keep 480 of height: the 40th starts the cascade again.
                             GeometryCase{"fortieth_wraps", kFullHd, 40, QRect(264, 286, 960, 794)},
                             GeometryCase{"panelled_first", kPanelled, 1, QRect(100, 62, 960, 706)},
                             GeometryCase{"panelled_third", kPanelled, 3, QRect(144, 106, 960, 662)},
                             GeometryCase{"panelled_fortieth", kPanelled, 40, QRect(232, 194, 960, 574)},
                             // Narrower than the window: as wide as the area, always at its left.
                             GeometryCase{"small_third", kSmall, 3, QRect(0, 22, 800, 578)},
                             // Smaller than the minimum size: the minimum size wins, at the origin.
                             GeometryCase{"tiny", kTiny, 3, QRect(0, 0, 640, 480)}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(CascadeGeometryBounds, EveryCountStaysInsideTheAreaWithTheMinimumSize)
{
    // kTiny stays out: there the minimum size wins over the area, so the right and bottom bounds
    // cannot hold.
    for (const QRect &area : {kFullHd, kPanelled, kSmall}) {
        for (int count = -1; count <= 200; ++count) {
            const QRect rect = LXEditorWindow::content_rect_for(count, area);
            SCOPED_TRACE(::testing::Message() << count << " in " << area.width() << "x" << area.height());
            ASSERT_GE(rect.width(), LXEditorWindow::MIN_WIDTH);
            ASSERT_GE(rect.height(), LXEditorWindow::MIN_HEIGHT);
            ASSERT_GE(rect.left(), area.left());
            ASSERT_GE(rect.top(), area.top());
            ASSERT_LE(rect.right(), area.right());
            ASSERT_EQ(rect.bottom(), area.bottom());  // the bottom edge stays on the area's bottom
        }
    }
}

TEST(EditorWindowClassOperations, FollowTheDelegatesDocumentCount)
{
    {
        DelegateScope scope;
        scope.delegate.open_documents = 3;
        EXPECT_EQ(LXEditorWindow::doc_count(), 3);
        // Two steps of 22 for the third document. The height loses these 44 and the 22 kept free
        // above the first window, 66 together.
        EXPECT_EQ(LXEditorWindow::x_origin(), 44);
        EXPECT_EQ(LXEditorWindow::content_height(), LXEditorWindow::available_geometry().height() - 66);

        MainMenuScope menu;
        std::unique_ptr<LXEditorWindow> window(LXEditorWindow::create_window());
        EXPECT_EQ(window->geometry(), LXEditorWindow::content_rect_for(3, LXEditorWindow::available_geometry()));
        EXPECT_EQ(window->minimumSize(), QSize(640, 480));
        EXPECT_NE(platform::MenuBar::of(window.get()), nullptr);
        EXPECT_NE(window->content_view(), nullptr);
        EXPECT_FALSE(window->isVisible());
    }
    LXAppDelegateInterface *previous = LXAppDelegateInterface::shared();
    LXAppDelegateInterface::set_shared(nullptr);
    EXPECT_EQ(LXEditorWindow::doc_count(), 0);
    // The raw origin is not clamped: (0 - 1) * 22 = -22. It is content_rect_for() that treats a
    // count of 0 like the first document.
    EXPECT_EQ(LXEditorWindow::x_origin(), -22);
    MainMenuScope no_menu(nullptr);
    std::unique_ptr<LXEditorWindow> window(LXEditorWindow::create_window());
    EXPECT_EQ(platform::MenuBar::of(window.get()), nullptr);
    LXAppDelegateInterface::set_shared(previous);
}

}  // namespace
