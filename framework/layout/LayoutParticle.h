#pragma once

#include "scene/Node.h"

#include <string>

namespace fw {

// Stands for a particle system of a layout until a real particle type is registered: it keeps the particle
// file name and draws nothing.
class LayoutParticle : public Node {
public:
    LayoutParticle();
    static LayoutParticle* create(const std::string& particleFile);
    bool init(const std::string& particleFile);

    [[nodiscard]] const std::string& getParticleFile() const { return m_particleFile; }

private:
    std::string m_particleFile;
};

} // namespace fw
