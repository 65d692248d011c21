#pragma once

#include <string>

namespace fw {

enum class AudioLoop { Once, Forever };

// One effect to start, as the engine hands it to a backend.
struct EffectRequest {
    // Chosen by the engine: strictly increasing from 1, never reused.
    unsigned id = 0;
    // The name the game passed, and the existing file it resolved to.
    std::string file;
    std::string fullPath;
    AudioLoop loop = AudioLoop::Once;
    // Playback rate factor (> 0), stereo position from -1 (left) to 1 (right), volume factor (>= 0).
    float pitch = 1.0f;
    float pan = 0.0f;
    float gain = 1.0f;
};

struct MusicRequest {
    std::string file;
    std::string fullPath;
    AudioLoop loop = AudioLoop::Forever;
};

// Plays what the audio engine asks for. The engine keeps the state (which ids play, whether music plays or is
// paused) and calls a backend on the main-loop thread only. Every call must be harmless when there is nothing
// to act on: a stop of an id that is not playing, a pause without music, a resume of stopped music.
class AudioBackend {
public:
    virtual ~AudioBackend();

    // Starts an effect; false when it cannot be played (the engine then answers 0), with a log line that says
    // why: the engine adds none.
    virtual bool playEffect(const EffectRequest& request) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;

    // Replaces whatever music plays; false (logged, as for effects) when it cannot be played.
    virtual bool playBackgroundMusic(const MusicRequest& request) = 0;
    virtual void pauseBackgroundMusic() = 0;
    // Continues paused music from where it was paused; stopped music stays stopped.
    virtual void resumeBackgroundMusic() = 0;
    virtual void stopBackgroundMusic() = 0;
};

} // namespace fw
