#pragma once

#include <cstdint>

// The categories of the dress-up list; also the icon style of its icons.
enum DRESS_UP_LIST : int32_t {
    DRESS_UP_TOUFA = 1,
    DRESS_UP_TOUSHI = 2,
    DRESS_UP_XIANGLIAN = 3,
    DRESS_UP_ERHUAN = 4,
    DRESS_UP_LIANYIQUN = 5,
    DRESS_UP_XIEZI = 6,
    DRESS_UP_WAZI = 7,
    DRESS_UP_SHOUCHI = 8,
};
