/*
 * Plays effects and music through OpenAL, either on the system's device or, with a loopback
 * device, into memory the caller supplies. Both ways of opening end in start, which creates a
 * fixed set of sources: a pool of voices for effects and one source for music. Decoded files are
 * cached as buffers by full path and shared by those sources. OpenAL acts on the current context,
 * so makeCurrent comes before other work. Ended effects are found by polling in collectFinished,
 * which reports them to AudioEngine.
 */
#include "fw/audio/OpenAlAudioBackend.h"

#include "fw/audio/AudioEngine.h"
#include "fw/audio/SoundDecoder.h"
#include "fw/base/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>

namespace fw {

namespace {

constexpr const char* kTag = "audio";

// Pan -1..1 places a sound from hard left to hard right of the listener.
constexpr float kPanDegrees = 90.0f;
constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;

const char* describeAlError(ALenum error) {
    switch (error) {
    case AL_INVALID_NAME:
        return "invalid name";
    case AL_INVALID_ENUM:
        return "invalid enum";
    case AL_INVALID_VALUE:
        return "invalid value";
    case AL_INVALID_OPERATION:
        return "invalid operation";
    case AL_OUT_OF_MEMORY:
        return "out of memory";
    default:
        return "unknown error";
    }
}

} // namespace

// Owns the device and its context, and cleans up after a partial opening too: either pointer may
// still be null when an open function returns early.
struct OpenAlAudioBackend::Output {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;

    ~Output() {
        if (context) {
            // A context must not be current when it is destroyed, and it must be gone before its
            // device can close. Another backend's current context is left alone.
            if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }
};

// Opens the system's default device. On failure it returns null with the reason in `problem` and
// logs nothing, so the caller decides whether to report it.
std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::openDevice(std::string& problem) {
    auto output = std::make_unique<Output>();
    output->device = alcOpenDevice(nullptr);
    if (!output->device) {
        problem = "OpenAL finds no audio device";
        return nullptr;
    }
    output->context = alcCreateContext(output->device, nullptr);
    if (!output->context) {
        problem = std::string("the audio device ") + alcGetString(output->device, ALC_DEVICE_SPECIFIER) +
                  " gives no OpenAL context";
        return nullptr;
    }
    ALCint rate = 0;
    // The context was created without attributes, so the device chose the mixing rate; it is read
    // back here.
    alcGetIntegerv(output->device, ALC_FREQUENCY, 1, &rate);
    std::unique_ptr<OpenAlAudioBackend> backend(new OpenAlAudioBackend(std::move(output)));
    backend->m_sampleRate = rate;
    // If start fails, destroying `backend` releases the context and device through its Output.
    if (!backend->start(problem)) return nullptr;
    return backend;
}

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::openLoopback(int sampleRate) {
    // The loopback functions belong to an extension, so its presence is checked and their
    // addresses are looked up at run time.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        log(LogLevel::Error, kTag, "no sound rendering: OpenAL has no loopback device");
        return nullptr;
    }
    auto openLoopbackDevice = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto output = std::make_unique<Output>();
    output->renderSamples =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    output->device = openLoopbackDevice ? openLoopbackDevice(nullptr) : nullptr;
    if (!output->device || !output->renderSamples) {
        log(LogLevel::Error, kTag, "no sound rendering: OpenAL cannot open a loopback device");
        return nullptr;
    }
    // Float samples: no dither and no limiter, so that what is mixed is what a test reads.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
                                 0};
    // The attributes are key and value pairs ended by a single 0. A loopback device has no
    // hardware format to fall back on, so channels, sample type and rate are all given.
    output->context = alcCreateContext(output->device, attributes);
    if (!output->context) {
        log(LogLevel::Error, kTag, "no sound rendering: OpenAL cannot mix stereo floats at %d Hz",
            sampleRate);
        return nullptr;
    }
    std::unique_ptr<OpenAlAudioBackend> backend(new OpenAlAudioBackend(std::move(output)));
    // Without this flag render does nothing.
    backend->m_loopback = true;
    backend->m_sampleRate = sampleRate;
    std::string problem;
    if (!backend->start(problem)) {
        log(LogLevel::Error, kTag, "no sound rendering: %s", problem.c_str());
        return nullptr;
    }
    return backend;
}

