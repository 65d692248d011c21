#include "fw/render/BilinearSampler.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace fw {

namespace {

#if !defined(__SSE2__)
// Two channels of a pixel 32 bits apart, so that one 64-bit multiply weighs both.
inline uint64_t spreadLow(uint32_t p) {
    return (uint64_t(p & 0x00FF0000u) << 16) | (p & 0x000000FFu);
}
inline uint64_t spreadHigh(uint32_t p) {
    return (uint64_t(p & 0xFF000000u) << 8) | ((p >> 8) & 0x000000FFu);
}
#endif

} // namespace

void BilinearSampler::sampleRow(int u, int v, int count, uint32_t* out) const {
    const FixedAffine& t = m_transform;
    // The pixel centre through the transform, rounded as pixman rounds it.
    const int64_t cu = (int64_t(u) << 16) + 0x8000, cv = (int64_t(v) << 16) + 0x8000;
    int64_t x = (int64_t(t.xx) * cu + int64_t(t.xy) * cv + int64_t(t.x0) * 65536 + 0x8000) >> 16;
    int64_t y = (int64_t(t.yx) * cu + int64_t(t.yy) * cv + int64_t(t.y0) * 65536 + 0x8000) >> 16;
    const int64_t ux = t.xx, uy = t.yx;
    const int w = m_width, h = m_height;
    for (int i = 0; i < count; ++i, x += ux, y += uy) {
        const int64_t sx = x - 0x8000, sy = y - 0x8000;
        const int64_t x1 = sx >> 16, y1 = sy >> 16;
        const uint32_t distx = uint32_t((sx >> 9) & 0x7F) << 1, disty = uint32_t((sy >> 9) & 0x7F) << 1;
        // Taps beyond the picture read its edge pixels.
        const int left = int(std::clamp<int64_t>(x1, 0, w - 1)),
                  right = int(std::clamp<int64_t>(x1 + 1, 0, w - 1));
        const uint32_t* top = m_pixels + std::ptrdiff_t(std::clamp<int64_t>(y1, 0, h - 1)) * m_stride;
        const uint32_t* bottom = m_pixels + std::ptrdiff_t(std::clamp<int64_t>(y1 + 1, 0, h - 1)) * m_stride;
        const uint32_t tl = top[left], tr = top[right], bl = bottom[left], br = bottom[right];
        if ((tl | tr | bl | br) == 0) {
            out[i] = 0;
            continue;
        }
#if defined(__SSE2__)
        // The same sum with 7-bit weights (the 8-bit ones are these doubled), rows first, in 16-bit lanes.
        const __m128i zero = _mm_setzero_si128();
        const __m128i upper = _mm_unpacklo_epi8(
            _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(tl)), _mm_cvtsi32_si128(int(tr))), zero);
        const __m128i lower = _mm_unpacklo_epi8(
            _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(bl)), _mm_cvtsi32_si128(int(br))), zero);
        const short dy = short(disty >> 1), dx = short(distx >> 1);
        const __m128i column = _mm_add_epi16(_mm_mullo_epi16(upper, _mm_set1_epi16(short(128 - dy))),
                                             _mm_mullo_epi16(lower, _mm_set1_epi16(dy)));
        // (left, right) pairs per channel, weighed and summed by one multiply-add.
        const __m128i pairs = _mm_unpacklo_epi16(column, _mm_srli_si128(column, 8));
        const __m128i sums =
            _mm_madd_epi16(pairs, _mm_set1_epi32(int(uint32_t(uint16_t(dx)) << 16 | uint16_t(128 - dx))));
        const __m128i channels = _mm_srli_epi32(sums, 14);
        const __m128i packed = _mm_packs_epi32(channels, zero);
        out[i] = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(packed, zero)));
#else
        const uint64_t wtl = uint64_t(256 - distx) * (256 - disty), wtr = uint64_t(distx) * (256 - disty);
        const uint64_t wbl = uint64_t(256 - distx) * disty, wbr = uint64_t(distx) * disty;
        const uint64_t lo =
            spreadLow(tl) * wtl + spreadLow(tr) * wtr + spreadLow(bl) * wbl + spreadLow(br) * wbr;
        const uint64_t hi =
            spreadHigh(tl) * wtl + spreadHigh(tr) * wtr + spreadHigh(bl) * wbl + spreadHigh(br) * wbr;
        // Each sum is at most 255 · 65536; its top byte is the channel.
        out[i] = uint32_t(((hi >> 48) & 0xFF) << 24 | ((lo >> 48) & 0xFF) << 16 | ((hi >> 16) & 0xFF) << 8 |
                          ((lo >> 16) & 0xFF));
#endif
    }
}

} // namespace fw
