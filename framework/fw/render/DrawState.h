#pragma once

#include "fw/math/AffineTransform.h"
#include "fw/math/Color.h"

#include <cstdint>

namespace fw {

// What a node inherits from its parent when it is drawn: the node-to-world transform of the parent and the
// parent's displayed opacity and colour.
struct DrawState {
    AffineTransform transform;
    uint8_t opacity = 255;
    Color3B color = Color3B::white();
};

} // namespace fw
