/*
 * Checks the visual format parser from both sides: which constraints a format string gives, and
 * which error a bad one raises. The fixture supplies the views and metrics that formats refer to
 * by name, and constraints are compared as text, which keeps the expectations readable. Two tables
 * drive most of the work, one of formats with their constraints and one of formats with the reason
 * and position of the error. The last test checks the complete message, with its caret under the
 * offending character.
 */
#include "platform/layout/visual_format.hpp"
#include "platform/layout/visual_format_error.hpp"

#include "hint_widget.hpp"

#include <gtest/gtest.h>
#include <limits>

using namespace platform;

namespace {

// Three views a, b, c in a superview, plus an orphan without a parent.
class VisualFormatTest : public testing::Test {
protected:
    // The superview needs an object name because the expected texts call it "superview". It is the
    // parent of a, b and c and deletes them; orphan is a member of the fixture and must stay
    // without a parent for the '|' errors.
    VisualFormatTest()
    {
        superview.setObjectName(QStringLiteral("superview"));
        for (const char *name : {"a", "b", "c"})
            views.insert(QLatin1String(name), new HintWidget(QLatin1String(name), QSize(10, 10), &superview));
        views.insert(QStringLiteral("orphan"), &orphan);
    }

    // Constraints keep the order in which the parser returns them, so comparing the lists checks
    // the order too.
    QStringList texts(const QString &format, VisualFormat::Options options = 0)
    {
        QStringList result;
        for (const LayoutConstraint &constraint : VisualFormat::constraints(format, options, metrics, views))
            result.append(constraint.toString());
        return result;
    }

