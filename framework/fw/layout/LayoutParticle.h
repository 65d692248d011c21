#pragma once

#include "fw/scene/Node.h"

#include <string>

namespace fw {

// Stands in for the particle system of a layout node whose particle file is not named or cannot be loaded: it
// keeps the file name and draws nothing.
class LayoutParticle : public Node {
public:
    LayoutParticle();
    static LayoutParticle* create(const std::string& particleFile);
    bool init(const std::string& particleFile);

    [[nodiscard]] const std::string& getParticleFile() const { return m_particleFile; }

private:
    // Built only through the init above: the node's own init would leave it half made.
    using Node::init;

    std::string m_particleFile;
};

} // namespace fw
