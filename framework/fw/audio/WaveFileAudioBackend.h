#pragma once

#include "fw/audio/AudioBackend.h"
#include "fw/audio/OpenAlAudioBackend.h"
#include "fw/audio/WaveFileWriter.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace fw {

// The library's own player (OpenAlAudioBackend) mixing into a 16-bit stereo WAV file in step with a clock
// rather than in real time: before each call, and when it ends, the file is brought up to the clock's time,
// so that a sound starts at the sample of the call that played it. For headless runs and tests.
class WaveFileAudioBackend : public AudioBackend {
public:
    using Clock = std::function<double()>;
    static constexpr int kSampleRate = 44100;

    // Starts the file at `path` (truncated) on `clock` (seconds; empty: the director's game time). Null
    // (logged) when the file cannot be written or nothing can mix.
    [[nodiscard]] static std::unique_ptr<WaveFileAudioBackend> open(const std::string& path, Clock clock = {},
                                                                    int sampleRate = kSampleRate);
    // Brings the file up to the clock's time and finishes it.
    ~WaveFileAudioBackend() override;
    WaveFileAudioBackend(const WaveFileAudioBackend&) = delete;
    WaveFileAudioBackend& operator=(const WaveFileAudioBackend&) = delete;

    // Mixes into the file up to the clock's time now. A clock that goes back adds nothing.
    void renderToNow();
    // renderToNow, then finishes the file; false (logged) when it could not be written whole. Later calls
    // still play but write nothing.
    bool finish();
    [[nodiscard]] uint64_t getFramesWritten() const { return m_file.getFramesWritten(); }
    [[nodiscard]] OpenAlAudioBackend& getMixer() const { return *m_mixer; }

    bool playEffect(const EffectRequest& request) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    bool playBackgroundMusic(const MusicRequest& request) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void stopBackgroundMusic() override;

private:
    WaveFileAudioBackend(std::unique_ptr<OpenAlAudioBackend> mixer, Clock clock);

    std::unique_ptr<OpenAlAudioBackend> m_mixer;
    Clock m_clock;
    WaveFileWriter m_file;
    uint64_t m_renderedFrames = 0;
    bool m_finished = false;
};

} // namespace fw
