/*
 * Connects the engine's sound requests to SDL_mixer. Effects are loaded once into m_chunks and
 * played on whichever mixer channel is free; m_channelIds remembers which engine id sits on which
 * channel, with 0 for none. When a channel ends, the mixer calls onChannelFinished(), which finds
 * the backend through s_instance, clears the entry and tells the engine. Music takes a separate
 * path with a single loaded piece in m_music.
 */
#include "SdlAudioBackend.h"

#include "fw/audio/AudioEngine.h"
#include "fw/base/Log.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kChannels = 32;

// The mixer's callback is a plain function without a user pointer, so it reaches the backend
// through this. It also limits the process to one open backend.
SdlAudioBackend* s_instance = nullptr;

extern "C" void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints its own lines to stderr while SDL probes for a device, e.g. on a machine without a sound card;
// SDL's error says the same in one line. The library is loaded here first and stays loaded, so that the
// handler holds for the copy SDL loads.
void quietAlsa() {
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    auto setHandler = reinterpret_cast<int (*)(ErrorHandler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler) setHandler(&ignoreAlsaMessage);
}

} // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open() {
    if (s_instance) return nullptr;
    quietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        fw::log("host", "no sound: %s", SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3);
    // Stereo at 44100 Hz with 1024 sample frames to a buffer, about 23 ms of sound. If it fails,
    // the steps already taken are undone in reverse order.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        fw::log("host", "no sound: %s", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    // The table takes the number of channels the mixer reports, which is what channel numbers are
    // checked against later. It is filled before the callback is registered, so the callback does
    // not meet an empty table.
    backend->m_channelIds.assign(static_cast<std::size_t>(Mix_AllocateChannels(kChannels)), 0);
    s_instance = backend.get();
    Mix_ChannelFinished(&SdlAudioBackend::onChannelFinished);
    return backend;
}

// The callback goes first, so that halting the channels reports nothing to the engine. Playback
// stops before the chunks and the music are freed, because the mixer reads from them, and both are
// freed while the mixer is still open.
SdlAudioBackend::~SdlAudioBackend() {
    Mix_ChannelFinished(nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    m_music.reset();
    m_chunks.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s_instance = nullptr;
}

void SdlAudioBackend::onChannelFinished(int channel) {
    if (!s_instance || channel < 0) return;
    unsigned id = 0;
    {
        std::lock_guard<std::mutex> lock(s_instance->m_mutex);
        if (static_cast<std::size_t>(channel) >= s_instance->m_channelIds.size()) return;
        id = s_instance->m_channelIds[static_cast<std::size_t>(channel)];
        s_instance->m_channelIds[static_cast<std::size_t>(channel)] = 0;
    }
    // Called after the lock is released, so the engine's code does not run with m_mutex held. An
    // id of 0 means there is nothing to report.
    if (id != 0) fw::AudioEngine::getInstance().markEffectFinished(id);
}

// Chunks stay loaded until the backend goes, and the cache owns them. A failed load is not
// remembered, so the next request tries the file again.
Mix_Chunk* SdlAudioBackend::loadChunk(const std::string& path) {
    auto cached = m_chunks.find(path);
    if (cached != m_chunks.end()) return cached->second.get();
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        fw::log("host", "cannot play \"%s\": %s", path.c_str(), Mix_GetError());
        return nullptr;
    }
    m_chunks[path].reset(chunk);
    return chunk;
}

bool SdlAudioBackend::playEffect(const fw::EffectRequest& request) {
    Mix_Chunk* chunk = loadChunk(request.fullPath);
    if (!chunk) return false;
    // For an effect the last argument counts the repeats after the first play: 0 plays it once, -1
    // loops it.
    const int channel = Mix_PlayChannel(-1, chunk, request.loop == fw::AudioLoop::Forever ? -1 : 0);
    if (channel < 0) {
        fw::log("host", "cannot play \"%s\": %s", request.file.c_str(), Mix_GetError());
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (static_cast<std::size_t>(channel) < m_channelIds.size())
            m_channelIds[static_cast<std::size_t>(channel)] = request.id;
    }
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(request.gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    // Maps pan from -1..1 to a right share of 0..1, the left getting the rest. Pan 0 gives 127 on
    // both sides, pan 1 gives 0 and 254, pan 0.5 gives 64 and 191.
    const float right = (std::clamp(request.pan, -1.0f, 1.0f) + 1.0f) * 0.5f;
    Mix_SetPanning(channel, static_cast<Uint8>(std::lround((1.0f - right) * 254.0f)),
                   static_cast<Uint8>(std::lround(right * 254.0f)));
    return true;
}

void SdlAudioBackend::stopEffect(unsigned id) {
    if (id == 0) return;
    int channel = -1;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto found = std::find(m_channelIds.begin(), m_channelIds.end(), id);
        if (found != m_channelIds.end()) channel = static_cast<int>(found - m_channelIds.begin());
    }
    // Halted outside the lock: the mixer runs onChannelFinished() during this call, and that takes
    // the same non-recursive mutex. An id that has already finished is not found, and nothing
    // happens.
    if (channel >= 0) Mix_HaltChannel(channel);
}

void SdlAudioBackend::stopAllEffects() {
    Mix_HaltChannel(-1);
}

bool SdlAudioBackend::playBackgroundMusic(const fw::MusicRequest& request) {
    // The old piece is stopped and freed before the new one is known to load, so after a failed
    // load there is no music at all.
    Mix_HaltMusic();
    m_music.reset(Mix_LoadMUS(request.fullPath.c_str()));
    if (!m_music) {
        fw::log("host", "cannot play music \"%s\": %s", request.file.c_str(), Mix_GetError());
        return false;
    }
    // Here the number counts plays, unlike for effects: 1 plays the piece once, -1 loops it.
    if (Mix_PlayMusic(m_music.get(), request.loop == fw::AudioLoop::Forever ? -1 : 1) != 0) {
        fw::log("host", "cannot play music \"%s\": %s", request.file.c_str(), Mix_GetError());
        return false;
    }
    return true;
}

void SdlAudioBackend::pauseBackgroundMusic() {
    if (m_music) Mix_PauseMusic();
}

void SdlAudioBackend::resumeBackgroundMusic() {
    if (m_music) Mix_ResumeMusic();
}

void SdlAudioBackend::stopBackgroundMusic() {
    Mix_HaltMusic();
    m_music.reset();
}
