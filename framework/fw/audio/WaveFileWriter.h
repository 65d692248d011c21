#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace fw {

// Writes 16-bit PCM as a WAV file, frames appended as they come; close() (or the destructor) writes the
// header's sizes.
class WaveFileWriter {
public:
    WaveFileWriter() = default;
    ~WaveFileWriter();
    WaveFileWriter(const WaveFileWriter&) = delete;
    WaveFileWriter& operator=(const WaveFileWriter&) = delete;

    // Starts `path` afresh; false (logged) when it cannot be written.
    bool open(const std::string& path, int sampleRate, int channels);
    [[nodiscard]] bool isOpen() const { return m_file != nullptr; }
    // Appends interleaved frames; false (logged once) after a write failed.
    bool write(const int16_t* samples, std::size_t frames);
    // Finishes the header; false (logged) when the file could not be completed.
    bool close();

    [[nodiscard]] uint64_t getFramesWritten() const { return m_frames; }
    [[nodiscard]] const std::string& getPath() const { return m_path; }

private:
    bool writeHeader();
    void fail(const char* what);

    std::FILE* m_file = nullptr;
    std::string m_path;
    int m_sampleRate = 0;
    int m_channels = 0;
    uint64_t m_frames = 0;
    bool m_failed = false;
};

} // namespace fw