OpenAlAudioBackend::OpenAlAudioBackend(std::unique_ptr<Output> output) : m_output(std::move(output)) {}

// Prepares a new context for either kind of device. It creates all sources up front, so playing
// never has to allocate one.
bool OpenAlAudioBackend::start(std::string& problem) {
    makeCurrent();
    // OpenAL keeps an error until it is read. Clearing an old one makes the check below speak for
    // these calls only.
    alGetError();
    // Sounds keep their gain whatever their position: pan is all that position means here.
    alDistanceModel(AL_NONE);
    // One source more than there are voices: the last becomes the music source, so effects can
    // never take the music's place.
    std::vector<ALuint> sources(kVoices + 1);
    alGenSources(static_cast<ALsizei>(sources.size()), sources.data());
    if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
        problem =
            "OpenAL gives no " + std::to_string(sources.size()) + " voices (" + describeAlError(error) + ")";
        return false;
    }
    for (ALuint source : sources) {
        // Positions are relative to the listener, so the origin set next means centred.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        // Stereo files play their two channels as they are, not placed around the listener.
        alSourcei(source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    }
    m_musicSource = sources.back();
    sources.pop_back();
    for (ALuint source : sources) {
        Voice voice;
        voice.source = source;
        m_voices.push_back(voice);
    }
    return true;
}

OpenAlAudioBackend::~OpenAlAudioBackend() {
    // Without a context there are no OpenAL objects to release.
    if (!m_output || !m_output->context) return;
    makeCurrent();
    std::vector<ALuint> sources;
    for (const Voice& voice : m_voices)
        sources.push_back(voice.source);
    if (m_musicSource != 0) sources.push_back(m_musicSource);
    // A buffer cannot be deleted while a source still uses it. Sources are therefore stopped,
    // detached and deleted before the cached buffers; the context itself goes later, with
    // m_output.
    for (ALuint source : sources) {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
    }
    if (!sources.empty()) alDeleteSources(static_cast<ALsizei>(sources.size()), sources.data());
    for (const auto& entry : m_sounds) {
        ALuint buffer = entry.second.buffer;
        // Buffer 0 marks a file that could not be loaded, so there is nothing to delete.
        if (buffer != 0) alDeleteBuffers(1, &buffer);
    }
}

// Another backend may have made its own context current since this one's last call (the engine installs a
// new backend before it destroys the old one).
void OpenAlAudioBackend::makeCurrent() const {
    if (alcGetCurrentContext() != m_output->context) alcMakeContextCurrent(m_output->context);
}

// Mixes the next `frames` stereo frames into `out`, which needs two floats for each: 512 frames
// fill 1024 floats. On a real device, or for 0 frames, `out` is left untouched.
void OpenAlAudioBackend::render(float* out, std::size_t frames) {
    if (!m_loopback || frames == 0) return;
    makeCurrent();
    m_output->renderSamples(m_output->device, out, static_cast<ALCsizei>(frames));
    // Rendering is what moves a loopback device's time on, so effects may have ended within these
    // frames.
    collectFinished();
}

// Frees the voices whose source has stopped and tells the engine. The caller must have made the
// context current. Looping effects do not stop by themselves, so they stay until they are stopped.
void OpenAlAudioBackend::collectFinished() {
    std::vector<unsigned> finished;
    for (Voice& voice : m_voices) {
        // An id of 0 marks a free voice.
        if (voice.id == 0) continue;
        ALint state = AL_STOPPED;
        alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED || state == AL_INITIAL) {
            finished.push_back(voice.id);
            voice.id = 0;
        }
    }
    // Reported only after the loop, when every ended voice is already marked free.
    for (unsigned id : finished)
        AudioEngine::getInstance().markEffectFinished(id);
}

