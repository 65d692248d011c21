#pragma once

#include "fw/render/DrawState.h"

namespace fw {

class Node;
class Renderer;
class Surface;

// Draws the tree under `root` as one frame into `target`, incrementally against the renderer's previous
// frame.
void renderFrame(Renderer& renderer, Node& root, Surface& target);
// Draws `node` and its subtree with the parent state given, over what `target` holds.
void renderNode(Renderer& renderer, Node& node, const DrawState& parentState, Surface& target);

} // namespace fw
