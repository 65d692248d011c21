#pragma once

#include <cstdint>

// The categories of the make-up list; also the icon style of its icons.
enum MAKE_UP_LIST : int32_t {
    // No list: the list slides out.
    MAKE_UP_NONE = 1,
    MAKE_UP_YANJING = 2,
    MAKE_UP_MEIMAO1 = 3,
    MAKE_UP_MEIMAO2 = 4,
    MAKE_UP_MEIMAO3 = 5,
    MAKE_UP_MEIMAO4 = 6,
    MAKE_UP_YANYING = 7,
    MAKE_UP_YANXIAN = 8,
    MAKE_UP_JIEMAO1 = 9,
    MAKE_UP_JIEMAO2 = 10,
    MAKE_UP_JIEMAO3 = 11,
    MAKE_UP_JIEMAO4 = 12,
    MAKE_UP_TOUFA = 13,
};
