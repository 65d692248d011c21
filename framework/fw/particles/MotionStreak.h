#pragma once

#include "fw/base/RefPtr.h"
#include "fw/scene/Node.h"

#include <cstddef>
#include <string>
#include <vector>

namespace fw {

class Texture;

// A fading trail behind a moving node: each frame it records its own position (in its parent's space, as the
// caller sets it) once it has moved at least the minimum segment from the last point kept, and forgets points
// older than the fade time. The trail is drawn as the texture stretched along each segment, stroke width
// across, in the node's colour, fading from full opacity at the head to nothing at the fade time.
class MotionStreak : public Node {
public:
    MotionStreak();
    ~MotionStreak() override;

    // Null, with a log line, when fadeTime is not above 0 or minSegment or strokeWidth is negative (or any is
    // not finite). A texture that cannot be loaded is logged and leaves the trail invisible.
    static MotionStreak* create(float fadeTime, float minSegment, float strokeWidth, const Color3B& color,
                                const std::string& textureFile);
    bool init(float fadeTime, float minSegment, float strokeWidth, const Color3B& color,
              const std::string& textureFile);

    [[nodiscard]] float getFadeTime() const { return m_fadeTime; }
    [[nodiscard]] float getMinSegment() const { return m_minSegment; }
    [[nodiscard]] float getStrokeWidth() const { return m_strokeWidth; }
    [[nodiscard]] Texture* getTexture() const { return m_texture.get(); }
    void setTexture(Texture* texture);

    // Forgets the whole trail.
    void reset();
    [[nodiscard]] std::size_t getPointCount() const { return m_points.size(); }
    // Point `index`, the oldest first, in the parent's space; (0, 0) for an index out of range.
    [[nodiscard]] Vec2 getPoint(std::size_t index) const;

    void onEnter() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const DrawState& parentState) override;
    void draw(Renderer& renderer, const DrawState& state) override;

private:
    // Built only through the init above: the node's own init would leave it half made.
    using Node::init;

    struct TrailPoint {
        Vec2 position;
        float age = 0.0f;
    };

    float m_fadeTime = 1.0f;
    float m_minSegment = 0.0f;
    float m_strokeWidth = 0.0f;
    RefPtr<Texture> m_texture;
    std::vector<TrailPoint> m_points;
    // The points are in the parent's space, so they are drawn with the parent's transform, not this node's.
    AffineTransform m_parentToWorld;
};

} // namespace fw
