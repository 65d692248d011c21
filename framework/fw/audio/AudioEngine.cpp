/*
 * Checks each play request, gives an effect its id and hands the work to the current backend,
 * while keeping its own record of playing ids and of the music's state. Names go through FileUtils
 * first, so a backend is asked only for files that resolved. A backend may call markEffectFinished
 * in the middle of a request, so every lock on the playing set ends before the backend is called.
 * The music state has no lock and relies on the single calling thread.
 */
#include "fw/audio/AudioEngine.h"

#include "fw/audio/OpenAlAudioBackend.h"
#include "fw/audio/RecordingAudioBackend.h"
#include "fw/base/Log.h"
#include "fw/io/FileUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace fw {

namespace {

constexpr const char* kTag = "audio";

// Brings a play request's numbers into range; logs what it changed.
void sanitize(EffectRequest& request) {
    // NaN compares false with everything, so `<= 0` alone would let it through; isfinite catches
    // it along with the infinities.
    if (!std::isfinite(request.pitch) || request.pitch <= 0.0f) {
        log(kTag, "%s: pitch %g is not a positive number; playing at 1", request.file.c_str(),
            static_cast<double>(request.pitch));
        request.pitch = 1.0f;
    }
    // NaN would pass both range tests, so it is tested by name and centred. Other values clamp to
    // the nearer end: 3 becomes 1, and minus infinity becomes -1.
    if (std::isnan(request.pan) || request.pan < -1.0f || request.pan > 1.0f) {
        float pan = std::isnan(request.pan) ? 0.0f : std::clamp(request.pan, -1.0f, 1.0f);
        log(kTag, "%s: pan %g is outside -1..1; using %g", request.file.c_str(),
            static_cast<double>(request.pan), static_cast<double>(pan));
        request.pan = pan;
    }
    if (!std::isfinite(request.gain) || request.gain < 0.0f) {
        // A finite negative gain such as -0.5 becomes silence, while NaN and the infinities fall
        // back to 1. There is no upper limit: 4 stays 4.
        float gain = std::isfinite(request.gain) ? 0.0f : 1.0f;
        log(kTag, "%s: gain %g is not a volume factor; using %g", request.file.c_str(),
            static_cast<double>(request.gain), static_cast<double>(gain));
        request.gain = gain;
    }
}

} // namespace

AudioEngine& AudioEngine::getInstance() {
    static AudioEngine instance;
    return instance;
}

// From here until the destructor m_backend is never null, which is why the other methods use it
// unchecked.
AudioEngine::AudioEngine() : m_backend(std::make_unique<RecordingAudioBackend>()) {}

// The backend goes first: while it shuts down it may still report finished effects.
AudioEngine::~AudioEngine() {
    // Members are destroyed in reverse order of declaration, so without this reset the mutex and
    // the playing set would be gone before the backend.
    m_backend.reset();
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    // Read before null is replaced below; otherwise the fallback would count as a host's backend
    // and useDefaultOutput would refuse to open a player.
    const BackendOrigin origin = backend ? BackendOrigin::Host : BackendOrigin::Default;
    if (!backend) backend = std::make_unique<RecordingAudioBackend>();
    install(std::move(backend), origin);
}

bool AudioEngine::useDefaultOutput() {
    if (m_backendOrigin == BackendOrigin::Library) return true;
    if (m_backendOrigin == BackendOrigin::Host) return false;
    std::string problem;
    std::unique_ptr<OpenAlAudioBackend> output = OpenAlAudioBackend::openDevice(problem);
    if (!output) {
        // Only the warning is limited to once: each further call tries to open the device again.
        if (!m_noOutputLogged)
            log(LogLevel::Warn, kTag, "no sound output (%s): sounds are recorded, not played",
                problem.c_str());
        m_noOutputLogged = true;
        return false;
    }
    install(std::move(output), BackendOrigin::Library);
    return true;
}

void AudioEngine::install(std::unique_ptr<AudioBackend> backend, BackendOrigin origin) {
    m_backendOrigin = origin;
    // The new backend is in place before the old one is destroyed, so a call back into the engine
    // during that shutdown still finds a backend. A late finish report then erases an id that is
    // already gone, and ids are not reused.
    std::unique_ptr<AudioBackend> previous = std::exchange(m_backend, std::move(backend));
    {
        std::lock_guard<std::mutex> lock(m_playingMutex);
        m_playing.clear();
    }
    m_musicState = MusicState::Stopped;
    m_musicFile.clear();
    previous.reset();
}

