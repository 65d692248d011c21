#pragma once

#include "fw/scene/Node.h"

namespace fw {

// The root of what the director runs and draws; sized to the window.
class Scene : public Node {
public:
    Scene();
    static Scene* create();
    bool init() override;
};

} // namespace fw
