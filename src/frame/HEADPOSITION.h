#pragma once

#include <cstdint>

// Where the tap-hint hand is put relative to its target.
enum HEADPOSITION : int32_t {
    HEAD_CENTER = 6,
};
