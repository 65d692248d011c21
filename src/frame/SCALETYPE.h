#pragma once

#include <cstdint>

// How a loaded layout's design canvas is scaled onto the window.
enum SCALETYPE : int32_t {
    SCALE_NONE = 1,
    SCALE_BIG = 2,
    SCALE_SMALL = 3,
    SCALE_FULL = 4,
    SCALE_FULL_X = 5,
    SCALE_FULL_Y = 6,
};
