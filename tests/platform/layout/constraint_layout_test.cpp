/*
 * Checks the constraint layout by adding children under names, describing their positions with
 * visual formats or single constraints, and comparing the resulting rectangles with sums worked
 * out by hand. Most tests call setGeometry() on the layout themselves, which solves and places the
 * children without a visible window. The expected numbers rest on a standard gap of 20 pixels to
 * the container's edge and 8 between neighbours, on the children's natural sizes, and on the
 * default priorities of 250 for hugging and 750 for compression resistance. Messages are captured
 * where a constraint is refused or dropped.
 */
#include "platform/layout/constraint_layout.hpp"
#include "platform/layout/visual_format_error.hpp"

#include "hint_widget.hpp"
#include "message_capture.hpp"

#include <QApplication>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace platform;

namespace {

class ConstraintLayoutTest : public testing::Test {
protected:
    // The name appears in the layout's messages, such as "container.left", which a test compares
    // literally.
    ConstraintLayoutTest() { container.setObjectName(QStringLiteral("container")); }

    // The name given here is the one the visual formats use, so a child has to be added before a
    // format mentions it.
    HintWidget *child(const QString &name, QSize hint)
    {
        auto *widget = new HintWidget(name, hint);
        layout->addWidget(widget, name);
        return widget;
    }

    void layOut(QSize size) { layout->setGeometry(QRect(QPoint(0, 0), size)); }

    QWidget container;
    // Owned by the container it is constructed on, so the fixture does not delete it.
    ConstraintLayout *layout = new ConstraintLayout(&container);
};

TEST_F(ConstraintLayoutTest, PlacesChildrenAgainAsTheContainerResizes)
{
    HintWidget *a = child("a", QSize(50, 20));
    HintWidget *b = child("b", QSize(30, 20));
    layout->addVisualFormat("H:|-[a]-[b(==a)]-|");
    layout->addVisualFormat("V:|-(10)-[a]");
    layout->addVisualFormat("V:|-(10)-[b]");
    // The fixed parts take 20 + 8 + 20 = 48, so at 200 each child gets 76 and b starts at 104. At
    // 148 each gets 50, and the return to 200 must give the first result again, whatever was
    // solved between.
    for (int width : {200, 400, 148, 200}) {
        layOut(QSize(width, 100));
        // The required equal widths override the natural widths of 50 and 30.
        const int each = (width - 48) / 2;
        EXPECT_EQ(a->geometry(), QRect(20, 10, each, 20)) << width;
        EXPECT_EQ(b->geometry(), QRect(28 + each, 10, each, 20)) << width;
    }
}

// A child whose own layout reacts to its new size (a grid of labels, a wrapping label) invalidates
// the container's layout while the container is still placing its children: the children after
// it are placed all the same, from the frames solved before.
class InvalidatingChild : public HintWidget {
public:
    using HintWidget::HintWidget;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        HintWidget::resizeEvent(event);
        // The widget may be resized while it has no parent, or a parent without a layout.
        if (QLayout *outer = parentWidget() ? parentWidget()->layout() : nullptr)
            outer->invalidate();
    }
};

TEST_F(ConstraintLayoutTest, PlacesEveryChildWhenPlacingOneInvalidatesTheLayout)
{
    // Added by hand because child() creates a plain HintWidget.
    auto *a = new InvalidatingChild(QStringLiteral("a"), QSize(50, 20));
    layout->addWidget(a, QStringLiteral("a"));
    HintWidget *b = child("b", QSize(30, 20));
    HintWidget *c = child("c", QSize(30, 20));
    layout->addVisualFormat("H:|-(10)-[a]-(10)-[b(30)]-(10)-[c(30)]-(10)-|");
    layout->addVisualFormat("V:|-(5)-[a]");
    layout->addVisualFormat("V:|-(5)-[b]");
    layout->addVisualFormat("V:|-(5)-[c]");
    container.show();  // a hidden child is only resized when it is shown
    // Gaps and the two fixed children take 4 * 10 + 2 * 30 = 100 and a gets the rest: at 300 it is
    // 200 wide, b starts at 220 and c at 260. If the invalidation discarded the solved frames, b
    // and c would miss their places.
    for (int width : {300, 200, 400}) {
        layOut(QSize(width, 100));
        EXPECT_EQ(a->geometry(), QRect(10, 5, width - 100, 20)) << width;
        EXPECT_EQ(b->geometry(), QRect(width - 80, 5, 30, 20)) << width;
        EXPECT_EQ(c->geometry(), QRect(width - 40, 5, 30, 20)) << width;
    }
}

