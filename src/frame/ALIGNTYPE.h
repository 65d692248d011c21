#pragma once

#include <cstdint>

// Where a loaded layout's canvas origin is put on the window.
enum ALIGNTYPE : int32_t {
    ALIGN_NONE = 1,
    ALIGN_CENTER = 2,
    ALIGN_LEFT_BOTTOM = 3,
    ALIGN_LEFT_TOP = 4,
    ALIGN_LEFT_CENTER = 5,
    ALIGN_CENTER_TOP = 6,
    ALIGN_RIGHT_BOTTOM = 7,
    ALIGN_RIGHT_TOP = 8,
    ALIGN_RIGHT_CENTER = 9,
    ALIGN_CENTER_BOTTOM = 10,
};
