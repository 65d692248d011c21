#pragma once

#include "fw/audio/AudioBackend.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace fw {

// The library's own player, on OpenAL: effects on a pool of voices that overlap (pitch, pan and gain
// applied), music on a voice of its own, looping or not. Each file is decoded once, on its first play, and
// kept for the backend's life; a file that cannot be decoded is logged once and is silent from then on.
// Ended effects are reported to the audio engine at the backend's next call (or render).
class OpenAlAudioBackend : public AudioBackend {
public:
    // Effects that can sound at once; a play beyond them takes the voice of the oldest one-shot effect.
    static constexpr std::size_t kVoices = 32;

    // On the system's default output; null, with `problem` set, when no output can be opened.
    [[nodiscard]] static std::unique_ptr<OpenAlAudioBackend> openDevice(std::string& problem);
    // Mixes only when render() asks, in stereo at `sampleRate`: the same calls and renders give the same
    // samples. Null (logged) when OpenAL has no loopback.
    [[nodiscard]] static std::unique_ptr<OpenAlAudioBackend> openLoopback(int sampleRate);
    ~OpenAlAudioBackend() override;
    OpenAlAudioBackend(const OpenAlAudioBackend&) = delete;
    OpenAlAudioBackend& operator=(const OpenAlAudioBackend&) = delete;

    [[nodiscard]] bool isLoopback() const { return m_loopback; }
    [[nodiscard]] int getSampleRate() const { return m_sampleRate; }
    // Loopback only: mixes the next `frames` frames as interleaved left/right floats, nominally -1 to 1
    // (overlapping sounds may go beyond). A device backend leaves `out` untouched.
    void render(float* out, std::size_t frames);
    // The effect ids this backend has sounding (or paused) now.
    [[nodiscard]] std::vector<unsigned> getSoundingEffects();

    bool playEffect(const EffectRequest& request) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    bool playBackgroundMusic(const MusicRequest& request) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void stopBackgroundMusic() override;

private:
    struct Voice {
        unsigned source = 0;
        unsigned id = 0;
        AudioLoop loop = AudioLoop::Once;
        uint64_t started = 0;
    };
    struct Sound {
        // 0 for a file that could not be decoded.
        unsigned buffer = 0;
        int channels = 0;
    };

    // The OpenAL device and context, kept out of this header so that only this module sees OpenAL's.
    struct Output;

    explicit OpenAlAudioBackend(std::unique_ptr<Output> output);
    [[nodiscard]] bool start(std::string& problem);
    void makeCurrent() const;
    // Reports effects that have ended to the engine and frees their voices.
    void collectFinished();
    // The decoded file, or null (logged on its first try) when it cannot be played.
    const Sound* loadSound(const std::string& fullPath, const std::string& name);
    Voice* takeVoice(const std::string& name);

    std::unique_ptr<Output> m_output;
    bool m_loopback = false;
    int m_sampleRate = 0;
    std::vector<Voice> m_voices;
    unsigned m_musicSource = 0;
    uint64_t m_plays = 0;
    std::unordered_map<std::string, Sound> m_sounds;
};

} // namespace fw
