#pragma once

#include <cstdint>

// One queued brush stamp, in the target sprite's node space (one unit per picture pixel, origin at the
// bottom left); the bounds are inclusive.
struct DrawRect {
    int32_t minX = 0;
    int32_t maxX = 0;
    int32_t minY = 0;
    int32_t maxY = 0;
    int32_t centerX = 0;
    int32_t centerY = 0;
    // Pixels outside the brush circle are skipped; otherwise the whole rectangle is stamped.
    bool circular = false;
};
