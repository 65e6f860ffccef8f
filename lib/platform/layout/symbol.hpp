#pragma once
// A column of the solver's tableau: an external variable or one of the variables the solver
// makes for itself (slack and error variables of inequalities and preferences, and dummies that
// mark required equalities).

#include <cstdint>

namespace platform::solver {

struct Symbol {
    enum class Kind : std::uint8_t { Invalid, External, Slack, Error, Dummy };

    std::uint32_t id = 0;
    Kind kind = Kind::Invalid;

    bool isValid() const { return kind != Kind::Invalid; }
    bool isExternal() const { return kind == Kind::External; }
    bool isDummy() const { return kind == Kind::Dummy; }
    // Slack and error variables are restricted to be >= 0 and may leave the basis.
    bool isPivotable() const { return kind == Kind::Slack || kind == Kind::Error; }

    friend bool operator==(Symbol a, Symbol b) { return a.id == b.id; }
    friend bool operator!=(Symbol a, Symbol b) { return a.id != b.id; }
};

}  // namespace platform::solver
