/*
 * Does the leading part of a pixel row in whole vector groups and returns how far it got, leaving
 * the remainder to the caller. Bilinear weights are 7-bit fractions out of 128 on each axis, so a
 * full sample is scaled by 128 · 128 and shifted down by 14. Turned sampling does both axes per
 * pixel; otherwise the vertical blend leaves unshifted 16-bit sums, four lanes per pixel, in the
 * layout the horizontal step reads. A result of 0 means nothing was touched, as on a core without
 * NEON or in a build with the stubs.
 */
#include "fw/render/NeonKernels.h"

#include "fw/image/NeonPixels.h"

#if (defined(__aarch64__) || defined(__arm__)) && !defined(FW_PORTABLE_PIXELS)
#define FW_NEON_KERNELS 1
#include "fw/image/NeonMath.h"
#endif

namespace fw {

#if defined(FW_NEON_KERNELS)

namespace {

// The bilinear sample of the taps (left, right) at `top` and one row below, as two 16-bit lanes per channel
// summed down the rows, then across: every sum is exact (at most 255 · 128 · 128), so the order of the
// portable loop does not matter.
inline uint16x4_t weighTaps(const uint32_t* top, const uint32_t* bottom, uint32_t dx, uint32_t dy) {
    // Loads two adjacent pixels from each row, so the pixel to the right and the row below must be
    // readable.
    const uint8x8_t upper = vreinterpret_u8_u32(vld1_u32(top));
    const uint8x8_t lower = vreinterpret_u8_u32(vld1_u32(bottom));
    const uint16x8_t column =
        vmlal_u8(vmull_u8(upper, vdup_n_u8(uint8_t(128 - dy))), lower, vdup_n_u8(uint8_t(dy)));
    // With columns of 100 and 200 and dx = 32, the sums are 12800 and 25600, and (12800 · 96 +
    // 25600 · 32) >> 14 = 125. The shift truncates.
    const uint32x4_t sum = vmlal_n_u16(vmull_n_u16(vget_low_u16(column), uint16_t(128 - dx)),
                                       vget_high_u16(column), uint16_t(dx));
    return vshrn_n_u32(sum, 14);
}

} // namespace

int sampleTurnedNeon(const uint32_t* pixels, int stride, int64_t& x, int64_t& y, int64_t ux, int64_t uy,
                     int count, uint32_t* out) {
    if (!coreHasNeon()) return 0;
    int64_t sx = x, sy = y;
    // Positions are 16.16 fixed point and `stride` counts pixels, not bytes.
    auto tap = [&](int64_t px, int64_t py) {
        return pixels + std::ptrdiff_t(py >> 16) * stride + std::ptrdiff_t(px >> 16);
    };
    // Keeps the top 7 of the 16 fraction bits: 0x1C000 (1.75) gives 0x60, which is 96 of 128.
    auto fraction = [](int64_t p) { return uint32_t((p >> 9) & 0x7F); };
    int i = 0;
    for (; i + 2 <= count; i += 2, sx += 2 * ux, sy += 2 * uy) {
        const int64_t nx = sx + ux, ny = sy + uy;
        const uint32_t* a = tap(sx, sy);
        const uint32_t* b = tap(nx, ny);
        const uint16x8_t both = vcombine_u16(weighTaps(a, a + stride, fraction(sx), fraction(sy)),
                                             weighTaps(b, b + stride, fraction(nx), fraction(ny)));
        vst1_u32(out + i, vreinterpret_u32_u8(vmovn_u16(both)));
    }
    // Hands back the position of step i, so the caller can go on from there; a count of 7 leaves
    // one step.
    x = sx;
    y = sy;
    return i;
}

int weighColumnsNeon(const uint16_t* blend, const int32_t* left, const int32_t* right,
                     const uint32_t* weights, int count, uint32_t* out) {
    if (!coreHasNeon()) return 0;
    // The low half of a weight belongs to the left tap, the high half to the right. The two
    // indices are separate, so the taps need not be neighbours.
    auto weigh = [&](int k) {
        const uint16x4_t l = vld1_u16(blend + std::ptrdiff_t(left[k]) * 4);
        const uint16x4_t r = vld1_u16(blend + std::ptrdiff_t(right[k]) * 4);
        const uint32x4_t sum =
            vmlal_n_u16(vmull_n_u16(l, uint16_t(weights[k] & 0xFFFF)), r, uint16_t(weights[k] >> 16));
        return vshrn_n_u32(sum, 14);
    };
    int i = 0;
    for (; i + 2 <= count; i += 2)
        vst1_u32(out + i, vreinterpret_u32_u8(vmovn_u16(vcombine_u16(weigh(i), weigh(i + 1)))));
    return i;
}

// `dy` must lie in 0 to 128; a lane then reaches at most 255 · 128 = 32640, which fits 16 bits.
int blendRowsNeon(const uint32_t* top, const uint32_t* bottom, int count, int dy, uint16_t* out) {
    if (!coreHasNeon()) return 0;
    const uint8x8_t wt = vdup_n_u8(uint8_t(128 - dy)), wb = vdup_n_u8(uint8_t(dy));
    int k = 0;
    for (; k + 4 <= count; k += 4) {
        const uint8x16_t a = vreinterpretq_u8_u32(vld1q_u32(top + k));
        const uint8x16_t b = vreinterpretq_u8_u32(vld1q_u32(bottom + k));
        uint16_t* o = out + std::ptrdiff_t(k) * 4;
        vst1q_u16(o, vmlal_u8(vmull_u8(vget_low_u8(a), wt), vget_low_u8(b), wb));
        vst1q_u16(o + 8, vmlal_u8(vmull_u8(vget_high_u8(a), wt), vget_high_u8(b), wb));
    }
    return k;
}

// Premultiplied source-over: source plus destination times (255 - source alpha). `factors`, when
// given, scales b, g, r and a first, so the shortcuts below test the scaled pixels.
int overRowNeon(const uint32_t* src, uint32_t* dst, int count, const uint8_t* factors) {
    if (!coreHasNeon()) return 0;
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        // Eight pixels as planes b, g, r, a.
        uint8x8x4_t s = vld4_u8(reinterpret_cast<const uint8_t*>(src + x));
        if (factors) {
            for (int c = 0; c < 4; ++c)
                s.val[c] = neon::mulBytes(s.val[c], vdup_n_u8(factors[c]));
        }
        auto* d = reinterpret_cast<uint8_t*>(dst + x);
        // At alpha 255 nothing of the destination remains, so it need not be read.
        if (neon::allOnes(s.val[3])) {
            vst4_u8(d, s);
            continue;
        }
        // Colour is tested along with alpha, because a pixel with alpha 0 and some colour still
        // adds to the destination.
        if (neon::allZero(vorr_u8(vorr_u8(s.val[0], s.val[1]), vorr_u8(s.val[2], s.val[3])))) continue;
        uint8x8x4_t under = vld4_u8(d);
        const uint8x8_t keep = vmvn_u8(s.val[3]);
        for (int c = 0; c < 4; ++c)
            under.val[c] = vqadd_u8(s.val[c], neon::mulBytes(under.val[c], keep));
        vst4_u8(d, under);
    }
    return x;
}

#else

// Leaves x and y unchanged, so the caller starts at the first step.
int sampleTurnedNeon(const uint32_t*, int, int64_t&, int64_t&, int64_t, int64_t, int, uint32_t*) {
    return 0;
}
int weighColumnsNeon(const uint16_t*, const int32_t*, const int32_t*, const uint32_t*, int, uint32_t*) {
    return 0;
}
int blendRowsNeon(const uint32_t*, const uint32_t*, int, int, uint16_t*) {
    return 0;
}
int overRowNeon(const uint32_t*, uint32_t*, int, const uint8_t*) {
    return 0;
}

#endif

} // namespace fw
