#pragma once

#include "fw/actions/Action.h"
#include "fw/base/RefPtr.h"

#include <string>
#include <vector>

namespace fw {

class Sprite;
class Texture;

// Frames of a flip-book animation: pictures shown `delay` seconds each, the whole run `loops` times.
class Animation : public Ref {
public:
    static Animation* create(const std::vector<RefPtr<Texture>>& frames, float delay, unsigned loops = 1);
    // Loads each file through the director's texture cache; a file that cannot be loaded yields null.
    static Animation* createWithFiles(const std::vector<std::string>& files, float delay, unsigned loops = 1);
    Animation() = default;
    bool init(const std::vector<RefPtr<Texture>>& frames, float delay, unsigned loops);
    bool init(const std::vector<std::string>& files, float delay, unsigned loops);

    // False (and a log line) for a null texture or a file that cannot be loaded.
    bool addFrame(Texture* texture);
    bool addFrameWithFile(const std::string& file);

    [[nodiscard]] const std::vector<RefPtr<Texture>>& getFrames() const { return m_frames; }
    [[nodiscard]] float getDelayPerFrame() const { return m_delay; }
    [[nodiscard]] unsigned getLoops() const { return m_loops; }
    // frames × delay × loops.
    [[nodiscard]] float getDuration() const;
    // When set, the sprite gets back the texture it had before the animation when the animation stops.
    void setRestoreOriginalFrame(bool restore) { m_restoreOriginalFrame = restore; }
    [[nodiscard]] bool isRestoreOriginalFrame() const { return m_restoreOriginalFrame; }

private:
    std::vector<RefPtr<Texture>> m_frames;
    float m_delay = 0.0f;
    unsigned m_loops = 1;
    bool m_restoreOriginalFrame = false;
};

// Plays an animation on a Sprite: frame i (counted over all loops) shows during [i·delay, (i+1)·delay). The
// frames are taken as the animation has them when the action is created. A target that is not a Sprite is
// left alone (with one log line).
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    Animate() = default;
    bool init(Animation* animation);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    [[nodiscard]] Animation* getAnimation() const { return m_animation.get(); }

private:
    RefPtr<Animation> m_animation;
    std::vector<RefPtr<Texture>> m_frames;
    double m_delay = 0.0;
    double m_length = 0.0;
    std::size_t m_totalFrames = 0;
    bool m_restoreOriginalFrame = false;
    Sprite* m_sprite = nullptr;
    RefPtr<Texture> m_originalTexture;
    long long m_shownFrame = -1;
    bool m_warned = false;
};

} // namespace fw
