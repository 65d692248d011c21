#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fw {

class Surface;

namespace testing {

// How far the GL backend's frames may be from the software renderer's: every channel within kCloseLevels
// on all but kFarShare of the pixels, and within kMaxLevels on all.
constexpr int kCloseLevels = 2;
constexpr int kMaxLevels = 8;
constexpr double kFarShare = 0.001;

// How two pictures of the same size differ, channel by channel.
struct FrameDifference {
    std::size_t pixels = 0;
    // Pixels with a channel more than kCloseLevels apart.
    std::size_t far = 0;
    // The largest difference of any channel, and where (the first pixel with it).
    int worst = 0;
    int worstX = 0;
    int worstY = 0;

    [[nodiscard]] bool isWithinTolerance() const;
    // "worst 3 at (10, 20), 12 of 480000 pixels beyond 2".
    [[nodiscard]] std::string describe() const;
};

// Compares two pictures of 4-byte pixels, rows `strideA`/`strideB` bytes apart.
[[nodiscard]] FrameDifference comparePixels(const uint8_t* a, std::size_t strideA, const uint8_t* b,
                                            std::size_t strideB, int width, int height);
// Two surfaces of the same size (a size mismatch is reported as the worst possible difference).
[[nodiscard]] FrameDifference compareFrames(const Surface& a, const Surface& b);

} // namespace testing
} // namespace fw
