#pragma once

#include "fw/audio/AudioBackend.h"

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace fw {

enum class AudioCall {
    PlayEffect,
    StopEffect,
    StopAllEffects,
    PlayBackgroundMusic,
    PauseBackgroundMusic,
    ResumeBackgroundMusic,
    StopBackgroundMusic
};

// The call's name as the engine spells it, e.g. "playEffect".
[[nodiscard]] const char* getAudioCallName(AudioCall call);

// One call the engine made to the backend. Fields a call does not carry keep their defaults.
struct AudioCallRecord {
    double time = 0.0;
    AudioCall call = AudioCall::PlayEffect;
    // For a stop of a recorded id: the file that id played; otherwise "" for calls without a file.
    std::string file;
    std::string fullPath;
    unsigned id = 0;
    AudioLoop loop = AudioLoop::Once;
    float pitch = 1.0f;
    float pan = 0.0f;
    float gain = 1.0f;
};

// A backend that plays nothing and keeps an ordered log of the calls, stamped by a clock, for tests and
// testers. Every play succeeds. The log is bounded: once it holds its capacity, the oldest quarter is
// dropped (counted, and noted once in the log lines), so that a long run without sound keeps its memory.
class RecordingAudioBackend : public AudioBackend {
public:
    using Clock = std::function<double()>;
    static constexpr std::size_t kDefaultCapacity = 10000;

    RecordingAudioBackend() = default;

    // At least 1; a smaller log than it holds now drops its oldest calls at the next call.
    void setCapacity(std::size_t capacity) { m_capacity = capacity > 0 ? capacity : 1; }
    [[nodiscard]] std::size_t getCapacity() const { return m_capacity; }
    // Calls dropped from the front of the log since it was started or cleared.
    [[nodiscard]] std::size_t getDroppedCalls() const { return m_dropped; }

    // Stamps later calls with `clock` (seconds); an empty clock restores the default, getGameTime.
    void setClock(Clock clock) { m_clock = std::move(clock); }
    // The director's frames so far times its frame interval; 0 while there is no director.
    [[nodiscard]] static double getGameTime();

    [[nodiscard]] const std::vector<AudioCallRecord>& getCalls() const { return m_calls; }
    // Empties the log and its count of dropped calls; the files of ids started earlier are still named by
    // later stops.
    void clear();

    // One JSON object per call and line, in call order, after a "dropped" line when calls were dropped; the
    // keys are listed in docs/audio-log.md.
    void writeJsonLines(std::ostream& out) const;
    [[nodiscard]] std::string toJsonLines() const;
    // False (logged) when the file cannot be written.
    bool writeJsonLinesToFile(const std::string& path) const;

    bool playEffect(const EffectRequest& request) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    bool playBackgroundMusic(const MusicRequest& request) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void stopBackgroundMusic() override;

private:
    struct PlayedFile {
        std::string file;
        std::string fullPath;
    };

    AudioCallRecord& record(AudioCall call);

    Clock m_clock;
    std::size_t m_capacity = kDefaultCapacity;
    std::vector<AudioCallRecord> m_calls;
    std::size_t m_dropped = 0;
    bool m_dropNoted = false;
    // By id, so that the oldest go first when it outgrows the capacity.
    std::map<unsigned, PlayedFile> m_effectFiles;
};

} // namespace fw
