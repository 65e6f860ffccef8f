#pragma once
// One product coefficient * variable of a linear expression.

#include "platform/layout/variable.hpp"

namespace platform::solver {

class Term {
public:
    Term(Variable variable, double coefficient = 1.0)  // NOLINT: a variable is a term of 1
        : variable_(std::move(variable)), coefficient_(coefficient)
    {
    }

    const Variable &variable() const { return variable_; }
    double coefficient() const { return coefficient_; }
    double value() const { return coefficient_ * variable_.value(); }

private:
    Variable variable_;
    double coefficient_;
};

}  // namespace platform::solver
