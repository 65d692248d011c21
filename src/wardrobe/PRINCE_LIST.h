#pragma once

#include <cstdint>

// The categories of the prince's list; also the icon style of its icons.
enum PRINCE_LIST : int32_t {
    PRINCE_TOUFA = 1,
    PRINCE_SHANGYI = 2,
    PRINCE_XIAYI = 3,
    PRINCE_XIEZI = 4,
    PRINCE_JINXIAYI = 5,
    PRINCE_CHANGXIEZI = 6,
    PRINCE_SHOUCHI = 7,
    PRINCE_TOUSHI = 8,
};
