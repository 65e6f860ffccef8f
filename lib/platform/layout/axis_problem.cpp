/*
 * Turns the constraints, size limits and natural lengths of one axis into linear rows for the
 * solver, then reads the solved geometry back out of the same variables. Children have to be
 * registered first, because bounds and natural lengths look them up. A view and attribute become
 * an expression through expressionFor(), which chooses the container's or a child's form. solve()
 * moves the container's length and refreshes the variables, so position() and length() describe
 * the latest solve and nothing newer.
 */
#include "platform/layout/axis_problem.hpp"

#include "platform/layout/layout_priority.hpp"

#include <QWidget>

namespace platform {

using solver::Constraint;
using solver::Expression;
using solver::Relation;
using solver::Variable;

namespace {

Relation solverRelation(LayoutRelation relation)
{
    switch (relation) {
    case LayoutRelation::LessOrEqual:
        return Relation::LessOrEqual;
    case LayoutRelation::GreaterOrEqual:
        return Relation::GreaterOrEqual;
    case LayoutRelation::Equal:
        break;
    }
    return Relation::Equal;
}

}  // namespace

AxisProblem::AxisProblem(Qt::Orientation orientation, const QWidget *container, bool rightToLeft)
    : orientation_(orientation), container_(container), rightToLeft_(rightToLeft),
      containerLength_(orientation == Qt::Horizontal ? QStringLiteral("superview.width")
                                                     : QStringLiteral("superview.height"))
{
}

void AxisProblem::addChild(const QWidget *child, const Variable &position, const Variable &length)
{
    // Adding a child again replaces its variables here, but rows already in the solver go on using
    // the old ones.
    children_.insert_or_assign(child, Child{position, length});
}

void AxisProblem::addChildBounds(const QWidget *child, double minimum, double maximum)
{
    // The lookup throws for a child that was never added. The row below takes the default
    // strength, which is required, so nothing can push a length below 0.
    const Variable &length = children_.at(child).length;
    solver_.addConstraint(Constraint(length, Relation::GreaterOrEqual, 0.0));
    if (minimum > 0.0)
        solver_.addConstraint(Constraint(length, Relation::GreaterOrEqual, minimum, layout_priority::childBounds));
    if (maximum >= 0.0 && maximum < QWIDGETSIZE_MAX)
        solver_.addConstraint(Constraint(length, Relation::LessOrEqual, maximum, layout_priority::childBounds));
}

void AxisProblem::addContainerBounds()
{
    solver_.addConstraint(Constraint(containerLength_, Relation::GreaterOrEqual, 0.0));
}

void AxisProblem::addIntrinsicLength(const QWidget *child, double length, double hugging, double compressionResistance)
{
    const Variable &variable = children_.at(child).length;
    solver_.addConstraint(Constraint(variable, Relation::LessOrEqual, length, hugging));
    solver_.addConstraint(Constraint(variable, Relation::GreaterOrEqual, length, compressionResistance));
}

solver::Solver::AddResult AxisProblem::addConstraint(const LayoutConstraint &constraint)
{
    // Empty when the attribute lies on the other axis or the view is neither the container nor a
    // child; such a constraint is reported as unsatisfiable and adds no row.
    const auto left = expressionFor(constraint.firstItem(), constraint.firstAttribute());
    Expression right(constraint.constant());
    if (constraint.hasSecondItem()) {
        const auto second = expressionFor(constraint.secondItem(), constraint.secondAttribute());
        if (!second)
            return solver::Solver::AddResult::Unsatisfiable;
        // With multiplier 0.5 and constant 8, a second width of 100 gives a right side of 58.
        // Without a second item the right side is the constant alone.
        right = constraint.multiplier() * *second + constraint.constant();
    }
    if (!left)
        return solver::Solver::AddResult::Unsatisfiable;
    return solver_.addConstraint(
        Constraint(*left, solverRelation(constraint.relation()), right, constraint.priority()));
}

double AxisProblem::solve(double length, double strength)
{
    // The initial -1 means that no edit variable exists yet. A variable's edit strength is set
    // when it is added, so a new strength means removing and adding it again, while a repeated
    // strength needs only a new suggested value.
    if (editStrength_ != strength) {
        if (editStrength_ >= 0.0)
            solver_.removeEditVariable(containerLength_);
        solver_.addEditVariable(containerLength_, strength, length);
        editStrength_ = strength;
    } else {
        solver_.suggestValue(containerLength_, length);
    }
    solver_.updateVariables();
    return containerLength_.value();
}

double AxisProblem::position(const QWidget *child) const
{
    auto it = children_.find(child);
    return it == children_.end() ? 0.0 : it->second.position.value();
}

double AxisProblem::length(const QWidget *child) const
{
    auto it = children_.find(child);
    return it == children_.end() ? 0.0 : it->second.length.value();
}

std::optional<Expression> AxisProblem::expressionFor(const QWidget *item, LayoutAttribute attribute) const
{
    // An attribute that has no axis compares unequal to either orientation and is refused here
    // too.
    if (layoutAxis(attribute) != orientation_)
        return std::nullopt;
    if (item == container_)
        return containerExpression(attribute);
    auto it = children_.find(item);
    if (it == children_.end())
        return std::nullopt;
    return childExpression(it->second, attribute);
}

Expression AxisProblem::childExpression(const Child &child, LayoutAttribute attribute) const
{
    Expression start(child.position);
    Expression end = child.position + child.length;
    switch (attribute) {
    case LayoutAttribute::Leading:
        // Right to left, a child at 10 with length 30 has leading -40 and trailing -10, so
        // trailing minus leading is still the length, 30. Left, right and the centres stay
        // unflipped.
        return rightToLeft_ ? -end : start;
    case LayoutAttribute::Trailing:
        return rightToLeft_ ? -start : end;
    case LayoutAttribute::Left:
    case LayoutAttribute::Top:
        return start;
    case LayoutAttribute::Width:
    case LayoutAttribute::Height:
        return Expression(child.length);
    case LayoutAttribute::CenterX:
    case LayoutAttribute::CenterY:
        return child.position + 0.5 * Expression(child.length);
    default:
        return end;  // right, bottom and the baselines
    }
}

Expression AxisProblem::containerExpression(LayoutAttribute attribute) const
{
    Expression length(containerLength_);
    switch (attribute) {
    case LayoutAttribute::Leading:
        // The container flips like its children: at length 200 its leading edge is -200 and its
        // trailing edge 0, so a child whose leading equals the container's ends at 200, the right
        // side.
        return rightToLeft_ ? -length : Expression(0.0);
    case LayoutAttribute::Trailing:
        return rightToLeft_ ? Expression(0.0) : length;
    case LayoutAttribute::Left:
    case LayoutAttribute::Top:
        return Expression(0.0);
    case LayoutAttribute::CenterX:
    case LayoutAttribute::CenterY:
        return 0.5 * length;
    default:
        return length;  // right, bottom, baselines, width and height
    }
}

}  // namespace platform
