#pragma once

#include "fw/scheduler/FrameRate.h"

#include <cstdint>

// The host's count of the frames it has stepped; every log line and dump is stamped with it. Frames are
// 1/60 s, so the time never drifts from the frame count.
class HostClock {
public:
    static constexpr float kFrame = static_cast<float>(fw::kFrameSeconds);

    void advance() { ++m_frame; }
    [[nodiscard]] uint64_t getFrame() const { return m_frame; }
    [[nodiscard]] double getTime() const { return static_cast<double>(m_frame) / fw::kFramesPerSecond; }

private:
    uint64_t m_frame = 0;
};
