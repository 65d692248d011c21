#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fw {

// A whole sound as 16-bit PCM, channels interleaved.
struct DecodedSound {
    int sampleRate = 0;
    int channels = 0;
    std::vector<int16_t> samples;

    [[nodiscard]] std::size_t getFrameCount() const {
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
    [[nodiscard]] double getSeconds() const {
        return sampleRate > 0 ? static_cast<double>(getFrameCount()) / sampleRate : 0.0;
    }
};

// Decodes MP3 (and the other MPEG audio layers) or a 16-bit PCM WAV file, mono or stereo. Nothing, with
// `problem` saying why, when the bytes hold no such sound.
[[nodiscard]] std::optional<DecodedSound> decodeSound(const std::vector<uint8_t>& bytes,
                                                      std::string& problem);
// The same for a file; a missing or unreadable file is a problem too.
[[nodiscard]] std::optional<DecodedSound> decodeSoundFile(const std::string& path, std::string& problem);

} // namespace fw
