#pragma once

#include <cstdint>

// What becomes of the dragged source node when its copy is removed; any other value leaves it as it is.
enum DROP_NODE_VISIBLE : int32_t {
    DROP_NODE_SHOW = 2,
    DROP_NODE_HIDE = 3,
};
