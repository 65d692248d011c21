#pragma once

#include <cstdint>
#include <string>

// A looping effect started through ZelkSoundManager and not yet stopped. The name is kept as a copy so that a
// caller passing a temporary string cannot leave the entry dangling.
struct LOOPEFFECT {
    std::string name;
    uint32_t soundId = 0;
};
