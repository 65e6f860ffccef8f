#pragma once
// Strengths of constraints. A strength is a number in [0, 1000]: 1000 is required, anything
// below is a preference, and preferences are strictly ranked: the solver satisfies a stronger one
// as well as it can before it looks at any weaker one, however large the weaker errors are. A
// layout priority (1 to 1000) is used as the strength of the same number.

#include <algorithm>

namespace platform::solver::strength {

inline constexpr double required = 1000.0;
inline constexpr double strong = 750.0;
inline constexpr double medium = 500.0;
inline constexpr double weak = 250.0;

inline constexpr double clip(double value)
{
    return std::clamp(value, 0.0, required);
}
inline constexpr bool isRequired(double value)
{
    return value >= required;
}

}  // namespace platform::solver::strength