// Polls first, so effects that have just ended are left out. The ids are sorted because voices are
// reused in any order.
std::vector<unsigned> OpenAlAudioBackend::getSoundingEffects() {
    makeCurrent();
    collectFinished();
    std::vector<unsigned> ids;
    for (const Voice& voice : m_voices)
        if (voice.id != 0) ids.push_back(voice.id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Returns the cached sound for a path, decoding it on first use, or null when it cannot be played.
// `name` serves only the log.
const OpenAlAudioBackend::Sound* OpenAlAudioBackend::loadSound(const std::string& fullPath,
                                                               const std::string& name) {
    auto cached = m_sounds.find(fullPath);
    if (cached != m_sounds.end()) return cached->second.buffer != 0 ? &cached->second : nullptr;
    // The entry is made before decoding, with no buffer yet. If a step below fails it stays that
    // way, and later requests for this path return null without decoding again.
    Sound& sound = m_sounds[fullPath];
    std::string problem;
    const std::optional<DecodedSound> decoded = decodeSoundFile(fullPath, problem);
    if (!decoded) {
        log(LogLevel::Warn, kTag, "cannot play \"%s\" (%s): %s; it stays silent", name.c_str(),
            fullPath.c_str(), problem.c_str());
        return nullptr;
    }
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    // The size is in bytes: 88200 samples of 16 bits make 176400. OpenAL copies the data, so
    // `decoded` may go afterwards.
    alBufferData(buffer, decoded->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                 decoded->samples.data(), static_cast<ALsizei>(decoded->samples.size() * sizeof(int16_t)),
                 decoded->sampleRate);
    if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
        log(LogLevel::Warn, kTag, "cannot play \"%s\" (%s): OpenAL does not take its %d Hz samples (%s)",
            name.c_str(), fullPath.c_str(), decoded->sampleRate, describeAlError(error));
        if (alIsBuffer(buffer)) alDeleteBuffers(1, &buffer);
        return nullptr;
    }
    sound.buffer = buffer;
    sound.channels = decoded->channels;
    return &sound;
}

// Returns a free voice, or else takes the one whose non-looping effect started first. With starts
// 4 (looping), 7 and 9, the voice started at 7 is taken. Null means that every voice loops.
OpenAlAudioBackend::Voice* OpenAlAudioBackend::takeVoice(const std::string& name) {
    Voice* oldest = nullptr;
    for (Voice& voice : m_voices) {
        if (voice.id == 0) return &voice;
        if (voice.loop == AudioLoop::Once && (!oldest || voice.started < oldest->started)) oldest = &voice;
    }
    if (!oldest) {
        log(LogLevel::Warn, kTag, "\"%s\" not played: all %zu voices hold looping effects", name.c_str(),
            m_voices.size());
        return nullptr;
    }
    alSourceStop(oldest->source);
    // The engine still counts the effect that was cut off as playing, so it has to be told.
    AudioEngine::getInstance().markEffectFinished(oldest->id);
    oldest->id = 0;
    return oldest;
}

// Starts an effect on a voice of the pool. The voice gets its id only once OpenAL has accepted
// everything, so after a failure it is still free.
bool OpenAlAudioBackend::playEffect(const EffectRequest& request) {
    makeCurrent();
    collectFinished();
    // Loaded before a voice is taken, so that an unplayable file does not cut off a running
    // effect.
    const Sound* sound = loadSound(request.fullPath, request.file);
    if (!sound) return false;
    Voice* voice = takeVoice(request.file);
    if (!voice) return false;
    const ALuint source = voice->source;
    alGetError();
    // A source accepts a new buffer only while it is not playing or paused.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(sound->buffer));
    alSourcei(source, AL_LOOPING, request.loop == AudioLoop::Forever ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_PITCH, request.pitch);
    alSourcef(source, AL_GAIN, request.gain);
    const float angle = std::clamp(request.pan, -1.0f, 1.0f) * kPanDegrees * kRadiansPerDegree;
    // The listener faces -z, and the position lies on a circle of radius 1 around it. Pan 0 gives
    // (0, 0, -1), straight ahead; 0.5 is 45 degrees, about (0.71, 0, -0.71); 1 gives (1, 0, 0),
    // hard right.
    alSource3f(source, AL_POSITION, std::sin(angle), 0.0f, -std::cos(angle));
    alSourcePlay(source);
    if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
        log(LogLevel::Warn, kTag, "cannot play \"%s\": OpenAL says %s", request.file.c_str(),
            describeAlError(error));
        alSourceStop(source);
        return false;
    }
    voice->id = request.id;
    voice->loop = request.loop;
    // A running count of plays, which takeVoice compares to find the oldest effect.
    voice->started = ++m_plays;
    return true;
}

