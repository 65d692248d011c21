#pragma once

#include "fw/math/Vec2.h"

namespace fw {
class Node;
}

namespace fw::inspect {

// The centre of the node's content rectangle in window coordinates (origin bottom left, y up): the point a
// touch arriving from the host must carry to land in the middle of the node, whatever its ancestors'
// transforms.
[[nodiscard]] Vec2 getWindowCenter(const Node& node);

} // namespace fw::inspect
