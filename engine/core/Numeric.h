#pragma once

#include <cmath>

namespace engine {

// Nearest whole number, ties to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2), whatever the FPU mode.
inline double roundHalfEven(double v) {
    double r = std::round(v);
    if (std::fabs(r - v) == 0.5) r = 2.0 * std::round(v / 2.0);
    return r;
}

}  // namespace engine
