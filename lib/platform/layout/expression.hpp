#pragma once
// A linear expression: a sum of terms plus a constant. Variables, terms and numbers convert to
// expressions, so `x + 2 * y - 10` builds one; comparing two expressions with ==, <= or >= makes
// a Constraint (constraint.hpp), not a truth value.

#include "platform/layout/term.hpp"

#include <QString>
#include <vector>

namespace platform::solver {

class Expression {
public:
    Expression(double constant = 0.0) : constant_(constant) {}        // NOLINT: implicit on purpose
    Expression(const Variable &variable) : terms_{Term(variable)} {}  // NOLINT
    Expression(const Term &term) : terms_{term} {}                    // NOLINT
    Expression(std::vector<Term> terms, double constant) : terms_(std::move(terms)), constant_(constant) {}

    const std::vector<Term> &terms() const { return terms_; }
    double constant() const { return constant_; }
    double value() const;

    // The same expression with each variable once and no zero terms.
    Expression reduced() const;
    // Readable form, e.g. "a.left + 8" or "-2*w".
    QString toString() const;

    Expression &operator+=(const Expression &other);
    Expression &operator-=(const Expression &other);
    Expression &operator*=(double factor);

private:
    std::vector<Term> terms_;
    double constant_ = 0.0;
};

Expression operator+(Expression left, const Expression &right);
Expression operator-(Expression left, const Expression &right);
Expression operator-(Expression operand);
Expression operator*(Expression expression, double factor);
Expression operator*(double factor, Expression expression);
Expression operator/(Expression expression, double divisor);

}  // namespace platform::solver
