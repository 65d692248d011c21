#pragma once

#include "HostClock.h"
#include "JsonLinesLog.h"
#include "fw/audio/AudioBackend.h"

#include <memory>
#include <string>
#include <unordered_map>

// Writes every audio call as one JSON line ({"t", "frame", "op", "file", "loop", "id"}) as it happens and
// hands it on to the backend that plays it, if there is one (headless runs play nothing: every play
// succeeds).
class AudioLogBackend : public fw::AudioBackend {
public:
    AudioLogBackend(const HostClock& clock, std::unique_ptr<fw::AudioBackend> player);

    // Starts the log at `path` (truncated); false when it cannot be written.
    bool openLog(const std::string& path);

    bool playEffect(const fw::EffectRequest& request) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    bool playBackgroundMusic(const fw::MusicRequest& request) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void stopBackgroundMusic() override;

private:
    void writeLine(const char* op, const std::string* file, const fw::AudioLoop* loop, const unsigned* id);

    std::unique_ptr<fw::AudioBackend> m_player;
    JsonLinesLog m_log;
    // The file each effect id played, so that a stop names it.
    std::unordered_map<unsigned, std::string> m_effectFiles;
};
