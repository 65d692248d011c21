/*
 * Simulates particles in update() and draws them in draw(). An update first ages and moves the
 * living particles, then emits new ones from the credit built up by the emission rate, and last
 * checks whether the system has finished. m_active, m_elapsed and m_emitCredit carry the emission
 * from frame to frame, while each particle holds its own rates of change, fixed when it is
 * emitted. A finished system unschedules itself, and resetSystem() starts it again. Particles
 * emitted as free keep a world origin, the others one in the node's space, and both placeOf() and
 * draw() must treat the two differently.
 */
#include "fw/particles/ParticleSystem.h"

#include "fw/base/Log.h"
#include "fw/image/Texture.h"
#include "fw/image/TextureCache.h"
#include "fw/render/Renderer.h"
#include "fw/scene/Runtime.h"
#include "fw/scheduler/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace fw {

namespace {

// A uniform pick in [-1, 1] from C rand(), the one source of randomness.
float randomSigned() {
    return static_cast<float>(std::rand()) / static_cast<float>(RAND_MAX) * 2.0f - 1.0f;
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

uint8_t toByte(float unit) {
    // The clamp matters because colours are stepped by adding deltas, which can end slightly
    // outside 0 to 1, and a byte would wrap.
    return static_cast<uint8_t>(std::lround(clamp01(unit) * 255.0f));
}

// Draw positions farther than this are off any screen; skipping them keeps huge numbers from the renderer.
constexpr float kFarAway = 1.0e7f;

} // namespace

ParticleSystem::ParticleSystem() {
    // The anchor point is also the emission point: update() takes the origin of new particles from
    // it.
    m_anchorPoint = Vec2(0.5f, 0.5f);
}

ParticleSystem::~ParticleSystem() = default;

ParticleSystem* ParticleSystem::create(const std::string& file) {
    std::string error;
    std::optional<ParticleConfig> config = ParticleConfig::load(file, error);
    if (!config) {
        log("particles", "%s", error.c_str());
        return nullptr;
    }
    return createWithConfig(*config, file);
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config, const std::string& file) {
    return makeAutoreleased<ParticleSystem>(config, file);
}

bool ParticleSystem::init(const ParticleConfig& config, const std::string& file) {
    if (!Node::init()) return false;
    m_config = config;
    m_file = file;
    // A config built in code gets the bounds a parsed file has.
    m_config.maxParticles = std::clamp(m_config.maxParticles, 0, ParticleConfig::kMaxParticlesLimit);
    m_config.emissionRate = std::clamp(m_config.emissionRate, 0.0f, ParticleConfig::kMaxEmissionRate);
    m_config.life = std::clamp(m_config.life, 0.0f, ParticleConfig::kMaxLife);
    // Emission never goes past maxParticles, so the vector does not reallocate later. The count
    // must already be clamped here, as a negative one would convert to a huge size.
    m_particles.reserve(static_cast<std::size_t>(m_config.maxParticles));
    if (!m_config.texture.empty())
        m_texture = Runtime::getInstance().getTextureCache().addImage(m_config.texture);
    return true;
}

void ParticleSystem::setTexture(Texture* texture) {
    m_texture = texture;
}

void ParticleSystem::setPositionType(ParticlePositionType type) {
    m_config.positionType = type;
}

Vec2 ParticleSystem::getParticleWorldPosition(std::size_t index) const {
    if (index >= m_particles.size()) return Vec2::zero();
    return placeOf(m_particles[index], getNodeToWorldTransform());
}

// A free particle's origin ignores the node's later moves, but its offset still follows the node's
// current rotation and scale. With a scale of 2 and a translation of (100, 0), origin (50, 0) and
// offset (3, 4) give (56, 8) when free and (206, 8) otherwise.
Vec2 ParticleSystem::placeOf(const Particle& p, const AffineTransform& nodeToWorld) const {
    if (!p.free) return nodeToWorld.apply(p.origin + p.offset);
    const AffineTransform& m = nodeToWorld;
    return p.origin + Vec2(m.a * p.offset.x + m.c * p.offset.y, m.b * p.offset.x + m.d * p.offset.y);
}

void ParticleSystem::stopSystem() {
    m_active = false;
}

void ParticleSystem::resetSystem() {
    m_particles.clear();
    m_elapsed = 0.0;
    m_emitCredit = 0.0;
    m_active = true;
    // A finished system has unscheduled its update and needs it back; outside a running scene
    // onEnter() does this instead.
    if (isRunning()) scheduleUpdate();
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    if (!isFinished()) scheduleUpdate();
}

void ParticleSystem::update(float dt) {
    if (!(dt > 0.0f)) return;
    for (std::size_t i = 0; i < m_particles.size();) {
        Particle& p = m_particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= kTimeEpsilon) {
            // The last particle fills the gap, and i stays put because that one has not been
            // updated yet in this pass. Order is not kept, so an index does not identify a
            // particle from one update to the next.
            p = m_particles.back();
            m_particles.pop_back();
            continue;
        }
        Vec2 radial;
        float distance = p.offset.length();
        if (distance > 0.0f) radial = p.offset / distance;
        // The outward direction turned a quarter counter-clockwise: (1, 0) gives (0, 1).
        Vec2 tangential(-radial.y, radial.x);
        // Velocity changes first and the new value moves the particle. From rest, a gravity of
        // -100 and a dt of 0.1 give a velocity of -10 and a step of -1.
        p.velocity +=
            (m_config.gravity + radial * p.radialAcceleration + tangential * p.tangentialAcceleration) * dt;
        p.offset += p.velocity * dt;
        p.size = std::max(0.0f, p.size + p.sizeDelta * dt);
        p.spin += p.spinDelta * dt;
        p.color.r += p.colorDelta.r * dt;
        p.color.g += p.colorDelta.g * dt;
        p.color.b += p.colorDelta.b * dt;
        p.color.a += p.colorDelta.a * dt;
        ++i;
    }