TEST_F(ConstraintLayoutTest, SizesComeFromTheSolverWithHuggingAndCompression)
{
    HintWidget *a = child("a", QSize(100, 20));
    layout->addVisualFormat("H:|-[a]-|");
    layout->addVisualFormat("V:|-[a]-(>=8)-|");
    // The width is 20 + 100 + 20, the height 20 + 20 + 8, with the lower gap at its least.
    EXPECT_EQ(layout->sizeHint(), QSize(140, 48));
    EXPECT_EQ(layout->minimumSize(), QSize(140, 48));  // compression resistance 750 beats a window drag
    EXPECT_EQ(layout->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));

    // At 500 the natural width no longer withstands shrinking, so only the two gaps of 20 count
    // towards the minimum.
    ConstraintLayout::setCompressionResistancePriority(a, Qt::Horizontal, 500);
    EXPECT_EQ(layout->minimumSize(), QSize(40, 48));
    layout->addConstraint(LayoutConstraint::toConstant(a, LayoutAttribute::Height, LayoutRelation::Equal, 30));
    layout->addConstraint(LayoutConstraint::toConstant(a, LayoutAttribute::Width, LayoutRelation::LessOrEqual, 200));
    // The width is capped at 200 + 40. The height stays unbounded, although a is fixed at 30,
    // because the gap below it may grow.
    EXPECT_EQ(layout->maximumSize(), QSize(240, QWIDGETSIZE_MAX));
    // The new height constraint replaces the natural 20, giving 20 + 30 + 8.
    EXPECT_EQ(layout->sizeHint(), QSize(140, 58));
}

TEST_F(ConstraintLayoutTest, LowerHuggingStretchesAndLowerCompressionResistanceShrinks)
{
    HintWidget *a = child("a", QSize(60, 20));
    HintWidget *b = child("b", QSize(60, 20));
    layout->addVisualFormat("H:|[a][b]|");
    // Now below a's default of 250, so b gives way first and takes the 80 spare pixels.
    ConstraintLayout::setContentHuggingPriority(b, Qt::Horizontal, 200);
    layOut(QSize(200, 20));
    EXPECT_EQ(a->geometry().width(), 60);
    EXPECT_EQ(b->geometry(), QRect(60, 0, 140, 20));

    // The natural widths need 120 but only 100 are there. Since 700 is below b's 750, a alone
    // gives up the 20.
    ConstraintLayout::setCompressionResistancePriority(a, Qt::Horizontal, 700);
    layOut(QSize(100, 20));
    EXPECT_EQ(a->geometry(), QRect(0, 0, 40, 20));
    EXPECT_EQ(b->geometry(), QRect(40, 0, 60, 20));
    // Neither of these was set above: setting one priority or one direction leaves the others at
    // their defaults.
    EXPECT_EQ(ConstraintLayout::contentHuggingPriority(a, Qt::Horizontal), 250.0);
    EXPECT_EQ(ConstraintLayout::compressionResistancePriority(b, Qt::Vertical), 750.0);
}

