#pragma once
// The solver problem of one container along one axis. Each child has two unknowns, its position
// (left or top, relative to the container) and its length (width or height); the container's
// own edge at the start is 0 and its length is one more unknown, pulled towards the size asked
// for by an edit variable whose strength says how hard.
//
// Leading and trailing edges are measured along a flipped axis when the layout direction is
// right to left (leading = -(x + width), trailing = -x), so "b.leading == a.trailing + 8" puts b
// 8 points past a in the reading direction either way.
//
// The parts are cheapest to add in this order: the children, their natural lengths (each length
// then gets a row of its own without pivoting), their bounds, the constraints that relate
// children and container, the container's bounds. A unique solution does not depend on the order.

#include "platform/layout/layout_constraint.hpp"
#include "platform/layout/solver.hpp"

#include <optional>
#include <unordered_map>

namespace platform {

class AxisProblem {
public:
    AxisProblem(Qt::Orientation orientation, const QWidget *container, bool rightToLeft);

    Qt::Orientation orientation() const { return orientation_; }

    // A child with its unknowns along this axis: its position (left or top) and length.
    void addChild(const QWidget *child, const solver::Variable &position, const solver::Variable &length);
    bool hasChild(const QWidget *child) const { return children_.count(child) != 0; }

    // The child's length is at least 0, and within bounds that only a required constraint may
    // break (explicit minimum and maximum sizes, the bounds of a child's own layout); a maximum
    // below 0 or at QWIDGETSIZE_MAX adds nothing.
    void addChildBounds(const QWidget *child, double minimum, double maximum);
    // The container's length is at least 0.
    void addContainerBounds();
    // The child's natural length: it resists growing beyond it with `hugging` and shrinking
    // below it with `compressionResistance`.
    void addIntrinsicLength(const QWidget *child, double length, double hugging, double compressionResistance);

    // Adds a constraint of this axis whose views are the container or children; the solver reports
    // a required constraint that cannot be satisfied.
    solver::Solver::AddResult addConstraint(const LayoutConstraint &constraint);

    // Solves with the container's length pulled towards `length` at `strength` and returns the
    // container length of the solution.
    double solve(double length, double strength);
    double position(const QWidget *child) const;
    double length(const QWidget *child) const;

private:
    struct Child {
        solver::Variable position;
        solver::Variable length;
    };

    std::optional<solver::Expression> expressionFor(const QWidget *item, LayoutAttribute attribute) const;
    solver::Expression childExpression(const Child &child, LayoutAttribute attribute) const;
    solver::Expression containerExpression(LayoutAttribute attribute) const;

    Qt::Orientation orientation_;
    const QWidget *container_;
    bool rightToLeft_;
    solver::Solver solver_;
    solver::Variable containerLength_;
    double editStrength_ = -1.0;
    std::unordered_map<const QWidget *, Child> children_;
};

}  // namespace platform