    if (m_active) {
        double emitTime = dt;
        // Only the part of the frame inside the duration emits: with duration 1, 0.95 elapsed and
        // a dt of 0.1, that is 0.05 seconds.
        if (!m_config.isForever())
            emitTime = std::clamp(double(m_config.duration) - m_elapsed, 0.0, emitTime);
        m_elapsed += dt;
        // Fractions of a particle carry over. Leaving the slack aside, a rate of 100 and a dt of
        // 0.016 give 1.6, so one particle is due and 0.6 stays; the next frame has 2.2 and two are
        // due.
        m_emitCredit += emitTime * m_config.emissionRate;
        // The slack lets a whole-frame emission time emit on exactly that frame despite float steps.
        double due = std::floor(m_emitCredit + m_config.emissionRate * kTimeEpsilon);
        // When the slack makes a particle due early, the credit goes slightly below 0, so the
        // long-run rate is unchanged.
        if (due > 0.0) {
            // Particles that find the system full are dropped rather than owed.
            m_emitCredit -= due;
            std::size_t limit = static_cast<std::size_t>(m_config.maxParticles);
            std::size_t room = limit > m_particles.size() ? limit - m_particles.size() : 0;
            // The comparison is made in double, so a due count too large for size_t is never
            // converted.
            std::size_t count = due < double(room) ? static_cast<std::size_t>(due) : room;
            if (count > 0) {
                Vec2 origin = getAnchorPointInPoints();
                // Computed once, so all free particles of this update share one world origin.
                if (m_config.positionType == ParticlePositionType::Free)
                    origin = getNodeToWorldTransform().apply(origin);
                for (std::size_t k = 0; k < count; ++k)
                    emitParticle(origin);
            }
        }
        if (!m_config.isForever() && m_elapsed + kTimeEpsilon >= m_config.duration) m_active = false;
    }

    if (isFinished()) {
        unscheduleUpdate();
        if (m_autoRemoveOnFinish && getParent()) {
            // Kept alive to the end of the frame: the scheduler is still running this callback.
            retain();
            removeFromParent();
            autorelease();
        }
    }
}