void OpenAlAudioBackend::stopEffect(unsigned id) {
    makeCurrent();
    collectFinished();
    // Free voices carry id 0, so a stop of 0 would match all of them.
    if (id == 0) return;
    for (Voice& voice : m_voices) {
        if (voice.id != id) continue;
        alSourceStop(voice.source);
        voice.id = 0;
    }
}

void OpenAlAudioBackend::stopAllEffects() {
    makeCurrent();
    // Nothing is reported here: the engine empties its playing set before it makes this call.
    for (Voice& voice : m_voices) {
        alSourceStop(voice.source);
        voice.id = 0;
    }
}

bool OpenAlAudioBackend::playBackgroundMusic(const MusicRequest& request) {
    makeCurrent();
    collectFinished();
    // The old music ends before the new file is loaded, so a failure leaves silence, in step with
    // the engine's Stopped state.
    alSourceStop(m_musicSource);
    alSourcei(m_musicSource, AL_BUFFER, 0);
    const Sound* sound = loadSound(request.fullPath, request.file);
    if (!sound) return false;
    alGetError();
    alSourcei(m_musicSource, AL_BUFFER, static_cast<ALint>(sound->buffer));
    alSourcei(m_musicSource, AL_LOOPING, request.loop == AudioLoop::Forever ? AL_TRUE : AL_FALSE);
    alSourcePlay(m_musicSource);
    if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
        log(LogLevel::Warn, kTag, "cannot play the music \"%s\": OpenAL says %s", request.file.c_str(),
            describeAlError(error));
        alSourceStop(m_musicSource);
        // Detached again, so that the source holds no buffer after a failed start.
        alSourcei(m_musicSource, AL_BUFFER, 0);
        return false;
    }
    return true;
}

void OpenAlAudioBackend::pauseBackgroundMusic() {
    makeCurrent();
    collectFinished();
    ALint state = AL_STOPPED;
    alGetSourcei(m_musicSource, AL_SOURCE_STATE, &state);
    // Only a playing source is paused, so stopped or ended music cannot become something to
    // resume.
    if (state == AL_PLAYING) alSourcePause(m_musicSource);
}

void OpenAlAudioBackend::resumeBackgroundMusic() {
    makeCurrent();
    collectFinished();
    ALint state = AL_STOPPED;
    alGetSourcei(m_musicSource, AL_SOURCE_STATE, &state);
    // Only paused music goes on; stopped or ended music stays silent.
    if (state == AL_PAUSED) alSourcePlay(m_musicSource);
}

void OpenAlAudioBackend::stopBackgroundMusic() {
    makeCurrent();
    collectFinished();
    alSourceStop(m_musicSource);
    // Without a buffer the source has nothing left to play, and a later resume finds it stopped,
    // not paused.
    alSourcei(m_musicSource, AL_BUFFER, 0);
}

} // namespace fw
