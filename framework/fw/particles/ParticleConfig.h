#pragma once

#include "fw/math/Vec2.h"

#include <optional>
#include <string>

namespace fw {

// Straight-alpha colour, each component from 0 to 1.
struct ParticleColor {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    constexpr bool operator==(const ParticleColor& o) const {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }
    constexpr bool operator!=(const ParticleColor& o) const { return !(*this == o); }
};

enum class ParticlePositionType {
    // Emitted particles stay where they were emitted in the world when the system moves.
    Free,
    // Particles live in the system's own space and move with it.
    Relative,
};

// What a particle file describes (docs/particle-format.md). A value with a variance v takes, per particle, a
// uniform pick in value ± v.
struct ParticleConfig {
    static constexpr int kMaxParticlesLimit = 10000;
    static constexpr float kMaxEmissionRate = 100000.0f;
    static constexpr float kMaxLife = 3600.0f;
    static constexpr float kMaxSize = 4096.0f;
    // Bound on the magnitude of every other number, so that no particle can run off to infinity.
    static constexpr float kMaxMagnitude = 1.0e6f;
    // endSize value meaning "the particle keeps its start size".
    static constexpr float kSameAsStart = -1.0f;

    // Picture file found through the texture cache; empty draws nothing.
    std::string texture;
    float emissionRate = 100.0f;
    int maxParticles = 100;
    // Seconds of emission; negative means for ever.
    float duration = -1.0f;
    float life = 1.0f;
    float lifeVariance = 0.0f;
    float startSize = 16.0f;
    float startSizeVariance = 0.0f;
    float endSize = kSameAsStart;
    float endSizeVariance = 0.0f;
    ParticleColor startColor{1.0f, 1.0f, 1.0f, 1.0f};
    ParticleColor startColorVariance{0.0f, 0.0f, 0.0f, 0.0f};
    ParticleColor endColor{1.0f, 1.0f, 1.0f, 0.0f};
    ParticleColor endColorVariance{0.0f, 0.0f, 0.0f, 0.0f};
    float speed = 0.0f;
    float speedVariance = 0.0f;
    // Direction of emission in degrees: 0 is right, 90 is up (counter-clockwise on screen).
    float angle = 90.0f;
    float angleVariance = 0.0f;
    Vec2 gravity;
    Vec2 positionVariance;
    // Rotation of each particle in degrees, clockwise on screen, from its start to its end of life.
    float startSpin = 0.0f;
    float startSpinVariance = 0.0f;
    // Unset: each particle keeps its start spin.
    std::optional<float> endSpin;
    float endSpinVariance = 0.0f;
    ParticlePositionType positionType = ParticlePositionType::Free;
    // Away from the emission point (negative: towards it), in points per second squared.
    float radialAcceleration = 0.0f;
    float radialAccelerationVariance = 0.0f;
    // Around the emission point, counter-clockwise for positive values.
    float tangentialAcceleration = 0.0f;
    float tangentialAccelerationVariance = 0.0f;

    [[nodiscard]] bool isForever() const { return duration < 0.0f; }

    // Parses the text of a particle file; `name` names it in messages. Yields nothing, with the reason
    // (naming the file) in `error`, when the text is not a JSON object of a known version. A value of the
    // wrong type keeps its default and a value out of range is clamped, each with one log line.
    [[nodiscard]] static std::optional<ParticleConfig> parse(const std::string& text, const std::string& name,
                                                             std::string& error);
    // Reads the file through the search paths, then parses it.
    [[nodiscard]] static std::optional<ParticleConfig> load(const std::string& file, std::string& error);
};

} // namespace fw
