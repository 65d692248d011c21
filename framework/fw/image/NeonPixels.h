#pragma once

#include <cstddef>
#include <cstdint>

namespace fw {

// Whether this core has NEON (always on arm64; asked of the kernel once on 32-bit ARM, where Debian's
// baseline lacks it); false elsewhere and in a build with only the portable pixel loops.
[[nodiscard]] bool coreHasNeon();

// Straight RGBA bytes to premultiplied BGRA ones, each channel times alpha / 255 rounded as mulByte rounds,
// eight pixels at a time; `out` may lie before `in` over the same buffer. Returns the pixels done (0 without
// NEON).
std::size_t premultiplyRowNeon(const uint8_t* in, uint8_t* out, std::size_t count);

} // namespace fw
