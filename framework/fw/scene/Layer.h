#pragma once

#include "fw/scene/Node.h"

namespace fw {

// A full-window container: its content size is the window's, its anchor (0, 0).
class Layer : public Node {
public:
    Layer();
    static Layer* create();
    bool init() override;
};

} // namespace fw
