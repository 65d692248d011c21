#pragma once

// NEON arithmetic shared by the NEON pixel loops; included only where NEON is compiled in.

#include <arm_neon.h>

namespace fw::neon {

// a · b / 255 per byte lane, rounded as mulByte rounds: t = a·b + 128, (t + t / 256) / 256.
inline uint8x8_t mulBytes(uint8x8_t a, uint8x8_t b) {
    const uint16x8_t t = vaddq_u16(vmull_u8(a, b), vdupq_n_u16(128));
    return vshrn_n_u16(vaddq_u16(t, vshrq_n_u16(t, 8)), 8);
}

// Whether all eight lanes are 255, or all are 0.
inline bool allOnes(uint8x8_t v) {
    return vget_lane_u64(vreinterpret_u64_u8(v), 0) == ~uint64_t(0);
}
inline bool allZero(uint8x8_t v) {
    return vget_lane_u64(vreinterpret_u64_u8(v), 0) == 0;
}

} // namespace fw::neon
