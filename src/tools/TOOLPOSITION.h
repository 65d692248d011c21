#pragma once

#include "fw/math/Vec2.h"

#include <cstdint>
#include <string>

// A tool's home position in its group, taken when the bar enters the scene.
struct TOOLPOSITION {
    // The group's name followed directly by the tool's name.
    std::string key;
    int32_t tag = -1;
    fw::Vec2 position;
};
