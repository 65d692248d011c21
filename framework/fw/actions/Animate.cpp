/*
 * Checks and stores the pictures and timing of a flip-book animation, then plays it by swapping a
 * sprite's texture. Starting the action remembers the sprite and its current texture, each update
 * turns progress into a frame number, and stopping can put the remembered texture back. Updates do
 * nothing until a start has found a sprite.
 */
#include "fw/actions/Animate.h"

#include "fw/base/Log.h"
#include "fw/image/Texture.h"
#include "fw/image/TextureCache.h"
#include "fw/scene/Runtime.h"
#include "fw/scene/Sprite.h"
#include "fw/scheduler/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace fw {

// ---- Animation

Animation* Animation::create(const std::vector<RefPtr<Texture>>& frames, float delay, unsigned loops) {
    return makeAutoreleased<Animation>(frames, delay, loops);
}

Animation* Animation::createWithFiles(const std::vector<std::string>& files, float delay, unsigned loops) {
    return makeAutoreleased<Animation>(files, delay, loops);
}

namespace {

// Infinity and NaN need the separate finiteness test, since NaN would pass the comparison with
// zero.
bool checkTiming(float delay, unsigned loops) {
    if (!std::isfinite(delay) || delay <= 0.0f) {
        log("action", "Animation: the delay per frame must be positive (got %g)", static_cast<double>(delay));
        return false;
    }
    if (loops == 0) {
        log("action", "Animation: the number of loops must be at least 1");
        return false;
    }
    return true;
}

} // namespace

bool Animation::init(const std::vector<RefPtr<Texture>>& frames, float delay, unsigned loops) {
    if (!checkTiming(delay, loops)) return false;
    m_delay = delay;
    m_loops = loops;
    // The first bad frame ends the loop and fails the init. An empty list passes here, but
    // Animate::init refuses it.
    for (const RefPtr<Texture>& frame : frames)
        if (!addFrame(frame.get())) return false;
    return true;
}

bool Animation::init(const std::vector<std::string>& files, float delay, unsigned loops) {
    if (!checkTiming(delay, loops)) return false;
    m_delay = delay;
    m_loops = loops;
    for (const std::string& file : files)
        if (!addFrameWithFile(file)) return false;
    return true;
}

bool Animation::addFrame(Texture* texture) {
    if (!texture) {
        log("action", "Animation: null frame texture (frame %zu)", m_frames.size());
        return false;
    }
    m_frames.emplace_back(texture);
    return true;
}

bool Animation::addFrameWithFile(const std::string& file) {
    Texture* texture = Runtime::getInstance().getTextureCache().addImage(file);
    if (!texture) {
        log("action", "Animation: frame \"%s\" could not be loaded", file.c_str());
        return false;
    }
    m_frames.emplace_back(texture);
    return true;
}

float Animation::getDuration() const {
    return static_cast<float>(double(m_delay) * double(m_frames.size()) * double(m_loops));
}

// ---- Animate

Animate* Animate::create(Animation* animation) {
    return makeAutoreleased<Animate>(animation);
}

bool Animate::init(Animation* animation) {
    if (!animation) {
        log("action", "Animate: null animation");
        return false;
    }
    if (animation->getFrames().empty()) {
        log("action", "Animate: the animation has no frames");
        return false;
    }
    m_animation = animation;
    m_frames = animation->getFrames();
    m_delay = animation->getDelayPerFrame();
    m_totalFrames = m_frames.size() * animation->getLoops();
    // Kept in double beside the float duration, so update() finds frame boundaries without that
    // rounding. Three frames of 0.1 s in 2 loops give 6 total frames and 0.6 s.
    m_length = m_delay * double(m_totalFrames);
    m_restoreOriginalFrame = animation->isRestoreOriginalFrame();
    return initWithDuration(static_cast<float>(m_length));
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_sprite = dynamic_cast<Sprite*>(target);
    // No frame has the number -1, so the first update after any start sets a texture, even for
    // frame 0.
    m_shownFrame = -1;
    m_originalTexture = m_sprite ? m_sprite->getTexture() : nullptr;
    // The flag is not reset on a restart, so a repeated action logs this once.
    if (target && !m_sprite && !m_warned) {
        m_warned = true;
        log("action", "Animate: target \"%s\" is not a Sprite; nothing is animated",
            target->getName().c_str());
    }
}

void Animate::stop() {
    // Must run before the two fields below are cleared. A second stop() finds no sprite and
    // restores nothing.
    if (m_sprite && m_restoreOriginalFrame) m_sprite->setTexture(m_originalTexture.get());
    m_sprite = nullptr;
    m_originalTexture = nullptr;
    ActionInterval::stop();
}

void Animate::update(float t) {
    if (!m_sprite) return;
    long long last = static_cast<long long>(m_totalFrames) - 1;
    long long frame = last;
    if (t < 1.0f) {
        // A frame boundary reached within the epsilon counts as reached, as interval ends do.
        double position = (double(t) * m_length + kTimeEpsilon) / m_delay;
        // With 3 frames of 0.1 s in 2 loops, t = 0.75 gives position 4.5 and frame 4, which shows
        // picture 4 % 3 = 1. The clamp holds a negative eased t at frame 0, and keeps the epsilon
        // from pushing a t just below 1 past the last frame.
        frame = std::clamp(static_cast<long long>(std::floor(position)), 0LL, last);
    }
    if (frame == m_shownFrame) return;
    m_shownFrame = frame;
    m_sprite->setTexture(m_frames[static_cast<std::size_t>(frame) % m_frames.size()].get());
}

} // namespace fw
