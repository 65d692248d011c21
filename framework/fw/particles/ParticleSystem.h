#pragma once

#include "fw/base/RefPtr.h"
#include "fw/particles/ParticleConfig.h"
#include "fw/scene/Node.h"

#include <cstddef>
#include <string>
#include <vector>

namespace fw {

class Texture;

// Emits textured particles from its anchor point as a particle file describes, while it is running: at the
// emission rate, up to the maximum count, for the duration (or for ever). Randomness comes from C rand()
// only, drawn in a fixed order per particle, so a run after the same srand() is the same.
class ParticleSystem : public Node {
public:
    ParticleSystem();
    ~ParticleSystem() override;

    // From a particle file found through the search paths; null, with one log line, when the file is missing
    // or malformed. A texture that cannot be loaded is logged and leaves the particles invisible.
    static ParticleSystem* create(const std::string& file);
    // `file` is only kept as the system's name.
    static ParticleSystem* createWithConfig(const ParticleConfig& config, const std::string& file = "");
    bool init(const ParticleConfig& config, const std::string& file);

    [[nodiscard]] const ParticleConfig& getConfig() const { return m_config; }
    [[nodiscard]] const std::string& getFile() const { return m_file; }
    [[nodiscard]] Texture* getTexture() const { return m_texture.get(); }
    void setTexture(Texture* texture);
    // Applies to particles emitted from now on; existing ones keep the space they were emitted in.
    void setPositionType(ParticlePositionType type);
    [[nodiscard]] ParticlePositionType getPositionType() const { return m_config.positionType; }

    // Emitting: from creation or resetSystem() until the duration ends or stopSystem().
    [[nodiscard]] bool isActive() const { return m_active; }
    // Not emitting, and every particle has lived out its life.
    [[nodiscard]] bool isFinished() const { return !m_active && m_particles.empty(); }
    [[nodiscard]] std::size_t getParticleCount() const { return m_particles.size(); }
    // Where particle `index` (below getParticleCount()) is now, in world points.
    [[nodiscard]] Vec2 getParticleWorldPosition(std::size_t index) const;

    // Stops emitting; the particles live out their life.
    void stopSystem();
    // Drops every particle and emits afresh from time 0.
    void resetSystem();
    // A finished system removes itself from its parent when set; by default it stays until its parent drops
    // it.
    void setAutoRemoveOnFinish(bool autoRemove) { m_autoRemoveOnFinish = autoRemove; }
    [[nodiscard]] bool isAutoRemoveOnFinish() const { return m_autoRemoveOnFinish; }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const DrawState& state) override;

private:
    // Built only through the init above: the node's own init would leave it half made.
    using Node::init;

    struct Particle {
        // Where it was emitted: world points when free, else the system's space.
        Vec2 origin;
        // Travel since emission (starting at the position variance), in the system's units.
        Vec2 offset;
        Vec2 velocity;
        float radialAcceleration = 0.0f;
        float tangentialAcceleration = 0.0f;
        float size = 0.0f;
        float sizeDelta = 0.0f;
        float spin = 0.0f;
        float spinDelta = 0.0f;
        ParticleColor color;
        ParticleColor colorDelta;
        float timeToLive = 0.0f;
        bool free = false;
    };

    void emitParticle(const Vec2& origin);
    // Where the particle is now, in world points.
    [[nodiscard]] Vec2 placeOf(const Particle& particle, const AffineTransform& nodeToWorld) const;

    ParticleConfig m_config;
    std::string m_file;
    RefPtr<Texture> m_texture;
    std::vector<Particle> m_particles;
    bool m_active = true;
    bool m_autoRemoveOnFinish = false;
    // Seconds emitted so far, and particles owed by the emission rate but not yet emitted.
    double m_elapsed = 0.0;
    double m_emitCredit = 0.0;
};

} // namespace fw
