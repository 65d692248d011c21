/*
 * Builds a sound by adding voices into one buffer of doubles, then turns the buffer into 16-bit
 * samples and MP3 bytes. Since the mix is normalised only in toPcm, voices may overlap beyond 1.0
 * without clipping, and their gains matter only relative to each other. Voices that run past the
 * end of the buffer are cut there.
 */
#include "sounds/Synth.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>

namespace content {

Synth::Synth(double seconds) : m_samples(static_cast<std::size_t>(seconds * kSampleRate), 0.0) {}

void Synth::tone(double start, double duration, double frequency, double gain, double decay, int harmonics,
                 double glide) {
    const auto first = static_cast<std::size_t>(start * kSampleRate);
    const auto count = static_cast<std::size_t>(duration * kSampleRate);
    const double attack = 0.004;
    double phase = 0.0;
    for (std::size_t i = 0; i < count && first + i < m_samples.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double progress = t / duration;
        // The pitch moves geometrically: 640 Hz with a glide of 0.35 ends near 224 Hz.
        const double f = frequency * std::pow(glide, progress);
        // The phase is accumulated rather than computed from f * t, so a gliding pitch causes no
        // jumps in the wave.
        phase += 2.0 * M_PI * f / kSampleRate;
        double value = 0.0;
        for (int h = 1; h <= harmonics; ++h)
            value += std::sin(phase * h) / (h * h);
        // The 4 ms ramp avoids a click at the start. The decay is a rate per second: 40 leaves
        // e^-4, about 2%, after 0.1 s.
        const double envelope = std::min(1.0, t / attack) * std::exp(-t * decay);
        m_samples[first + i] += gain * envelope * value;
    }
}

void Synth::noise(double start, double duration, double gain, double brightness, double decay,
                  uint32_t seed) {
    const auto first = static_cast<std::size_t>(start * kSampleRate);
    const auto count = static_cast<std::size_t>(duration * kSampleRate);
    uint32_t state = seed;
    double filtered = 0.0;
    for (std::size_t i = 0; i < count && first + i < m_samples.size(); ++i) {
        // Unsigned overflow wraps by definition, so a seed gives the same sequence everywhere.
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits are mapped to the range from -1 up to, but not including, 1.
        const double white = (state >> 8) / static_cast<double>(1u << 23) - 1.0;
        // A brightness of 1 passes the white noise unchanged; smaller values follow it more slowly
        // and sound duller.
        filtered += brightness * (white - filtered);
        const double t = static_cast<double>(i) / kSampleRate;
        m_samples[first + i] += gain * std::exp(-t * decay) * filtered;
    }
}

std::vector<int16_t> Synth::toPcm(double peak) const {
    double loudest = 0.0;
    for (double sample : m_samples)
        loudest = std::max(loudest, std::fabs(sample));
    // A silent buffer gets scale 0 instead of a division by zero.
    const double scale = loudest > 0.0 ? peak * 32767.0 / loudest : 0.0;
    // 220 samples, about 5 ms, or a quarter of a very short sound so that the two fades cannot
    // overlap.
    const std::size_t fade = std::min<std::size_t>(m_samples.size() / 4, kSampleRate / 200);
    std::vector<int16_t> pcm(m_samples.size());
    for (std::size_t i = 0; i < m_samples.size(); ++i) {
        double value = m_samples[i] * scale;
        if (i < fade) value *= static_cast<double>(i) / fade;
        if (m_samples.size() - i <= fade) value *= static_cast<double>(m_samples.size() - i - 1) / fade;
        pcm[i] = static_cast<int16_t>(std::lround(std::clamp(value, -32767.0, 32767.0)));
    }
    return pcm;
}

std::vector<uint8_t> encodeMp3(const std::vector<int16_t>& pcm) {
    lame_global_flags* flags = lame_init();
    if (!flags) return {};
    lame_set_in_samplerate(flags, Synth::kSampleRate);
    lame_set_out_samplerate(flags, Synth::kSampleRate);
    lame_set_num_channels(flags, 1);
    lame_set_mode(flags, MONO);
    lame_set_brate(flags, 96);
    lame_set_quality(flags, 2);
    lame_set_bWriteVbrTag(flags, 0);
    lame_set_write_id3tag_automatic(flags, 0);
    std::vector<uint8_t> out;
    if (lame_init_params(flags) < 0) {
        lame_close(flags);
        return out;
    }
    // The worst case the encoder documents: 1.25 x samples + 7200 bytes.
    std::vector<unsigned char> buffer(pcm.size() * 5 / 4 + 7200);
    std::vector<short> samples(pcm.begin(), pcm.end());
    const int encoded =
        lame_encode_buffer(flags, samples.data(), samples.data(), static_cast<int>(samples.size()),
                           buffer.data(), static_cast<int>(buffer.size()));
    if (encoded >= 0) {
        // Copied out before the flush, which reuses the same buffer for the frames the encoder
        // still holds.
        out.assign(buffer.begin(), buffer.begin() + encoded);
        const int flushed = lame_encode_flush(flags, buffer.data(), static_cast<int>(buffer.size()));
        if (flushed >= 0) {
            out.insert(out.end(), buffer.begin(), buffer.begin() + flushed);
        } else {
            // A failed flush discards everything, so the caller sees an empty result rather than a
            // truncated sound.
            out.clear();
        }
    }
    lame_close(flags);
    return out;
}

} // namespace content
