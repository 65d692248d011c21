#pragma once

#include <cstdint>

// The offset indexes of a girl's last drift leg on each axis: 0, 1, 2 stand for -20, 0, +20 points from her
// home position.
struct GIRL_MOVETO {
    int32_t x = 1;
    int32_t y = 1;
};
