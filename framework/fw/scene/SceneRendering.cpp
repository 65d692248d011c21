/*
 * Passes the renderer a callback that visits the tree, starting from a default draw state for a
 * frame and from the caller's for a node.
 */
#include "fw/scene/SceneRendering.h"

#include "fw/render/Renderer.h"
#include "fw/scene/Node.h"

namespace fw {

void renderFrame(Renderer& renderer, Node& root, Surface& target) {
    renderer.renderFrame(target, [&] { root.visit(renderer, DrawState{}); });
}

void renderNode(Renderer& renderer, Node& node, const DrawState& parentState, Surface& target) {
    renderer.renderOver(target, [&] { node.visit(renderer, parentState); });
}

} // namespace fw
