#pragma once
// Layout priorities (1 to 1000) and the values the layout system itself uses. A priority is used
// as the solver strength of the same number; 1000 is required.

namespace platform::layout_priority {

inline constexpr double required = 1000.0;
inline constexpr double defaultHigh = 750.0;              // compression resistance of a child by default
inline constexpr double dragThatCanResizeWindow = 510.0;  // a window's minimum and maximum size
inline constexpr double defaultLow = 250.0;               // content hugging of a child by default
inline constexpr double fittingSizeCompression = 50.0;    // a container's preferred (fitting) size

// A container's size while its children are placed: above every priority that callers give.
inline constexpr double containerSize = 999.5;
// Explicit minimum and maximum sizes of a child, and the bounds that a child's own layout sets:
// above the container's size, yet not required, so that they never make a caller's required
// constraint unsatisfiable.
inline constexpr double childBounds = 999.75;

}  // namespace platform::layout_priority
