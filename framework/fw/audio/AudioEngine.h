#pragma once

#include "fw/audio/AudioBackend.h"

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace fw {

// The one door to sound: effects and background music by content name (resolved through FileUtils). It
// chooses the effect ids, keeps which ids are playing and what the music does, and hands each request to a
// pluggable backend. Until a host installs one, or useDefaultOutput opens the library's own player, the
// backend is a RecordingAudioBackend. Use it from the main-loop thread.
//
// A non-looping effect counts as playing until it is stopped (stopEffect, stopAllEffects) or its backend
// reports it finished (markEffectFinished): the recording backend cannot know how long a file lasts.
class AudioEngine {
public:
    enum class MusicState { Stopped, Playing, Paused };

    static AudioEngine& getInstance();

    // Installs `backend` (null: a fresh RecordingAudioBackend, and no backend counts as installed). The
    // previous backend is destroyed, which ends its sounds: no effect counts as playing and the music is
    // stopped. Ids keep increasing across backends.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    // When no backend is installed, opens the library's own player on the system's audio output (an
    // OpenAlAudioBackend); without an output (logged once) the recording backend stays. The game's start
    // calls it, so that a host that brings no sound of its own still plays. True when a player sounds.
    bool useDefaultOutput();
    // Whether a backend other than the recording default is in place.
    [[nodiscard]] bool hasInstalledBackend() const { return m_backendOrigin != BackendOrigin::Default; }
    [[nodiscard]] AudioBackend& getBackend() const { return *m_backend; }

    // Starts an effect and returns its id, or 0 when it was not played (a missing file, logged here; a
    // backend failure, logged by the backend). Out-of-range pitch, pan or gain are brought into range, with a
    // log line.
    unsigned playEffect(const std::string& file, AudioLoop loop = AudioLoop::Once, float pitch = 1.0f,
                        float pan = 0.0f, float gain = 1.0f);
    // Stops one effect. An id that is no longer playing, or never was, is passed on harmlessly.
    void stopEffect(unsigned id);
    void stopAllEffects();
    [[nodiscard]] bool isEffectPlaying(unsigned id) const;
    // The ids playing now, oldest first.
    [[nodiscard]] std::vector<unsigned> getPlayingEffects() const;
    // For a backend that learns when an effect ends; callable from any thread, even from inside a backend
    // call.
    void markEffectFinished(unsigned id);

    // Starts music, replacing any. A missing file is logged and leaves no music playing; so does a file the
    // backend refuses (the backend logs why). True when it plays.
    bool playBackgroundMusic(const std::string& file, AudioLoop loop = AudioLoop::Forever);
    // Playing music pauses; paused music continues where it was paused; stop ends it (a later resume does
    // nothing). Each call is passed on to the backend whatever the state.
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void stopBackgroundMusic();
    // True only while music plays: paused or stopped music is not playing.
    [[nodiscard]] bool isBackgroundMusicPlaying() const { return m_musicState == MusicState::Playing; }
    [[nodiscard]] MusicState getBackgroundMusicState() const { return m_musicState; }
    // The name passed for the current (playing or paused) music; "" when stopped.
    [[nodiscard]] const std::string& getBackgroundMusicFile() const { return m_musicFile; }

    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

private:
    enum class BackendOrigin { Default, Host, Library };

    AudioEngine();
    ~AudioEngine();
    void install(std::unique_ptr<AudioBackend> backend, BackendOrigin origin);

    std::unique_ptr<AudioBackend> m_backend;
    BackendOrigin m_backendOrigin = BackendOrigin::Default;
    bool m_noOutputLogged = false;
    // Guards the playing set only, never held while the backend runs, so that markEffectFinished can come
    // from a backend's own thread or callback.
    mutable std::mutex m_playingMutex;
    std::set<unsigned> m_playing;
    unsigned m_lastId = 0;
    MusicState m_musicState = MusicState::Stopped;
    std::string m_musicFile;
};

} // namespace fw
