#pragma once

#include <cmath>

namespace fw {

// The main loop's rate: headless runs and tests step frames of exactly this length, a window aims at it.
constexpr int kFramesPerSecond = 60;
constexpr double kFrameSeconds = 1.0 / kFramesPerSecond;

// Whole frames in `seconds`, rounded to the nearest.
[[nodiscard]] inline int wholeFramesIn(double seconds) {
    return static_cast<int>(std::lround(seconds * kFramesPerSecond));
}

} // namespace fw
