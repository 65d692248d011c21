#pragma once

#include <cstdint>

// How a stamped pixel of the working picture moves towards the target picture.
enum DRAWTYPE : int32_t {
    // The working pixel becomes the target pixel.
    DRAW_COPY = 0,
    // Soft brush: towards the target by a weight from 1 at the brush centre to 0 at its radius.
    DRAW_COVER = 1,
    // 40 % of the way towards the target per stamp.
    DRAW_CLEAR = 2,
};
