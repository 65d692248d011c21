#pragma once

#include "fw/audio/AudioBackend.h"

#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Plays the game's sounds through SDL2_mixer: effects on mixer channels (pan and gain applied; the mixer
// cannot change pitch), music as the mixer's one music stream. Finished effects are reported to the engine.
class SdlAudioBackend : public fw::AudioBackend {
public:
    // Null, with a log line, when no audio device can be opened.
    [[nodiscard]] static std::unique_ptr<SdlAudioBackend> open();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    bool playEffect(const fw::EffectRequest& request) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    bool playBackgroundMusic(const fw::MusicRequest& request) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void stopBackgroundMusic() override;

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
    };
    struct MusicDeleter {
        void operator()(Mix_Music* music) const { Mix_FreeMusic(music); }
    };

    SdlAudioBackend() = default;
    static void onChannelFinished(int channel);
    Mix_Chunk* loadChunk(const std::string& path);

    std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkDeleter>> m_chunks;
    std::unique_ptr<Mix_Music, MusicDeleter> m_music;
    // Guards m_channelIds, which the mixer's thread reads when a channel finishes.
    std::mutex m_mutex;
    std::vector<unsigned> m_channelIds;
};
