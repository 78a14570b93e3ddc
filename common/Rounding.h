#pragma once

#include <cmath>

// Rounds to the nearest whole number, halves to even (the default rounding
// mode is to-nearest-even).
inline int roundHalfEven(double value)
{
    return static_cast<int>(std::nearbyint(value));
}
