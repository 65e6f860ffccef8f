/*
 * Adds, scales, evaluates and prints linear expressions held as a term list and a constant. Adding
 * appends the right side's terms without looking for variables already present, so one variable
 * may occur several times until reduced() merges it. Subtraction negates and then adds, and the
 * free operators work on a by-value operand through the compound ones.
 */
#include "platform/layout/expression.hpp"

#include <algorithm>
#include <cmath>

namespace platform::solver {

namespace {

// Ten significant digits hide binary rounding: 0.1 + 0.2 prints as 0.3.
QString numberText(double value)
{
    return QString::number(value, 'g', 10);
}

QString termText(double coefficient, const Variable &variable)
{
    const QString name = variable.name().isEmpty() ? QStringLiteral("v") : variable.name();
    return coefficient == 1.0 ? name : numberText(coefficient) + QLatin1Char('*') + name;
}

}  // namespace

double Expression::value() const
{
    double sum = constant_;
    for (const Term &term : terms_)
        sum += term.value();
    return sum;
}

Expression Expression::reduced() const
{
    // Expressions have a handful of terms: a quadratic merge beats hashing.
    std::vector<Term> merged;
    merged.reserve(terms_.size());
    for (const Term &term : terms_) {
        auto same = std::find_if(merged.begin(), merged.end(),
                                 [&](const Term &kept) { return kept.variable().sameAs(term.variable()); });
        // Kept terms stay in order of first appearance: 2*x + y + 3*x becomes 5*x + y.
        if (same == merged.end())
            merged.push_back(term);
        else
            *same = Term(term.variable(), same->coefficient() + term.coefficient());
    }
    // Cancelling terms may miss exact zero: 0.1*x + 0.2*x - 0.3*x leaves about 5.6e-17, which the
    // tolerance drops.
    std::erase_if(merged, [](const Term &term) { return std::abs(term.coefficient()) <= 1e-12; });
    return Expression(std::move(merged), constant_);
}

QString Expression::toString() const
{
    QString text;
    for (const Term &term : terms_) {
        const double c = term.coefficient();
        // termText never returns an empty text, so emptiness marks the first term. That one keeps
        // its sign in the coefficient; later signs become the separator, as in -2*w - 3*h.
        if (text.isEmpty())
            text = termText(c, term.variable());
        else
            text += (c < 0 ? QStringLiteral(" - ") : QStringLiteral(" + ")) + termText(std::abs(c), term.variable());
    }
    // Without terms the constant is printed even when it is 0.
    if (text.isEmpty())
        return numberText(constant_);
    if (constant_ != 0.0)
        text += (constant_ < 0 ? QStringLiteral(" - ") : QStringLiteral(" + ")) + numberText(std::abs(constant_));
    return text;
}

Expression &Expression::operator+=(const Expression &other)
{
    terms_.insert(terms_.end(), other.terms_.begin(), other.terms_.end());
    constant_ += other.constant_;
    return *this;
}

Expression &Expression::operator-=(const Expression &other)
{
    return *this += -other;
}

Expression &Expression::operator*=(double factor)
{
    for (Term &term : terms_)
        term = Term(term.variable(), term.coefficient() * factor);
    constant_ *= factor;
    return *this;
}

Expression operator+(Expression left, const Expression &right)
{
    return left += right;
}
Expression operator-(Expression left, const Expression &right)
{
    return left -= right;
}
Expression operator-(Expression operand)
{
    return operand *= -1.0;
}
Expression operator*(Expression expression, double factor)
{
    return expression *= factor;
}
Expression operator*(double factor, Expression expression)
{
    return expression *= factor;
}
Expression operator/(Expression expression, double divisor)
{
    return expression *= 1.0 / divisor;
}

}  // namespace platform::solver
