#pragma once

#include <cstdint>
#include <vector>

namespace content {

// Mono float samples at 44.1 kHz, mixed from simple voices. Every voice is a pure function of its arguments
// (noise comes from a fixed-seed generator), so a sound is the same on every run.
class Synth {
public:
    static constexpr int kSampleRate = 44100;

    explicit Synth(double seconds);

    // A tone with a quick attack and an exponential decay; `harmonics` adds overtones at 2x, 3x, ... with
    // falling weights (a bell-like colour); `glide` multiplies the frequency by this much over the tone.
    void tone(double start, double duration, double frequency, double gain, double decay, int harmonics = 1,
              double glide = 1.0);
    // A burst of noise through a one-pole low-pass filter (0 < brightness <= 1), with a sharp decay.
    void noise(double start, double duration, double gain, double brightness, double decay, uint32_t seed);

    // The samples as 16-bit PCM, scaled so that the loudest sample reaches `peak` (0 to 1), with a short fade
    // at each end so that nothing clicks.
    [[nodiscard]] std::vector<int16_t> toPcm(double peak) const;
    [[nodiscard]] std::size_t getSampleCount() const { return m_samples.size(); }

private:
    std::vector<double> m_samples;
};

// MP3 bytes of mono 16-bit PCM at 44.1 kHz, constant bit rate, without any tag (so no encoder data or time
// that could differ between runs). Empty when the encoder fails.
std::vector<uint8_t> encodeMp3(const std::vector<int16_t>& pcm);

} // namespace content
