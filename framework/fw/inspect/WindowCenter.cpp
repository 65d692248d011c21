/*
 * Halves the content size in the node's own space, then transforms that point to the window.
 */
#include "fw/inspect/WindowCenter.h"

#include "fw/scene/Node.h"

namespace fw::inspect {

Vec2 getWindowCenter(const Node& node) {
    const Size size = node.getContentSize();
    return node.getNodeToWorldTransform().apply(Vec2(size.width * 0.5f, size.height * 0.5f));
}

} // namespace fw::inspect
