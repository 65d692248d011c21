#pragma once

#include <cmath>
#include <limits>

namespace fw {

// The main loop's rate: headless runs and tests step frames of exactly this length, a window aims at it.
constexpr int kFramesPerSecond = 60;
constexpr double kFrameSeconds = 1.0 / kFramesPerSecond;

// Whole frames in `seconds`, rounded to the nearest. Held within the range of int (NaN is 0), so that a very
// long time stays very long instead of wrapping round to a negative count that runs nothing.
[[nodiscard]] inline int wholeFramesIn(double seconds) {
    const double frames = std::round(seconds * kFramesPerSecond);
    if (std::isnan(frames)) return 0;
    if (frames >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (frames <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(frames);
}

} // namespace fw
