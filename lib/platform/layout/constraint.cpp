/*
 * Builds immutable linear constraints and tests or prints them. The constructor moves everything
 * to the left of the relation, so isSatisfied() only compares one value with zero, and toString()
 * has to spread the terms over both sides again. The operators are shorthand for the constructor
 * and withStrength().
 */
#include "platform/layout/constraint.hpp"

namespace platform::solver {

namespace {

QString relationText(Relation relation)
{
    switch (relation) {
    case Relation::LessOrEqual:
        return QStringLiteral("<=");
    case Relation::GreaterOrEqual:
        return QStringLiteral(">=");
    case Relation::Equal:
        break;
    }
    return QStringLiteral("==");
}

Relation mirrored(Relation relation)
{
    switch (relation) {
    case Relation::LessOrEqual:
        return Relation::GreaterOrEqual;
    case Relation::GreaterOrEqual:
        return Relation::LessOrEqual;
    case Relation::Equal:
        break;
    }
    return Relation::Equal;
}

}  // namespace

// For example, a + 2 <= a + b is stored as -b + 2 <= 0, since reducing cancels a. The strength is
// clipped before it is stored, so strength() may differ from the argument.
Constraint::Constraint(const Expression &left, Relation relation, const Expression &right, double strength)
    : d_(std::make_shared<const Data>(Data{(left - right).reduced(), relation, strength::clip(strength)}))
{
}

Constraint Constraint::withStrength(double strength) const
{
    // Fresh data means a fresh identity: the solver does not take the result for the original.
    return Constraint(std::make_shared<const Data>(Data{d_->expression, d_->relation, strength::clip(strength)}));
}

bool Constraint::isSatisfied(double tolerance) const
{
    const double value = d_->expression.value();
    switch (d_->relation) {
    case Relation::LessOrEqual:
        return value <= tolerance;
    case Relation::GreaterOrEqual:
        return value >= -tolerance;
    case Relation::Equal:
        break;
    }
    return value <= tolerance && value >= -tolerance;
}

QString Constraint::toString() const
{
    // Positive terms stay on the left; negative ones and the constant move to the right.
    std::vector<Term> left;
    std::vector<Term> right;
    for (const Term &term : d_->expression.terms()) {
        if (term.coefficient() >= 0)
            left.push_back(term);
        else
            right.emplace_back(term.variable(), -term.coefficient());
    }
    // The stored constant changes sign as it crosses over: b - a - 8 == 0 prints as b == a + 8.
    Relation relation = d_->relation;
    double constant = -d_->expression.constant();
    // With negative terms only, the sides are swapped and the relation mirrored, so -a + 5 <= 0
    // prints as a >= 5 and not with an empty left side.
    if (left.empty() && !right.empty()) {
        std::swap(left, right);
        relation = mirrored(relation);
        constant = -constant;
    }
    QString text = Expression(left, 0.0).toString() + QLatin1Char(' ') + relationText(relation) + QLatin1Char(' ') +
                   Expression(right, constant).toString();
    if (!isRequired())
        text += QStringLiteral(" @") + QString::number(d_->strength, 'g', 10);
    return text;
}

Constraint operator==(const Expression &left, const Expression &right)
{
    return Constraint(left, Relation::Equal, right);
}

Constraint operator<=(const Expression &left, const Expression &right)
{
    return Constraint(left, Relation::LessOrEqual, right);
}

Constraint operator>=(const Expression &left, const Expression &right)
{
    return Constraint(left, Relation::GreaterOrEqual, right);
}

Constraint operator|(const Constraint &constraint, double strength)
{
    return constraint.withStrength(strength);
}

}  // namespace platform::solver