    QWidget superview;
    HintWidget orphan{QStringLiteral("orphan"), QSize(10, 10)};
    VisualFormat::Views views;
    // The NaN metric is there for the priority check: every ordered comparison with NaN is false,
    // so a test that only rejects values <= 0 or > 1000 would let it through.
    VisualFormat::Metrics metrics{{QStringLiteral("pad"), 12.0},
                                  {QStringLiteral("low"), 300.0},
                                  {QStringLiteral("unset"), std::numeric_limits<double>::quiet_NaN()}};
};

struct FormatCase {
    const char *format;
    VisualFormat::Options options;
    QStringList constraints;
};

TEST_F(VisualFormatTest, FormatsGiveTheirConstraints)
{
    // A bare '-' means 8 between views and 20 to the superview, and a format without a direction
    // is horizontal. A view's size constraints come before the one that ties it to its
    // predecessor, and alignment constraints follow all of those. At the far edge the superview
    // stands first, so the constant stays positive: "[a]-|" gives superview.trailing == a.trailing
    // + 20. Fixed directions use left and right instead of leading and trailing; right to left, a
    // comes to the right of b, hence a.left == b.right + 8.
    const QList<FormatCase> cases{
        {"[a]-[b]", 0, {"b.leading == a.trailing + 8"}},
        {"H:[a][b]", 0, {"b.leading == a.trailing"}},
        {"|-[a]-|", 0, {"a.leading == superview.leading + 20", "superview.trailing == a.trailing + 20"}},
        {"|[a]|", 0, {"a.leading == superview.leading", "superview.trailing == a.trailing"}},
        {"V:|-50-[a]", 0, {"a.top == superview.top + 50"}},
        {"V:[a]-(>=10,<=20)-[b]", 0, {"b.top >= a.bottom + 10", "b.top <= a.bottom + 20"}},
        {"[a]-(==8@750)-|", 0, {"superview.trailing == a.trailing + 8 @750"}},
        {"|-pad-[a]-(>=pad@low)-|",
         0,
         {"a.leading == superview.leading + 12", "superview.trailing >= a.trailing + 12 @300"}},
        {"[a(100)]", 0, {"a.width == 100"}},
        {"V:[a(>=50,<=100@999)]", 0, {"a.height >= 50", "a.height <= 100 @999"}},
        {"[a(==b@500)]-[b(c)]", 0, {"a.width == b.width @500", "b.width == c.width", "b.leading == a.trailing + 8"}},
        {"[a(pad)]", 0, {"a.width == 12"}},
        {" H: | - [ a ( >= 5 ) ] ", 0, {"a.width >= 5", "a.leading == superview.leading + 20"}},
        {"V:[a]-[b]-[c]",
         VisualFormat::AlignAllLeading,
         {"b.top == a.bottom + 8", "c.top == b.bottom + 8", "b.leading == a.leading", "c.leading == b.leading"}},
        {"V:[a][b]",
         VisualFormat::AlignAllCenterX | VisualFormat::AlignAllLeading,
         {"b.top == a.bottom", "b.leading == a.leading", "b.centerX == a.centerX"}},
        {"H:[a]-[b]",
         VisualFormat::AlignAllTop | VisualFormat::AlignAllBaseline,
         {"b.leading == a.trailing + 8", "b.top == a.top", "b.lastBaseline == a.lastBaseline"}},
        {"H:|-[a]-[b]", VisualFormat::DirectionLeftToRight, {"a.left == superview.left + 20", "b.left == a.right + 8"}},
        {"H:|-[a]-[b]-|",
         VisualFormat::DirectionRightToLeft,
         {"superview.right == a.right + 20", "a.left == b.right + 8", "b.left == superview.left + 20"}},
    };
    // The format is streamed as the message, since the line number is the same for every case.
    for (const FormatCase &c : cases)
        EXPECT_EQ(texts(QLatin1String(c.format), c.options), c.constraints) << c.format;
}

struct ErrorCase {
    const char *format;
    VisualFormat::Options options;
    const char *reason;
    // Zero-based index into the whole format, prefix included; for text that ends too early it is
    // the length, as in "H:[a" with 4.
    int position;
};

TEST_F(VisualFormatTest, UnreadableFormatsThrowWithThePosition)
{
    // The position marks the item at fault, not the start of its group: in "[a(100@0)]" it is 7,
    // the priority after '@'. A name in a size may be a metric or a view, but in a spacing only a
    // metric, so the two report unknown names differently. An alignment has to run across the
    // format's direction: in a row, top is accepted by the table above, and left is what makes the
    // mask fail here. Mask errors concern no single character and report 0.
    const QList<ErrorCase> cases{
        {"V:|-|", 0, "Expected a view", 4},
        {"V:|-(2)-|", 0, "Expected a view", 8},
        {"", 0, "Expected a view", 0},
        {"H:[a", 0, "Expected ']'", 4},
        {"[a]-", 0, "Expected a view or '|'", 4},
        {"[a]-8[b]", 0, "Expected '-'", 5},
        {"[a]x", 0, "Expected a view or '|'", 3},
        {"[a]|[b]", 0, "Unexpected text after the end of the format", 4},
        {"[x]", 0, "x is not a key in the views dictionary", 1},
        {"[a(>=)]", 0, "Expected a number, metric or view name", 5},
        {"[a(=10)]", 0, "Expected a relation: ==, <= or >=", 3},
        {"[a]-(==b)-[c]", 0, "b is not a key in the metrics dictionary", 7},
        {"[a(foo)]", 0, "foo is neither a metric nor a key in the views dictionary", 3},
        {"[a(100@0)]", 0, "A priority must be greater than 0 and at most 1000", 7},
        {"[a(100@1001)]", 0, "A priority must be greater than 0 and at most 1000", 7},
        {"[a(100@unset)]", 0, "A priority must be greater than 0 and at most 1000", 7},
        {"|-[orphan]", 0, "Unable to interpret '|' character, because the related view doesn't have a superview", 0},
        {"[a]-[orphan]-|", 0, "Unable to interpret '|' character, because the related view doesn't have a superview",
         13},
        {"H:[a]-[b]", VisualFormat::AlignAllTop | VisualFormat::AlignAllLeft,
         "Options mask required views to be aligned on a horizontal edge, which is not allowed for layout that is "
         "also horizontal.",
         0},
        {"V:[a]-[b]", VisualFormat::AlignAllBottom,
         "Options mask required views to be aligned on a vertical edge, which is not allowed for layout that is also "
         "vertical.",
         0},
    };
    for (const ErrorCase &c : cases) {
        try {
            VisualFormat::constraints(QLatin1String(c.format), c.options, metrics, views);
            // Reached only if nothing was thrown. It records the failure without leaving the loop,
            // so the remaining cases still run.
            ADD_FAILURE() << "no error for " << c.format;
        } catch (const VisualFormatError &error) {
            EXPECT_EQ(error.reason(), QLatin1String(c.reason)) << c.format;
            EXPECT_EQ(error.position(), c.position) << c.format;
        }
    }
}

TEST_F(VisualFormatTest, MessageShowsTheStringWithACaret)
{
    try {
        VisualFormat::constraints(QStringLiteral("V:|-|"), 0, metrics, views);
        FAIL();
    } catch (const std::invalid_argument &error) {
        // Caught as the standard base class, so callers that know only std::invalid_argument get
        // the full text. Four spaces put the caret under index 4, the second '|'.
        EXPECT_STREQ(error.what(), "Unable to parse constraint format: \nExpected a view\nV:|-|\n    ^");
    }
    // The name is static and can be asked for without an error at hand.
    EXPECT_EQ(VisualFormatError::name(), QStringLiteral("NSInvalidArgumentException"));
}

}  // namespace