// Qt invalidates a layout whenever a child may have a new natural size; the solved problems are
// kept when nothing they were built from changed, and each kind of change must still reach them.
TEST(ConstraintLayoutInputsTest, EveryChangeOfAChildReachesAnAlreadySolvedLayout)
{
    struct Case {
        const char *change;
        std::function<void(HintWidget *a)> apply;
        int width;  // of a, in a 200-pixel row beside b, which stretches
    };
    // In the first four cases b takes what a leaves. In the last, a's hugging of 150 falls below
    // b's 200, so a stretches to 140 and b keeps its natural 60.
    const std::vector<Case> cases = {
        {"nothing", [](HintWidget *) {}, 60},
        {"natural size", [](HintWidget *a) { a->setHint(QSize(80, 20)); }, 80},
        {"minimum size", [](HintWidget *a) { a->setMinimumWidth(90); }, 90},
        {"maximum size", [](HintWidget *a) { a->setMaximumWidth(30); }, 30},
        {"hugging", [](HintWidget *a) { ConstraintLayout::setContentHuggingPriority(a, Qt::Horizontal, 150); }, 140},
    };
    for (const Case &c : cases) {
        QWidget container;
        auto *layout = new ConstraintLayout(&container);
        auto *a = new HintWidget(QStringLiteral("a"), QSize(60, 20));
        auto *b = new HintWidget(QStringLiteral("b"), QSize(60, 20));
        layout->addWidget(a, QStringLiteral("a"));
        layout->addWidget(b, QStringLiteral("b"));
        layout->addVisualFormat("H:|[a][b]|");
        ConstraintLayout::setContentHuggingPriority(b, Qt::Horizontal, 200);
        // The layout must be solved once before the change; otherwise a result kept from earlier
        // could not show up as a wrong width.
        layout->setGeometry(QRect(0, 0, 200, 20));
        ASSERT_EQ(a->width(), 60) << c.change;
        c.apply(a);
        layout->invalidate();
        layout->setGeometry(QRect(0, 0, 200, 20));
        EXPECT_EQ(a->width(), c.width) << c.change;
        EXPECT_EQ(b->geometry(), QRect(c.width, 0, 200 - c.width, 20)) << c.change;
        const QSize natural = layout->sizeHint();
        // Margins are an input too: 5 on each side must add 10 in both directions to the size hint
        // just computed.
        layout->setContentsMargins(5, 5, 5, 5);
        EXPECT_EQ(layout->sizeHint(), natural + QSize(10, 10)) << c.change;
    }
}

TEST_F(ConstraintLayoutTest, HiddenChildrenKeepTheirConstraintsAndPlace)
{
    child("a", QSize(10, 20));
    HintWidget *b = child("b", QSize(10, 20));
    HintWidget *c = child("c", QSize(10, 20));
    layout->addVisualFormat("V:|[a]-[b]-[c]");
    const int count = layout->constraints().size();
    b->hide();
    layOut(QSize(50, 200));
    EXPECT_EQ(layout->constraints().size(), count);
    // The hidden b still takes its 20 pixels and both gaps: 20 + 8 + 20 + 8 = 56.
    EXPECT_EQ(c->geometry().top(), 56);
    EXPECT_EQ(b->geometry().top(), 28);
}

TEST_F(ConstraintLayoutTest, ConstraintsAreRemovedByIdentityOrReplacedAltogether)
{
    HintWidget *a = child("a", QSize(40, 20));
    const QList<LayoutConstraint> inset = layout->addVisualFormat("H:|-(30)-[a]");
    const QList<LayoutConstraint> width = layout->addVisualFormat("H:[a(100)]");
    layOut(QSize(300, 50));
    EXPECT_EQ(a->geometry(), QRect(30, 0, 100, 20));

    // Without the width constraint a returns to its natural 40, while the inset of 30 stays. A
    // second removal finds nothing and returns false.
    layout->removeConstraints(width);
    EXPECT_FALSE(layout->removeConstraint(width.first()));
    layOut(QSize(300, 50));
    EXPECT_EQ(a->geometry(), QRect(30, 0, 40, 20));

    // Replaces the whole set, so the old left inset no longer applies and a is placed from the
    // right: 300 - 5 - 40 = 255.
    layout->setConstraints(VisualFormat::constraints("H:[a]-(5)-|", 0, {}, layout->views()));
    layOut(QSize(300, 50));
    EXPECT_EQ(a->geometry(), QRect(255, 0, 40, 20));
    EXPECT_FALSE(layout->hasConstraint(inset.first()));
    layout->removeAllConstraints();
    EXPECT_TRUE(layout->constraints().isEmpty());
}

TEST_F(ConstraintLayoutTest, ChildThatLeavesTakesItsConstraintsAlong)
{
    child("a", QSize(40, 20));
    HintWidget *b = child("b", QSize(40, 20));
    auto *c = child("c", QSize(40, 20));
    layout->addVisualFormat("H:|[a]-[b]-[c]");
    layout->addVisualFormat("V:|[a]");
    QWidget elsewhere;
    // The horizontal format gave three constraints and the vertical one gave one. Both that
    // mention b leave with it, among them the link to c.
    b->setParent(&elsewhere);
    EXPECT_EQ(layout->constraints().size(), 2);  // |[a] and V:|[a]
    EXPECT_EQ(layout->view("b"), nullptr);
    // No remaining constraint mentions c, so deleting it changes the child count but not the
    // number of constraints.
    delete c;
    EXPECT_EQ(layout->constraints().size(), 2);
    EXPECT_EQ(layout->count(), 1);
    EXPECT_EQ(layout->names(), QStringList{"a"});
    layOut(QSize(100, 100));
}

