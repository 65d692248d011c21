/*
 * Mixes sound into a WAV file at the pace of a clock. Each override first calls renderToNow(),
 * which writes the time since the last call with the sounds as they were, and only then passes the
 * call to the mixer. In the other order a change would be heard from the previous call on.
 * m_renderedFrames is the position on the clock's timeline, not the length of the file.
 */
#include "fw/audio/WaveFileAudioBackend.h"

#include "fw/audio/RecordingAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace fw {

namespace {

constexpr std::size_t kBlockFrames = 4096;

// Clamping comes first because overlapping sounds can exceed 1, which would not fit an int16_t.
// The result is symmetric, -32767 to 32767.
int16_t toSample(float value) {
    const float scaled = std::clamp(value, -1.0f, 1.0f) * 32767.0f;
    return static_cast<int16_t>(std::lround(scaled));
}

} // namespace

std::unique_ptr<WaveFileAudioBackend> WaveFileAudioBackend::open(const std::string& path, Clock clock,
                                                                 int sampleRate) {
    // The mixer is opened before the file, so an existing file is not truncated when nothing can
    // mix.
    std::unique_ptr<OpenAlAudioBackend> mixer = OpenAlAudioBackend::openLoopback(sampleRate);
    if (!mixer) return nullptr;
    if (!clock) clock = &RecordingAudioBackend::getGameTime;
    std::unique_ptr<WaveFileAudioBackend> backend(
        new WaveFileAudioBackend(std::move(mixer), std::move(clock)));
    if (!backend->m_file.open(path, sampleRate, 2)) return nullptr;
    // Time 0 of the file is the clock's time now.
    const double now = backend->m_clock();
    // Counts the time before opening as already rendered: a clock at 2 s and 44100 Hz starts at
    // frame 88200 with nothing written.
    backend->m_renderedFrames = now > 0.0 ? static_cast<uint64_t>(std::llround(now * sampleRate)) : 0;
    return backend;
}

WaveFileAudioBackend::WaveFileAudioBackend(std::unique_ptr<OpenAlAudioBackend> mixer, Clock clock)
    : m_mixer(std::move(mixer)), m_clock(std::move(clock)) {}

WaveFileAudioBackend::~WaveFileAudioBackend() {
    finish();
}

void WaveFileAudioBackend::renderToNow() {
    if (m_finished) return;
    const double now = m_clock();
    if (!(now > 0.0)) return;
    // Rounds the total time rather than each step, so rounding errors do not add up. From 0, a
    // clock at 0.1 s gives 4410 frames, mixed as blocks of 4096 and 314.
    const uint64_t target = static_cast<uint64_t>(std::llround(now * m_mixer->getSampleRate()));
    std::vector<float> mixed;
    std::vector<int16_t> samples;
    while (m_renderedFrames < target) {
        const std::size_t frames =
            static_cast<std::size_t>(std::min<uint64_t>(kBlockFrames, target - m_renderedFrames));
        mixed.resize(frames * 2);
        samples.resize(frames * 2);
        m_mixer->render(mixed.data(), frames);
        std::transform(mixed.begin(), mixed.end(), samples.begin(), toSample);
        m_file.write(samples.data(), frames);
        m_renderedFrames += frames;
    }
}

bool WaveFileAudioBackend::finish() {
    if (m_finished) return m_file.close();
    renderToNow();
    // Set after renderToNow(), which does nothing once it is true.
    m_finished = true;
    return m_file.close();
}

bool WaveFileAudioBackend::playEffect(const EffectRequest& request) {
    renderToNow();
    return m_mixer->playEffect(request);
}

void WaveFileAudioBackend::stopEffect(unsigned id) {
    renderToNow();
    m_mixer->stopEffect(id);
}

void WaveFileAudioBackend::stopAllEffects() {
    renderToNow();
    m_mixer->stopAllEffects();
}

bool WaveFileAudioBackend::playBackgroundMusic(const MusicRequest& request) {
    renderToNow();
    return m_mixer->playBackgroundMusic(request);
}

void WaveFileAudioBackend::pauseBackgroundMusic() {
    renderToNow();
    m_mixer->pauseBackgroundMusic();
}

void WaveFileAudioBackend::resumeBackgroundMusic() {
    renderToNow();
    m_mixer->resumeBackgroundMusic();
}

void WaveFileAudioBackend::stopBackgroundMusic() {
    renderToNow();
    m_mixer->stopBackgroundMusic();
}

} // namespace fw
