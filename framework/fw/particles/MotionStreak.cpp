/*
 * Turns a list of aged positions into a ribbon of stretched pictures. Entering the scene schedules
 * update(), which ages the points, erases the expired ones from the front and appends the node's
 * position at the back, so ages never increase from front to back. visit() saves the parent's
 * transform, and draw() later maps the gap between two neighbouring points through it. An empty
 * list or a missing texture is a normal state that draws nothing.
 */
#include "fw/particles/MotionStreak.h"

#include "fw/base/Log.h"
#include "fw/image/Texture.h"
#include "fw/image/TextureCache.h"
#include "fw/render/Renderer.h"
#include "fw/scene/Runtime.h"
#include "fw/scheduler/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace fw {

MotionStreak::MotionStreak() = default;

MotionStreak::~MotionStreak() = default;

MotionStreak* MotionStreak::create(float fadeTime, float minSegment, float strokeWidth, const Color3B& color,
                                   const std::string& textureFile) {
    return makeAutoreleased<MotionStreak>(fadeTime, minSegment, strokeWidth, color, textureFile);
}

bool MotionStreak::init(float fadeTime, float minSegment, float strokeWidth, const Color3B& color,
                        const std::string& textureFile) {
    if (!Node::init()) return false;
    if (!(std::isfinite(fadeTime) && fadeTime > 0.0f) || !(std::isfinite(minSegment) && minSegment >= 0.0f) ||
        !(std::isfinite(strokeWidth) && strokeWidth >= 0.0f)) {
        log("streak",
            "refused: fade time %g must be above 0, minimum segment %g and stroke width %g at least 0",
            double(fadeTime), double(minSegment), double(strokeWidth));
        return false;
    }
    m_fadeTime = fadeTime;
    m_minSegment = minSegment;
    m_strokeWidth = strokeWidth;
    setColor(color);
    m_texture = Runtime::getInstance().getTextureCache().addImage(textureFile);
    // About one point per frame lives for the fade time.
    m_points.reserve(static_cast<std::size_t>(std::min(fadeTime * 60.0f, 1024.0f)) + 2);
    return true;
}

void MotionStreak::setTexture(Texture* texture) {
    m_texture = texture;
}

// The next update with a positive dt finds the list empty and starts again at the position of that
// moment, so a node that is reset and then moved far away leaves no streak across the jump.
void MotionStreak::reset() {
    m_points.clear();
}

Vec2 MotionStreak::getPoint(std::size_t index) const {
    return index < m_points.size() ? m_points[index].position : Vec2::zero();
}

void MotionStreak::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void MotionStreak::update(float dt) {
    if (!(dt > 0.0f)) return;
    for (TrailPoint& point : m_points)
        point.age += dt;
    // The oldest points are first.
    auto expired = std::find_if(m_points.begin(), m_points.end(), [this](const TrailPoint& point) {
        // The slack expires a point whose summed float steps fall just short of the fade time.
        return point.age + float(kTimeEpsilon) < m_fadeTime;
    });
    // Erasing comes before the distance test, so a node that stands still gets a fresh point once
    // its last one has expired. With a minimum segment of 0 a point is added on every update, even
    // at the same place.
    m_points.erase(m_points.begin(), expired);
    if (m_points.empty() || m_points.back().position.distance(m_position) >= m_minSegment)
        m_points.push_back(TrailPoint{m_position, 0.0f});
}

void MotionStreak::visit(Renderer& renderer, const DrawState& parentState) {
    m_parentToWorld = parentState.transform;
    Node::visit(renderer, parentState);
}

void MotionStreak::draw(Renderer& renderer, const DrawState& state) {
    if (!m_texture || m_points.size() < 2 || state.opacity == 0 || m_strokeWidth <= 0.0f) return;
    float width = float(m_texture->getPixelsWide());
    float height = float(m_texture->getPixelsHigh());
    if (width <= 0.0f || height <= 0.0f) return;
    for (std::size_t i = 1; i < m_points.size(); ++i) {
        const TrailPoint& from = m_points[i - 1];
        const TrailPoint& to = m_points[i];
        Vec2 along = to.position - from.position;
        float length = along.length();
        // Points at the same place give no direction, and the division by length below needs one
        // above 0.
        if (!(length > 0.0f)) continue;
        // One opacity serves the whole segment, from the mean age of its ends: ages 0.5 and 0.3
        // with a fade time of 1 give a fade of 0.6, and 255 becomes 153.
        float age = (from.age + to.age) / 2.0f;
        float fade = 1.0f - std::clamp(age / m_fadeTime, 0.0f, 1.0f);
        auto opacity = static_cast<uint8_t>(std::lround(fade * float(state.opacity)));
        if (opacity == 0) continue;
        Vec2 u = along / length;
        // The direction turned a quarter counter-clockwise. From (10, 20) to (40, 20) with stroke
        // width 8, n is (0, 1): the picture's top left corner lands on (10, 24) and its bottom
        // right corner on (40, 16).
        Vec2 n(-u.y, u.x);
        // Picture x runs from `from` to `to`; picture y (down) runs across, from the left side to the right.
        AffineTransform imageToParent{u.x * length / width,
                                      u.y * length / width,
                                      -n.x * m_strokeWidth / height,
                                      -n.y * m_strokeWidth / height,
                                      from.position.x + n.x * m_strokeWidth / 2.0f,
                                      from.position.y + n.y * m_strokeWidth / 2.0f};
        renderer.drawTexture(this, *m_texture, m_parentToWorld.concat(imageToParent), opacity, state.color);
    }
}

} // namespace fw