TEST_F(ConstraintLayoutTest, UnsatisfiableConstraintIsReportedOnceAndDropped)
{
    HintWidget *a = child("a", QSize(40, 20));
    layout->addVisualFormat("H:[a(100)]");
    const QList<LayoutConstraint> conflict = layout->addVisualFormat("H:[a(200)]");
    // The conflict is reported when the layout is solved, not when it is added, so capturing can
    // begin here.
    MessageCapture capture;
    layOut(QSize(300, 50));
    // Forces a second solution. The later constraint is already out of the layout by then, so the
    // message does not come again.
    layout->invalidate();
    layOut(QSize(300, 50));
    EXPECT_EQ(capture.messages(), QStringList{"Layout: unsatisfiable constraint dropped: a.width == 200"});
    EXPECT_FALSE(layout->hasConstraint(conflict.first()));
    EXPECT_EQ(a->geometry().width(), 100);
}

TEST_F(ConstraintLayoutTest, ConstraintsItCannotSolveAreReportedAndRefused)
{
    HintWidget *a = child("a", QSize(40, 20));
    // Deliberately never added to the layout, so a constraint on it has no view here to refer to.
    HintWidget stranger(QStringLiteral("stranger"), QSize(10, 10));
    const LayoutConstraint mixed(a, LayoutAttribute::Width, LayoutRelation::Equal, a, LayoutAttribute::Height);
    const LayoutConstraint outside(a, LayoutAttribute::Left, LayoutRelation::Equal, &stranger, LayoutAttribute::Left);
    const LayoutConstraint directions(a, LayoutAttribute::Leading, LayoutRelation::Equal, &container,
                                      LayoutAttribute::Left);
    const LayoutConstraint fine = LayoutConstraint::toConstant(a, LayoutAttribute::Width, LayoutRelation::Equal, 5);
    MessageCapture capture;
    EXPECT_FALSE(layout->addConstraint(mixed));
    EXPECT_FALSE(layout->addConstraint(outside));
    EXPECT_FALSE(layout->addConstraint(directions));
    EXPECT_TRUE(layout->addConstraint(fine));
    // The same constraint a second time is refused, which leaves the first one in place.
    EXPECT_FALSE(layout->addConstraint(fine));
    EXPECT_EQ(capture.messages(),
              QStringList({"Layout: constraint between attributes of different axes dropped: a.width == a.height",
                           "Layout: constraint on a view outside the container dropped: a.left == stranger.left",
                           "Layout: constraint between a leading/trailing and a left/right edge dropped: "
                           "a.leading == container.left",
                           "Layout: duplicate constraint ignored: a.width == 5"}));
    EXPECT_EQ(layout->constraints().size(), 1);
}

TEST_F(ConstraintLayoutTest, ParseErrorAddsNothing)
{
    child("a", QSize(40, 20));
    // The name b is unknown. The error comes after |-[a] has been read, yet not even that part may
    // be added.
    EXPECT_THROW(layout->addVisualFormat("H:|-[a]-[b]-|"), VisualFormatError);
    EXPECT_TRUE(layout->constraints().isEmpty());
}

TEST_F(ConstraintLayoutTest, RightToLeftMirrorsLeadingAndTrailing)
{
    HintWidget *a = child("a", QSize(40, 20));
    HintWidget *b = child("b", QSize(30, 20));
    layout->addVisualFormat("H:|-(10)-[a]-(5)-[b]");
    layout->addConstraint(LayoutConstraint(b, LayoutAttribute::Top, LayoutRelation::Equal, a, LayoutAttribute::Bottom));
    // Leading is now the right edge: a spans 200 - 10 - 40 = 150 to 190, and b ends 5 to its left,
    // at 150 - 5 - 30 = 115. The vertical constraint is not mirrored.
    container.setLayoutDirection(Qt::RightToLeft);
    layout->invalidate();
    layOut(QSize(200, 100));
    EXPECT_EQ(a->geometry(), QRect(150, 0, 40, 20));
    EXPECT_EQ(b->geometry(), QRect(115, 20, 30, 20));
}

