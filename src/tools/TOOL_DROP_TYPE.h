#pragma once

#include <cstdint>

// When a press on a tool becomes a drag; any other value never starts one.
enum TOOL_DROP_TYPE : int32_t {
    // The finger moves at all.
    TOOL_DROP_ON_MOVE = 1,
    // The finger has left the bar by 60 × the small scale: upwards for a bottom bar, leftwards for a side
    // bar.
    TOOL_DROP_OFF_BAR = 2,
};
