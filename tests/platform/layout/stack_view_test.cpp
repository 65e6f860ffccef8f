/*
 * Checks StackView by giving it small widgets with known size hints and comparing the frames they
 * get with rectangles worked out by hand. The placement tests fill gravity areas through the
 * fixture, change settings such as alignment or spacing, then lay the stack out at a chosen size,
 * and read geometry only after that. The stack itself is never shown. Other tests follow the order
 * and ownership of the views, hidden views, and children the stack does not arrange.
 */
#include "platform/layout/stack_view.hpp"

#include "hint_widget.hpp"

#include <gtest/gtest.h>

using namespace platform;
using Gravity = StackView::Gravity;

namespace {

class StackViewTest : public testing::Test {
protected:
    // The widget starts without a parent; adding it makes the stack its parent, which deletes it
    // with the fixture.
    HintWidget *add(const QString &name, QSize hint, Gravity gravity)
    {
        auto *view = new HintWidget(name, hint);
        stack.addView(view, gravity);
        return view;
    }

    // Sets the geometry on the layout directly, so the frames can be read as soon as this returns,
    // without showing the stack.
    void layOut(QSize size) { stack.constraintLayout()->setGeometry(QRect(QPoint(0, 0), size)); }

    StackView stack{Qt::Vertical};
};

TEST_F(StackViewTest, ColumnPacksEachGravityArea)
{
    HintWidget *top = add("top", QSize(60, 20), Gravity::Top);
    HintWidget *second = add("second", QSize(40, 10), Gravity::Top);
    HintWidget *middle = add("middle", QSize(50, 30), Gravity::Center);
    HintWidget *bottom = add("bottom", QSize(80, 20), Gravity::Bottom);
    stack.setAlignment(Qt::AlignLeft);
    layOut(QSize(100, 300));
    EXPECT_EQ(top->geometry(), QRect(0, 0, 60, 20));
    EXPECT_EQ(second->geometry(), QRect(0, 28, 40, 10));
    // Centred in the whole height, not in the gap the other areas leave: (300 - 30) / 2 = 135.
    EXPECT_EQ(middle->geometry(), QRect(0, 135, 50, 30));
    EXPECT_EQ(bottom->geometry(), QRect(0, 280, 80, 20));
    // Widest view by all heights and three default spacings of 8: 20 + 8 + 10 + 8 + 30 + 8 + 20 =
    // 104.
    EXPECT_EQ(stack.sizeHint(), QSize(80, 104));

    // Squeezed, the centre area gives way but keeps the spacing to its neighbours.
    layOut(QSize(100, 104));
    // True centring would give (104 - 30) / 2 = 37, but second ends at 38, so middle moves down to
    // 38 + 8 = 46.
    EXPECT_EQ(middle->geometry(), QRect(0, 46, 50, 30));
    EXPECT_EQ(bottom->geometry(), QRect(0, 84, 80, 20));
}

TEST_F(StackViewTest, TrailingAreaIsTheDefaultPlaceOfOneGravity)
{
    HintWidget *a = add("a", QSize(30, 20), Gravity::Trailing);
    HintWidget *b = add("b", QSize(30, 20), Gravity::Trailing);
    stack.setSpacing(4);
    stack.setEdgeInsets(QMarginsF(5, 6, 7, 8));
    layOut(QSize(100, 200));
    EXPECT_EQ(a->geometry(), QRect(34, 148, 30, 20));  // centred between the insets: (5 + 100 - 7) / 2
    // The bottom inset ends the area at 200 - 8 = 192, so b starts at 172 and a at 172 - 4 - 20 =
    // 148.
    EXPECT_EQ(b->geometry(), QRect(34, 172, 30, 20));
    EXPECT_EQ(stack.sizeHint(), QSize(42, 58));
}

TEST_F(StackViewTest, AlignmentAcrossTheStack)
{
    HintWidget *a = add("a", QSize(30, 20), Gravity::Leading);
    struct Case {
        Qt::Alignment alignment;
        QRect frame;
    };
    // Only justify changes the view's size; the others keep the hinted width and move the view.
    for (const Case &c : {Case{Qt::AlignLeft, QRect(0, 0, 30, 20)}, Case{Qt::AlignHCenter, QRect(35, 0, 30, 20)},
                          Case{Qt::AlignRight, QRect(70, 0, 30, 20)}, Case{Qt::AlignJustify, QRect(0, 0, 100, 20)}}) {
        stack.setAlignment(c.alignment);
        layOut(QSize(100, 50));
        EXPECT_EQ(a->geometry(), c.frame) << int(c.alignment);
    }
    // Alignment now acts on the height, so centring gives (50 - 20) / 2 = 15. Baseline gives this
    // widget the same frame as bottom.
    stack.setOrientation(Qt::Horizontal);
    for (const Case &c : {Case{Qt::AlignTop, QRect(0, 0, 30, 20)}, Case{Qt::AlignVCenter, QRect(0, 15, 30, 20)},
                          Case{Qt::AlignBottom, QRect(0, 30, 30, 20)}, Case{Qt::AlignBaseline, QRect(0, 30, 30, 20)}}) {
        stack.setAlignment(c.alignment);
        layOut(QSize(100, 50));
        EXPECT_EQ(a->geometry(), c.frame) << int(c.alignment);
    }
}

TEST_F(StackViewTest, RowRunsFromTheLeadingEdge)
{
    stack.setOrientation(Qt::Horizontal);
    HintWidget *a = add("a", QSize(30, 20), Gravity::Leading);
    HintWidget *b = add("b", QSize(40, 10), Gravity::Trailing);
    layOut(QSize(200, 20));
    EXPECT_EQ(a->geometry(), QRect(0, 0, 30, 20));
    EXPECT_EQ(b->geometry(), QRect(160, 5, 40, 10));
    stack.setLayoutDirection(Qt::RightToLeft);
    // The next layout uses the same rectangle, so what was cached for left-to-right is dropped
    // first.
    stack.constraintLayout()->invalidate();
    layOut(QSize(200, 20));
    // Mirrored, the leading edge is the right one: 200 - 30 = 170.
    EXPECT_EQ(a->geometry(), QRect(170, 0, 30, 20));
    EXPECT_EQ(b->geometry(), QRect(0, 5, 40, 10));
}

TEST_F(StackViewTest, ArrangedViewsInAreaOrderAndMovedByAddingAgain)
{
    HintWidget *a = add("a", QSize(10, 10), Gravity::Trailing);
    HintWidget *b = add("b", QSize(10, 10), Gravity::Leading);
    HintWidget *c = add("c", QSize(10, 10), Gravity::Center);
    HintWidget *d = new HintWidget("d", QSize(10, 10));
    stack.insertView(d, 0, Gravity::Leading);
    // Areas come before order of adding: leading d and b, then centre c, then trailing a.
    EXPECT_EQ(stack.arrangedViews(), (QList<QWidget *>{d, b, c, a}));
    stack.addView(b, Gravity::Trailing);
    EXPECT_EQ(stack.views(Gravity::Trailing), (QList<QWidget *>{a, b}));
    EXPECT_EQ(stack.gravityOf(b), Gravity::Trailing);
    EXPECT_EQ(b->parentWidget(), &stack);

    stack.removeView(c);
    EXPECT_EQ(c->parentWidget(), nullptr);
    EXPECT_FALSE(stack.gravityOf(c).has_value());
    // Removal left c without a parent, so the test has to delete it.
    delete c;
    // Deleting an arranged view without removing it first must also take it out of the stack's
    // lists.
    delete a;
    EXPECT_EQ(stack.arrangedViews(), (QList<QWidget *>{d, b}));
}

TEST_F(StackViewTest, HiddenViewsAreDetachedUnlessAsked)
{
    add("a", QSize(10, 10), Gravity::Top);
    HintWidget *b = add("b", QSize(10, 10), Gravity::Top);
    HintWidget *c = add("c", QSize(10, 10), Gravity::Top);
    layOut(QSize(10, 100));
    EXPECT_EQ(c->geometry().top(), 36);
    b->hide();  // after a layout: the arrangement is made anew
    layOut(QSize(10, 100));
    // A detached view takes its spacing with it: 10 + 8 = 18 instead of 10 + 8 + 10 + 8 = 36.
    EXPECT_EQ(c->geometry().top(), 18);
    // b is still hidden, but now keeps its place and both spacings.
    stack.setDetachesHiddenViews(false);
    layOut(QSize(10, 100));
    EXPECT_EQ(c->geometry().top(), 36);
}

// Plain children of a stack are placed by their own constraints beside the arranged views.
TEST_F(StackViewTest, PlainChildrenFollowTheirConstraints)
{
    add("arranged", QSize(10, 10), Gravity::Top);
    auto *inspector = new HintWidget("inspector", QSize(50, 40), &stack);
    stack.constraintLayout()->addConstraints(
        VisualFormat::constraints("H:|[inspector(>=100)]|", 0, {}, {{"inspector", inspector}}));
    // The open gap at the bottom leaves the height to the size hint, 40, while the row format
    // above ties both sides and stretches the width to 200.
    stack.constraintLayout()->addConstraints(
        VisualFormat::constraints("V:|-(8)-[inspector]-(>=0)-|", 0, {}, {{"inspector", inspector}}));
    layOut(QSize(200, 300));
    EXPECT_EQ(inspector->geometry(), QRect(0, 8, 200, 40));
    EXPECT_FALSE(stack.gravityOf(inspector).has_value());
}

}  // namespace