unsigned AudioEngine::playEffect(const std::string& file, AudioLoop loop, float pitch, float pan,
                                 float gain) {
    std::string fullPath = FileUtils::getInstance().fullPathForFilename(file);
    if (fullPath.empty()) {
        log(kTag, "effect not found: \"%s\"", file.c_str());
        return 0;
    }
    // One more increment would wrap to 0, the answer for "not played", and then hand out old ids
    // again.
    if (m_lastId == std::numeric_limits<unsigned>::max()) {
        log(kTag, "no effect ids left; %s not played", file.c_str());
        return 0;
    }
    EffectRequest request;
    // An id is spent even if the backend refuses the request: when 5 fails, the next effect gets
    // 6.
    request.id = ++m_lastId;
    request.file = file;
    request.fullPath = std::move(fullPath);
    request.loop = loop;
    request.pitch = pitch;
    request.pan = pan;
    request.gain = gain;
    sanitize(request);
    {
        // Entered before the backend runs, so that a finish it reports at once is not undone afterwards.
        std::lock_guard<std::mutex> lock(m_playingMutex);
        m_playing.insert(request.id);
    }
    // The lock must be free here: the backend can report other effects as finished during this
    // call, and std::mutex cannot be locked twice by one thread.
    if (!m_backend->playEffect(request)) {
        std::lock_guard<std::mutex> lock(m_playingMutex);
        m_playing.erase(request.id);
        return 0;
    }
    return request.id;
}

void AudioEngine::stopEffect(unsigned id) {
    {
        std::lock_guard<std::mutex> lock(m_playingMutex);
        m_playing.erase(id);
    }
    m_backend->stopEffect(id);
}

void AudioEngine::stopAllEffects() {
    {
        std::lock_guard<std::mutex> lock(m_playingMutex);
        m_playing.clear();
    }
    m_backend->stopAllEffects();
}

bool AudioEngine::isEffectPlaying(unsigned id) const {
    std::lock_guard<std::mutex> lock(m_playingMutex);
    return m_playing.count(id) != 0;
}

std::vector<unsigned> AudioEngine::getPlayingEffects() const {
    std::lock_guard<std::mutex> lock(m_playingMutex);
    // The set iterates in ascending order and ids only grow, so this copy runs from oldest to
    // newest.
    return {m_playing.begin(), m_playing.end()};
}

void AudioEngine::markEffectFinished(unsigned id) {
    std::lock_guard<std::mutex> lock(m_playingMutex);
    // Erasing an absent id does nothing, so a report that arrives after a stop is harmless.
    m_playing.erase(id);
}

bool AudioEngine::playBackgroundMusic(const std::string& file, AudioLoop loop) {
    std::string fullPath = FileUtils::getInstance().fullPathForFilename(file);
    if (fullPath.empty()) {
        log(kTag, "music not found: \"%s\"; no music plays", file.c_str());
        // A missing file also ends the music that was playing, so the outcome matches that of a
        // file the backend refuses.
        if (m_musicState != MusicState::Stopped) stopBackgroundMusic();
        return false;
    }
    MusicRequest request;
    request.file = file;
    request.fullPath = std::move(fullPath);
    request.loop = loop;
    if (!m_backend->playBackgroundMusic(request)) {
        m_musicState = MusicState::Stopped;
        m_musicFile.clear();
        return false;
    }
    m_musicState = MusicState::Playing;
    m_musicFile = file;
    return true;
}

void AudioEngine::pauseBackgroundMusic() {
    // Only playing music becomes paused. If stopped music did too, a later resume would report
    // music that does not exist.
    if (m_musicState == MusicState::Playing) m_musicState = MusicState::Paused;
    m_backend->pauseBackgroundMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    if (m_musicState == MusicState::Paused) m_musicState = MusicState::Playing;
    m_backend->resumeBackgroundMusic();
}

void AudioEngine::stopBackgroundMusic() {
    m_musicState = MusicState::Stopped;
    m_musicFile.clear();
    m_backend->stopBackgroundMusic();
}

} // namespace fw
