/*
 * Writes 16-bit PCM samples to a WAV file as they arrive. The sizes in the header are not known
 * until the end, so open() writes a header for zero frames, write() appends after it, and close()
 * writes it again with the final count. The first failed write is logged and stops further writing
 * until the next open().
 */
#include "fw/audio/WaveFileWriter.h"

#include "fw/base/Log.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <vector>

namespace fw {

namespace {

void putLittle32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

void putLittle16(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

// The RIFF header takes 12 bytes, the format chunk 8 + 16, and the data chunk's name and size 8.
constexpr std::size_t kHeaderBytes = 44;

} // namespace

WaveFileWriter::~WaveFileWriter() {
    close();
}

bool WaveFileWriter::open(const std::string& path, int sampleRate, int channels) {
    // Finishes a file still open from before, while m_frames and m_channels still describe it.
    close();
    m_path = path;
    m_sampleRate = sampleRate;
    m_channels = channels;
    m_frames = 0;
    m_failed = false;
    m_file = std::fopen(path.c_str(), "wb");
    if (!m_file) {
        log(LogLevel::Error, "audio", "cannot write the sound file %s: %s", path.c_str(),
            std::strerror(errno));
        return false;
    }
    if (!writeHeader()) {
        fail("cannot write");
        std::fclose(m_file);
        m_file = nullptr;
        return false;
    }
    return true;
}

bool WaveFileWriter::writeHeader() {
    const uint64_t dataBytes = m_frames * static_cast<uint64_t>(m_channels) * 2;
    // A WAV file holds at most 4 GiB; a longer recording keeps the largest size the header can say.
    const uint32_t data = static_cast<uint32_t>(
        std::min<uint64_t>(dataBytes, std::numeric_limits<uint32_t>::max() - kHeaderBytes));
    uint8_t header[kHeaderBytes] = {};
    std::memcpy(header, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 100 stereo frames give 400 data bytes and
    // 436 here. The limit on data leaves room for this addition within 32 bits.
    putLittle32(header + 4, static_cast<uint32_t>(data + kHeaderBytes - 8));
    std::memcpy(header + 8, "WAVEfmt ", 8);
    putLittle32(header + 16, 16);
    putLittle16(header + 20, 1);
    putLittle16(header + 22, static_cast<uint16_t>(m_channels));
    putLittle32(header + 24, static_cast<uint32_t>(m_sampleRate));
    putLittle32(header + 28, static_cast<uint32_t>(m_sampleRate * m_channels * 2));
    putLittle16(header + 32, static_cast<uint16_t>(m_channels * 2));
    putLittle16(header + 34, 16);
    std::memcpy(header + 36, "data", 4);
    putLittle32(header + 40, data);
    // Goes back to the end afterwards, so that the next write() appends instead of overwriting
    // samples.
    return std::fseek(m_file, 0, SEEK_SET) == 0 &&
           std::fwrite(header, 1, kHeaderBytes, m_file) == kHeaderBytes &&
           std::fseek(m_file, 0, SEEK_END) == 0;
}

// Only the first failure is logged, as later ones usually follow from it.
void WaveFileWriter::fail(const char* what) {
    if (!m_failed)
        log(LogLevel::Error, "audio", "%s the sound file %s: %s", what, m_path.c_str(), std::strerror(errno));
    m_failed = true;
}

bool WaveFileWriter::write(const int16_t* samples, std::size_t frames) {
    if (!m_file || m_failed) return false;
    const std::size_t count = frames * static_cast<std::size_t>(m_channels);
    // Little-endian on disk whatever the processor.
    std::vector<uint8_t> bytes(count * 2);
    for (std::size_t i = 0; i < count; ++i)
        putLittle16(bytes.data() + 2 * i, static_cast<uint16_t>(samples[i]));
    if (std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size()) {
        fail("cannot write");
        return false;
    }
    // Counts only blocks written whole, since the final header takes its sizes from this.
    m_frames += frames;
    return true;
}

bool WaveFileWriter::close() {
    if (!m_file) return !m_failed;
    if (!m_failed && !writeHeader()) fail("cannot finish");
    // Closing flushes buffered data, so it can be the first step to meet a full disk. The handle
    // is dropped even then, because it may not be used after fclose.
    if (std::fclose(m_file) != 0) fail("cannot finish");
    m_file = nullptr;
    return !m_failed;
}

} // namespace fw
