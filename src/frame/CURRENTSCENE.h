/*
 * Gives the scenes fixed 32-bit numbers that run from 1 to 12 without a gap.
 */
#pragma once

#include <cstdint>

// Scene numbers; 0 means no scene yet.
enum CURRENTSCENE : int32_t {
    SCENE_LOGO = 1,
    SCENE_HOME = 2,
    SCENE_SELECT_GIRL = 3,
    SCENE_MAP = 4,
    SCENE_MASK = 5,
    SCENE_SPA = 6,
    SCENE_MAKE_UP = 7,
    SCENE_DRESS_UP = 8,
    SCENE_PRINCE_SELECT = 9,
    SCENE_PRINCE = 10,
    SCENE_TROPHY = 11,
    SCENE_SHOW = 12,
};