// The caller keeps to the maximum count and passes the origin in the space that the current
// position type calls for.
void ParticleSystem::emitParticle(const Vec2& origin) {
    const ParticleConfig& c = m_config;
    Particle p;
    // One rand() per varied value, always in this order, whatever the variances are.
    float life = std::max(0.0f, c.life + c.lifeVariance * randomSigned());
    p.timeToLive = life;
    p.free = c.positionType == ParticlePositionType::Free;
    p.origin = origin;
    // Separate statements fix which pick comes first; the arguments of a single Vec2(...) call
    // could be evaluated in either order.
    float offsetX = c.positionVariance.x * randomSigned();
    float offsetY = c.positionVariance.y * randomSigned();
    p.offset = Vec2(offsetX, offsetY);
    float speed = c.speed + c.speedVariance * randomSigned();
    double angle = double(c.angle + c.angleVariance * randomSigned()) * M_PI / 180.0;
    // The picked speed may be negative, which sends the particle the opposite way: 5 with a
    // variance of 20 can give -15.
    p.velocity = Vec2(static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))) * speed;

    float startSize = std::max(0.0f, c.startSize + c.startSizeVariance * randomSigned());
    float endSize = std::max(0.0f, c.endSize + c.endSizeVariance * randomSigned());
    // Tested only after the pick, so that the sequence of random numbers does not depend on this
    // setting. The end spin below works the same way.
    if (c.endSize == ParticleConfig::kSameAsStart) endSize = startSize;
    float startSpin = c.startSpin + c.startSpinVariance * randomSigned();
    float endSpin = c.endSpin.value_or(0.0f) + c.endSpinVariance * randomSigned();
    if (!c.endSpin) endSpin = startSpin;

    auto pickColor = [](const ParticleColor& value, const ParticleColor& variance) {
        float r = clamp01(value.r + variance.r * randomSigned());
        float g = clamp01(value.g + variance.g * randomSigned());
        float b = clamp01(value.b + variance.b * randomSigned());
        float a = clamp01(value.a + variance.a * randomSigned());
        return ParticleColor{r, g, b, a};
    };
    ParticleColor startColor = pickColor(c.startColor, c.startColorVariance);
    ParticleColor endColor = pickColor(c.endColor, c.endColorVariance);
    p.radialAcceleration = c.radialAcceleration + c.radialAccelerationVariance * randomSigned();
    p.tangentialAcceleration = c.tangentialAcceleration + c.tangentialAccelerationVariance * randomSigned();

    p.size = startSize;
    p.spin = startSpin;
    p.color = startColor;
    if (life > 0.0f) {
        float perSecond = 1.0f / life;
        // Change per second, so that the end value is reached as life runs out: from size 16 to 4
        // over 2 seconds is -6.
        p.sizeDelta = (endSize - startSize) * perSecond;
        p.spinDelta = (endSpin - startSpin) * perSecond;
        p.colorDelta =
            ParticleColor{(endColor.r - startColor.r) * perSecond, (endColor.g - startColor.g) * perSecond,
                          (endColor.b - startColor.b) * perSecond, (endColor.a - startColor.a) * perSecond};
    } else {
        // A default ParticleColor is opaque white, so the delta must be zeroed here, while the
        // size and spin deltas already default to 0. Such a particle lasts until the next update.
        p.colorDelta = ParticleColor{0.0f, 0.0f, 0.0f, 0.0f};
    }
    m_particles.push_back(p);
}

void ParticleSystem::draw(Renderer& renderer, const DrawState& state) {
    if (!m_texture || m_particles.empty() || state.opacity == 0) return;
    float width = float(m_texture->getPixelsWide());
    float height = float(m_texture->getPixelsHigh());
    if (width <= 0.0f || height <= 0.0f) return;
    // The larger side of the picture spans the particle's size.
    float unit = 1.0f / std::max(width, height);
    // Picture pixels (y down) centred on the origin, y up.
    const AffineTransform centred{1.0f, 0.0f, 0.0f, -1.0f, -width / 2.0f, height / 2.0f};

    AffineTransform nodeToWorld = getNodeToWorldTransform();
    AffineTransform linear{nodeToWorld.a, nodeToWorld.b, nodeToWorld.c, nodeToWorld.d, 0.0f, 0.0f};
    // A node scaled to zero on an axis has no inverse; its free particles are then skipped, while
    // the others are still drawn.
    bool invertible = linear.a * linear.d - linear.b * linear.c != 0.0f;
    // Free particles are kept in world points; this takes them to where this frame draws the world (the same
    // place, unless the node is drawn into another target).
    AffineTransform worldToDraw =
        invertible ? state.transform.concat(nodeToWorld.inverted()) : AffineTransform();

    for (const Particle& p : m_particles) {
        auto opacity = static_cast<uint8_t>(std::lround(clamp01(p.color.a) * float(state.opacity)));
        if (opacity == 0 || p.size <= 0.0f) continue;
        // A 64 by 32 picture at size 16 is scaled by 0.25 and covers 16 by 8.
        float scale = p.size * unit;
        // Applied from right to left: centre the picture, scale it, then spin it about its middle.
        AffineTransform shape = AffineTransform::rotationDegrees(p.spin)
                                    .concat(AffineTransform::scaling(scale, scale))
                                    .concat(centred);
        AffineTransform toDraw;
        if (p.free) {
            if (!invertible) continue;
            // The place already includes the node's rotation and scale of the offset, so `linear`
            // below only turns and scales the picture itself.
            Vec2 place = placeOf(p, nodeToWorld);
            toDraw = worldToDraw.concat(AffineTransform::translation(place.x, place.y))
                         .concat(linear)
                         .concat(shape);
        } else {
            Vec2 place = p.origin + p.offset;
            toDraw = state.transform.concat(AffineTransform::translation(place.x, place.y)).concat(shape);
        }
        Vec2 centre = toDraw.apply(Vec2(width / 2.0f, height / 2.0f));
        // Written as a negated "less than" so that NaN is skipped too.
        if (!(std::fabs(centre.x) < kFarAway && std::fabs(centre.y) < kFarAway)) continue;
        Color3B tint =
            Color3B(toByte(p.color.r), toByte(p.color.g), toByte(p.color.b)).modulated(state.color);
        renderer.drawTexture(this, *m_texture, toDraw, opacity, tint);
    }
}

} // namespace fw
