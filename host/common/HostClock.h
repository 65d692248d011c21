#pragma once

#include "fw/scheduler/FrameRate.h"

#include <atomic>
#include <cstdint>

// The host's count of the frames it has stepped; every log line and dump is stamped with it. Frames are
// 1/60 s, so the time never drifts from the frame count. Only the main loop advances it; lines logged on
// other threads read it too.
class HostClock {
public:
    static constexpr float kFrame = static_cast<float>(fw::kFrameSeconds);

    void advance() { m_frame.fetch_add(1, std::memory_order_relaxed); }
    [[nodiscard]] uint64_t getFrame() const { return m_frame.load(std::memory_order_relaxed); }
    [[nodiscard]] double getTime() const { return timeOf(getFrame()); }
    [[nodiscard]] static double timeOf(uint64_t frame) {
        return static_cast<double>(frame) / fw::kFramesPerSecond;
    }

private:
    std::atomic<uint64_t> m_frame{0};
};
