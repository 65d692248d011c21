/*
 * Builds a node with its anchor at the centre that records the particle file name once the base
 * init has succeeded.
 */
#include "fw/layout/LayoutParticle.h"

namespace fw {

LayoutParticle::LayoutParticle() {
    m_anchorPoint = Vec2(0.5f, 0.5f);
}

LayoutParticle* LayoutParticle::create(const std::string& particleFile) {
    return makeAutoreleased<LayoutParticle>(particleFile);
}

bool LayoutParticle::init(const std::string& particleFile) {
    if (!Node::init()) return false;
    m_particleFile = particleFile;
    return true;
}

} // namespace fw
