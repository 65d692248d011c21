#pragma once

#include <cstdint>

// The scrolling direction of an item list, which also decides the gesture that drags an icon out of it.
enum LIST_DIRECTION : int32_t {
    // Cells stacked from the top; a move of more than 60 points left or right drags the icon out.
    LIST_VERTICAL = 1,
    // Cells from the left; a move of more than 60 points upwards drags the icon out.
    LIST_HORIZONTAL = 2,
};
