/*
 * Turns the bytes of a sound file into interleaved 16-bit samples. decodeSoundFile reads the whole
 * file into memory and passes it to decodeSound, which sends RIFF/WAVE data to the parser written
 * here and other data to mpg123. Both paths return at least one sample, in whole frames, or
 * nothing with the reason in `problem`. No state is kept between calls, and logging is left to the
 * caller.
 */
#include "fw/audio/SoundDecoder.h"

#include <mpg123.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

namespace fw {

namespace {

// Each byte is widened before its shift: a uint8_t would be promoted to a signed int, and at[3] <<
// 24 could reach the sign bit.
uint32_t readLittle32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
           static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

uint16_t readLittle16(const uint8_t* at) {
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}

bool isWave(const std::vector<uint8_t>& bytes) {
    return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
           std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
}

std::optional<DecodedSound> decodeWave(const std::vector<uint8_t>& bytes, std::string& problem) {
    DecodedSound sound;
    bool haveFormat = false;
    std::size_t at = 12;
    // Walks the chunks that follow the 12-byte RIFF header. Each has a 4-byte name and a 4-byte
    // size that does not count those 8 bytes. Unknown chunks are skipped, and the first data chunk
    // ends the walk.
    while (at + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + at;
        const std::size_t size = readLittle32(chunk + 4);
        const std::size_t body = at + 8;
        const std::size_t available = bytes.size() - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || available < 16) {
                problem = "a WAV file with a short format chunk";
                return std::nullopt;
            }
            const uint8_t* format = bytes.data() + body;
            const uint16_t encoding = readLittle16(format);
            const uint16_t bits = readLittle16(format + 14);
            sound.channels = readLittle16(format + 2);
            sound.sampleRate = static_cast<int>(readLittle32(format + 4));
            if (encoding != 1 || bits != 16) {
                problem = "a WAV file that is not 16-bit PCM (format " + std::to_string(encoding) + ", " +
                          std::to_string(bits) + " bits)";
                return std::nullopt;
            }
            // A rate too large for an int turns negative in the cast above and is refused here as
            // well. The channel limits also keep frameBytes below from being 0.
            if (sound.channels < 1 || sound.channels > 2 || sound.sampleRate < 8000 ||
                sound.sampleRate > 192000) {
                problem = "a WAV file with " + std::to_string(sound.channels) + " channels at " +
                          std::to_string(sound.sampleRate) + " Hz";
                return std::nullopt;
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The format must be known first, because the channel count decides where whole frames
            // end.
            if (!haveFormat) {
                problem = "a WAV file whose data comes before its format";
                return std::nullopt;
            }
            // A file cut short keeps what arrived, in whole frames.
            const std::size_t frameBytes = 2 * static_cast<std::size_t>(sound.channels);
            // For stereo, a frame is 4 bytes: 1003 bytes available of a larger chunk give 250
            // frames, so 1000 bytes and 500 samples.
            const std::size_t length = std::min(size, available) / frameBytes * frameBytes;
            sound.samples.resize(length / 2);
            for (std::size_t i = 0; i < sound.samples.size(); ++i)
                sound.samples[i] = static_cast<int16_t>(readLittle16(bytes.data() + body + 2 * i));
            if (sound.samples.empty()) {
                problem = "a WAV file without samples";
                return std::nullopt;
            }
            return sound;
        }
        // Chunks are padded to an even size.
        if (size > available) break;
        // The stored size leaves out the pad byte, so a chunk of 5 bytes has the next one 6 bytes
        // after its body starts.
        at = body + size + (size & 1);
    }
    problem = haveFormat ? "a WAV file without a data chunk" : "a WAV file without a format chunk";
    return std::nullopt;
}

struct Mpg123Deleter {
    void operator()(mpg123_handle* handle) const { mpg123_delete(handle); }
};

std::optional<DecodedSound> decodeMpeg(const std::vector<uint8_t>& bytes, std::string& problem) {
    int error = MPG123_OK;
    std::unique_ptr<mpg123_handle, Mpg123Deleter> handle(mpg123_new(nullptr, &error));
    if (!handle) {
        problem = std::string("the MP3 decoder cannot start: ") + mpg123_plain_strerror(error);
        return std::nullopt;
    }
    // Quiet: a damaged file is reported once by the caller, not by the decoder on stderr.
    mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // Clears the accepted output formats, then allows only signed 16-bit at each rate mpg123
    // supports. The samples can therefore be copied straight into int16_t, whatever the library's
    // default output would be.
    mpg123_format_none(handle.get());
    const long* rates = nullptr;
    std::size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (std::size_t i = 0; i < rateCount; ++i)
        mpg123_format(handle.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_open_feed(handle.get()) != MPG123_OK) {
        problem = std::string("the MP3 decoder cannot start: ") + mpg123_strerror(handle.get());
        return std::nullopt;
    }

    DecodedSound sound;
    std::vector<unsigned char> block(32768);
    const unsigned char* input = bytes.data();
    std::size_t inputSize = bytes.size();
    // The whole file goes in with the first call; later calls pass no input and fetch what the
    // decoder still holds, a block at a time. As nothing more will be fed, MPG123_NEED_MORE is the
    // normal end here. Samples are taken before the result is tested, because the last ones can
    // arrive together with it.
    for (;;) {
        std::size_t produced = 0;
        const int result =
            mpg123_decode(handle.get(), input, inputSize, block.data(), block.size(), &produced);
        input = nullptr;
        inputSize = 0;
        if (result == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            mpg123_getformat(handle.get(), &rate, &channels, &encoding);
            // Channels are 0 until the first format arrives. A repeat of the same format is
            // accepted, but a different one is refused, since a DecodedSound has one rate and one
            // channel count for all its samples.
            if (sound.channels != 0 && (sound.channels != channels || sound.sampleRate != rate)) {
                problem = "an MP3 file whose format changes midway";
                return std::nullopt;
            }
            sound.sampleRate = static_cast<int>(rate);
            sound.channels = channels;
        }
        if (produced >= 2) {
            const std::size_t at = sound.samples.size();
            sound.samples.resize(at + produced / 2);
            std::memcpy(sound.samples.data() + at, block.data(), produced / 2 * 2);
        }
        if (result == MPG123_NEED_MORE || result == MPG123_DONE) break;
        if (result != MPG123_OK && result != MPG123_NEW_FORMAT) {
            problem = std::string("a damaged MP3 file: ") + mpg123_strerror(handle.get());
            return std::nullopt;
        }
    }
    if (sound.channels == 0 || sound.samples.empty()) {
        problem = "neither an MP3 nor a WAV file (no audio frames in it)";
        return std::nullopt;
    }
    // Drops a last incomplete frame: 7 stereo samples become 6.
    sound.samples.resize(sound.samples.size() / static_cast<std::size_t>(sound.channels) *
                         static_cast<std::size_t>(sound.channels));
    return sound;
}

} // namespace

std::optional<DecodedSound> decodeSound(const std::vector<uint8_t>& bytes, std::string& problem) {
    if (bytes.empty()) {
        problem = "an empty file";
        return std::nullopt;
    }
    return isWave(bytes) ? decodeWave(bytes, problem) : decodeMpeg(bytes, problem);
}

std::optional<DecodedSound> decodeSoundFile(const std::string& path, std::string& problem) {
    // Read here rather than through FileUtils, whose own line would make two for one missing file.
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes;
    if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A failed opening sets the fail state without end of file and is caught here. An existing
    // file with no bytes goes on to decodeSound, which reports it as empty.
    if (!in && !in.eof()) {
        problem = std::string("the file cannot be read (") + std::strerror(errno) + ")";
        return std::nullopt;
    }
    return decodeSound(bytes, problem);
}

} // namespace fw
