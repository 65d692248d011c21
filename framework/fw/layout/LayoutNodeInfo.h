#pragma once

#include "fw/math/Color.h"
#include "fw/math/Size.h"
#include "fw/scene/Node.h"
#include "fw/text/TextAlign.h"

#include <optional>
#include <string>

namespace fw {

// What a layout file says about one node, as handed to the factory that makes nodes of its type. The reader
// itself applies the geometry, visibility, opacity, colour, z, name and tags to whatever the factory returns.
struct LayoutNodeInfo {
    // The layout file, for messages.
    std::string file;
    std::string type = "Node";
    std::string name;
    int tag = Node::kInvalidTag;
    int actionTag = Node::kInvalidTag;
    // Unset when the file gives no size.
    std::optional<Size> size;
    Color3B color;
    // Sprite
    std::string texture;
    // Text
    std::string text;
    float fontSize = 24.0f;
    TextAlign align = TextAlign::Left;
    // Particle
    std::string particle;
};

} // namespace fw
