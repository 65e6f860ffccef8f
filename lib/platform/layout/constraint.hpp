#pragma once
// A linear constraint `expression relation 0` with a strength. Copies share one identity: the
// solver knows a constraint by that identity, so adding a copy of an added constraint is a
// duplicate, while an equal-looking constraint made anew is another constraint.

#include "platform/layout/expression.hpp"
#include "platform/layout/strength.hpp"

#include <QString>
#include <memory>

namespace platform::solver {

enum class Relation { LessOrEqual, Equal, GreaterOrEqual };

class Constraint {
public:
    // `left relation right`, kept as `left - right relation 0` with each variable once.
    Constraint(const Expression &left, Relation relation, const Expression &right,
               double strength = strength::required);
    // The same relation with another strength: a new constraint.
    Constraint withStrength(double strength) const;

    const Expression &expression() const { return d_->expression; }
    Relation relation() const { return d_->relation; }
    double strength() const { return d_->strength; }
    bool isRequired() const { return strength::isRequired(d_->strength); }

    // Whether the current values of the variables satisfy it (within `tolerance`).
    bool isSatisfied(double tolerance = 1e-6) const;

    const void *id() const { return d_.get(); }
    bool sameAs(const Constraint &other) const { return d_ == other.d_; }

    // Readable form, variables on the left where possible, e.g. "b.left == a.right + 8 @750".
    QString toString() const;

private:
    struct Data {
        Expression expression;
        Relation relation;
        double strength;
    };
    explicit Constraint(std::shared_ptr<const Data> d) : d_(std::move(d)) {}
    std::shared_ptr<const Data> d_;
};

Constraint operator==(const Expression &left, const Expression &right);
Constraint operator<=(const Expression &left, const Expression &right);
Constraint operator>=(const Expression &left, const Expression &right);
// `x == 10 | strength::weak`: the constraint with that strength.
Constraint operator|(const Constraint &constraint, double strength);

}  // namespace platform::solver