// A child with a constraint layout of its own is held to that layout's bounds in its parent.
TEST_F(ConstraintLayoutTest, NestedLayoutBoundsHoldInTheParent)
{
    auto *inner = new QWidget;
    auto *innerLayout = new ConstraintLayout(inner);
    innerLayout->addWidget(new HintWidget("x", QSize(10, 10)), "x");
    innerLayout->addVisualFormat("H:|-[x(200)]-|");
    innerLayout->addVisualFormat("V:|[x]|");
    layout->addWidget(inner, "inner");
    layout->addVisualFormat("H:|[inner]|");
    layout->addVisualFormat("V:|[inner]|");
    // The inner layout needs 20 + 200 + 20 = 240, and that bound wins over the 100 offered here,
    // so the child extends past the given width.
    layOut(QSize(100, 50));
    EXPECT_EQ(inner->geometry(), QRect(0, 0, 240, 50));
    EXPECT_EQ(layout->minimumSize(), QSize(240, 10));
    // Places x by hand within the 240 by 50 rectangle; tied to both vertical edges, it stretches
    // from 10 to 50.
    innerLayout->setGeometry(inner->rect());
    EXPECT_EQ(innerLayout->view("x")->geometry(), QRect(20, 0, 200, 50));
}

// "|" is the superview of the named views: the constraints go to that container's layout, whoever
// holds them.
TEST_F(ConstraintLayoutTest, InstalledConstraintsGoToTheirContainerAndStayWithTheirHolder)
{
    QWidget window;
    auto *clip = new QWidget(&window);
    auto *pane = new HintWidget("pane", QSize(150, 300), clip);
    QObject holder;
    const auto made = VisualFormat::constraints("H:|[pane(>=200)]|", 0, {}, {{"pane", pane}});
    // The pane's parent is clip, so the layout is created there and the window gets none. The
    // holder only marks who installed the three constraints: two edges and the width.
    ConstraintLayout::install(made, &holder);
    ConstraintLayout *clipLayout = ConstraintLayout::of(clip);
    ASSERT_NE(clipLayout, nullptr);
    EXPECT_EQ(ConstraintLayout::of(&window), nullptr);
    EXPECT_EQ(ConstraintLayout::installedBy(&holder).size(), 3);
    clipLayout->setGeometry(QRect(0, 0, 260, 400));
    // The edges stretch the width to 260, well over the minimum of 200. No vertical constraint
    // exists, so the pane sits at the top with its natural height.
    EXPECT_EQ(pane->geometry(), QRect(0, 0, 260, 300));

    // Removes the constraints but leaves the layout itself on clip.
    ConstraintLayout::uninstallAllHeldBy(&holder);
    EXPECT_TRUE(ConstraintLayout::installedBy(&holder).isEmpty());
    EXPECT_TRUE(clipLayout->constraints().isEmpty());
}

TEST(ConstraintLayoutWindowTest, ShownWindowTakesItsMinimumAndPlacesChildren)
{
    QWidget window;
    auto *layout = new ConstraintLayout(&window);
    auto *sidebar = new HintWidget("sidebar_view", QSize(200, 500));
    auto *scroll = new HintWidget("scroll_view", QSize(300, 400));
    layout->addWidget(sidebar, "sidebar_view");
    layout->addWidget(scroll, "scroll_view");
    for (const char *format : {"V:|-(0)-[sidebar_view]-(0)-|", "V:|-(0)-[scroll_view]-(0)-|",
                               "H:|-(0)-[sidebar_view(280)]-(0)-[scroll_view]-(0)-|"})
        layout->addVisualFormat(format);
    window.resize(900, 650);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The minimum width is the fixed 280 plus the natural 300, and the height is the larger of 500
    // and 400. At 900 the scroll view gets the remaining 620.
    EXPECT_EQ(window.minimumSize(), QSize(580, 500));
    EXPECT_EQ(sidebar->geometry(), QRect(0, 0, 280, 650));
    EXPECT_EQ(scroll->geometry(), QRect(280, 0, 620, 650));

    scroll->setHint(QSize(400, 400));  // a natural size change reaches the window's minimum
    // The new minimum of 280 + 400 arrives through the event loop, so pending events must run
    // before the check.
    QApplication::processEvents();
    EXPECT_EQ(window.minimumSize(), QSize(680, 500));
}

}  // namespace
