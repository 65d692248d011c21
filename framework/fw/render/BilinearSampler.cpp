#include "fw/render/BilinearSampler.h"

#include "fw/render/Avx2Kernels.h"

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

// Narrows the steps [i0, i1) to those with lo <= a + i·d < hi (i1 <= i0 when none); `magnitude` divides by
// |d|.
void keepSteps(int64_t a, int64_t d, const Divisor& magnitude, int64_t lo, int64_t hi, int& i0, int& i1) {
    int64_t first = i0, end = i1;
    if (d == 0) {
        if (a < lo || a >= hi) end = first;
    } else if (d > 0) {
        first = std::max(first, magnitude.ceilOf(lo - a));
        end = std::min(end, magnitude.ceilOf(hi - a));
    } else {
        first = std::max(first, magnitude.floorOf(a - hi) + 1);
        end = std::min(end, magnitude.floorOf(a - lo) + 1);
    }
    i0 = int(first);
    i1 = int(std::max(first, end));
}

constexpr int64_t kFarTap = int64_t(1) << 50;

#if defined(__SSE2__)
// The weights as ready lanes, one load each instead of a broadcast per sample.
struct WeightLanes {
    __m128i upper[128], lower[128], across[128];
};

const WeightLanes& weightLanes() {
    static const WeightLanes lanes = [] {
        WeightLanes made;
        for (int d = 0; d < 128; ++d) {
            made.upper[d] = _mm_set1_epi16(short(128 - d));
            made.lower[d] = _mm_set1_epi16(short(d));
            made.across[d] = _mm_set1_epi32(int((uint32_t(d) << 16) | uint32_t(128 - d)));
        }
        return made;
    }();
    return lanes;
}

// The channel sums (32-bit lanes) of the taps (left, right) of the upper and lower rows, two pixels in the
// low 8 bytes of each, with 7-bit weights, rows first, in 16-bit lanes; every sum is exact, so the order does
// not matter.
inline __m128i weighLanes(__m128i upper, __m128i lower, uint32_t dx, uint32_t dy, const WeightLanes& w) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i column = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(upper, zero), w.upper[dy]),
                                         _mm_mullo_epi16(_mm_unpacklo_epi8(lower, zero), w.lower[dy]));
    // (left, right) pairs per channel, weighed and summed by one multiply-add.
    const __m128i pairs = _mm_unpacklo_epi16(column, _mm_srli_si128(column, 8));
    return _mm_srli_epi32(_mm_madd_epi16(pairs, w.across[dx]), 14);
}

inline __m128i weighAt(const uint32_t* top, const uint32_t* bottom, uint32_t dx, uint32_t dy,
                       const WeightLanes& w) {
    return weighLanes(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top)),
                      _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bottom)), dx, dy, w);
}

inline uint32_t weighTaps(uint32_t tl, uint32_t tr, uint32_t bl, uint32_t br, uint32_t dx, uint32_t dy) {
    const __m128i sums = weighLanes(
        _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(tl)), _mm_cvtsi32_si128(int(tr))),
        _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(bl)), _mm_cvtsi32_si128(int(br))), dx, dy, weightLanes());
    const __m128i packed = _mm_packs_epi32(sums, sums);
    return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(packed, packed)));
}
#else
inline uint32_t weighTaps(uint32_t tl, uint32_t tr, uint32_t bl, uint32_t br, uint32_t dx, uint32_t dy) {
    if ((tl | tr | bl | br) == 0) return 0;
    const uint64_t wtl = uint64_t(128 - dx) * (128 - dy), wtr = uint64_t(dx) * (128 - dy);
    const uint64_t wbl = uint64_t(128 - dx) * dy, wbr = uint64_t(dx) * dy;
    const uint64_t lo = spreadLow(tl) * wtl + spreadLow(tr) * wtr + spreadLow(bl) * wbl + spreadLow(br) * wbr;
    const uint64_t hi =
        spreadHigh(tl) * wtl + spreadHigh(tr) * wtr + spreadHigh(bl) * wbl + spreadHigh(br) * wbr;
    // Each sum is at most 255 · 16384; bits 14 to 21 are the channel.
    return uint32_t(((hi >> 46) & 0xFF) << 24 | ((lo >> 46) & 0xFF) << 16 | ((hi >> 14) & 0xFF) << 8 |
                    ((lo >> 14) & 0xFF));
}
#endif

} // namespace

void BilinearSampler::start(int u, int v, int64_t& sx, int64_t& sy) const {
    const FixedAffine& t = m_transform;
    // The pixel centre through the transform, rounded as pixman rounds it, less half a texel: the left and
    // top taps are its whole part.
    const int64_t cu = (int64_t(u) << 16) + 0x8000, cv = (int64_t(v) << 16) + 0x8000;
    sx = ((int64_t(t.xx) * cu + int64_t(t.xy) * cv + int64_t(t.x0) * 65536 + 0x8000) >> 16) - 0x8000;
    sy = ((int64_t(t.yx) * cu + int64_t(t.yy) * cv + int64_t(t.y0) * 65536 + 0x8000) >> 16) - 0x8000;
}

void BilinearSampler::narrowToContent(int v, int& u1, int& u2) const {
    int inside1 = 0, inside2 = 0;
    narrowRow(v, u1, u2, inside1, inside2);
}

void BilinearSampler::narrowRow(int v, int& u1, int& u2, int& inside1, int& inside2) const {
    const pixman_box32_t& c = m_content;
    if (c.x2 <= c.x1 || c.y2 <= c.y1 || u2 <= u1) {
        u2 = u1;
        inside1 = inside2 = u1;
        return;
    }
    int64_t sx = 0, sy = 0;
    start(u1, v, sx, sy);
    int i0 = 0, i1 = u2 - u1;
    if (m_outline) {
        // The outline lies within the content box.
        m_outline->narrow(sx, sy, i0, i1);
    } else {
        // Either tap in the content; beyond a side of the picture the content touches, the clamped taps are
        // in it.
        const int64_t xlo = c.x1 == 0 ? -kFarTap : int64_t(c.x1 - 1) << 16;
        const int64_t xhi = c.x2 == m_width ? kFarTap : int64_t(c.x2) << 16;
        const int64_t ylo = c.y1 == 0 ? -kFarTap : int64_t(c.y1 - 1) << 16;
        const int64_t yhi = c.y2 == m_height ? kFarTap : int64_t(c.y2) << 16;
        keepSteps(sx, m_transform.xx, m_stepX, xlo, xhi, i0, i1);
        keepSteps(sy, m_transform.yx, m_stepY, ylo, yhi, i0, i1);
    }
    i1 = std::max(i0, i1);
    int in0 = i0, in1 = i1;
    // The steps whose taps are inside are one run along the row: both ends inside, all are.
    const int64_t ux = m_transform.xx, uy = m_transform.yx;
    if (in0 < in1 &&
        !(tapsInside(sx + in0 * ux, sy + in0 * uy) && tapsInside(sx + (in1 - 1) * ux, sy + (in1 - 1) * uy))) {
        if (m_width < 2 || m_height < 2) {
            in1 = in0;
        } else {
            keepSteps(sx, ux, m_stepX, 0, int64_t(m_width - 1) << 16, in0, in1);
            keepSteps(sy, uy, m_stepY, 0, int64_t(m_height - 1) << 16, in0, in1);
        }
    }
    inside1 = u1 + in0;
    inside2 = u1 + std::max(in0, in1);
    u2 = u1 + i1;
    u1 += i0;
}

void BilinearSampler::narrowToTapsIn(const pixman_box32_t& box, int v, int& u1, int& u2) const {
    if (box.x2 - box.x1 < 2 || box.y2 - box.y1 < 2 || u2 <= u1) {
        u2 = u1;
        return;
    }
    int64_t sx = 0, sy = 0;
    start(u1, v, sx, sy);
    int i0 = 0, i1 = u2 - u1;
    keepSteps(sx, m_transform.xx, m_stepX, int64_t(box.x1) << 16, int64_t(box.x2 - 1) << 16, i0, i1);
    keepSteps(sy, m_transform.yx, m_stepY, int64_t(box.y1) << 16, int64_t(box.y2 - 1) << 16, i0, i1);
    u2 = u1 + i1;
    u1 += i0;
}

void BilinearSampler::narrowToInside(int v, int& u1, int& u2) const {
    narrowToTapsIn(pixman_box32_t{0, 0, m_width, m_height}, v, u1, u2);
}

bool BilinearSampler::compositeInside(const uint64_t* pairs, int pairStride, int u, int v, int count,
                                      const uint8_t* factors, uint32_t* dst) const {
    if (!m_wideSafe || !pairs || int64_t(m_height) * pairStride >= (int64_t(1) << 30)) return false;
    int64_t x = 0, y = 0;
    start(u, v, x, y);
    // The pairs a few rows down are fetched ahead: a turned row's taps cross picture lines that no hardware
    // prefetcher follows.
    constexpr int kRowsAhead = 6;
    const std::ptrdiff_t ahead = std::ptrdiff_t((int64_t(m_transform.yy) * kRowsAhead) >> 16) * pairStride +
                                 std::ptrdiff_t((int64_t(m_transform.xy) * kRowsAhead) >> 16);
    return overTurnedAvx2(pairs, pairStride, x, y, m_transform.xx, m_transform.yx, count, factors, dst,
                          ahead);
}

int BilinearSampler::sampleInside(int i, int end, int64_t& x, int64_t& y, uint32_t* out) const {
    const int64_t ux = m_transform.xx, uy = m_transform.yx;
    const std::ptrdiff_t stride = m_stride;
    int64_t sx = x, sy = y;
    auto tap = [&](int64_t px, int64_t py) {
        return m_pixels + std::ptrdiff_t(py >> 16) * stride + std::ptrdiff_t(px >> 16);
    };
    auto dx = [](int64_t px) { return uint32_t((px >> 9) & 0x7F); };
    if (m_wideSafe) i += sampleTurnedAvx2(m_pixels, m_stride, sx, sy, ux, uy, end - i, out + i);
#if defined(__SSE2__)
    const WeightLanes& w = weightLanes();
    for (; i + 2 <= end; i += 2, sx += 2 * ux, sy += 2 * uy) {
        const int64_t nx = sx + ux, ny = sy + uy;
        const uint32_t* a = tap(sx, sy);
        const uint32_t* b = tap(nx, ny);
        const __m128i both = _mm_packs_epi32(weighAt(a, a + stride, dx(sx), dx(sy), w),
                                             weighAt(b, b + stride, dx(nx), dx(ny), w));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(both, both));
    }
#endif
    for (; i < end; ++i, sx += ux, sy += uy) {
        const uint32_t* a = tap(sx, sy);
        out[i] = weighTaps(a[0], a[1], a[stride], a[stride + 1], dx(sx), dx(sy));
    }
    x = sx;
    y = sy;
    return i;
}

void BilinearSampler::sampleRow(int u, int v, int count, uint32_t* out) const {
    int64_t x = 0, y = 0;
    start(u, v, x, y);
    const int64_t ux = m_transform.xx, uy = m_transform.yx;
    const int w = m_width, h = m_height;
    // Where all four taps lie inside the picture, no clamping is needed and each pair of taps is one load.
    int inner0 = 0, inner1 = count;
    keepSteps(x, ux, m_stepX, 0, int64_t(w - 1) << 16, inner0, inner1);
    keepSteps(y, uy, m_stepY, 0, int64_t(h - 1) << 16, inner0, inner1);
    if (inner1 <= inner0) inner0 = inner1 = count;
    for (int i = 0; i < count; ++i, x += ux, y += uy) {
        if (i == inner0) {
            i = sampleInside(i, inner1, x, y, out);
            if (i == count) break;
        }
        const int64_t x1 = x >> 16, y1 = y >> 16;
        // Taps beyond the picture read its edge pixels.
        const int left = int(std::clamp<int64_t>(x1, 0, w - 1)),
                  right = int(std::clamp<int64_t>(x1 + 1, 0, w - 1));
        const uint32_t* top = m_pixels + std::ptrdiff_t(std::clamp<int64_t>(y1, 0, h - 1)) * m_stride;
        const uint32_t* bottom = m_pixels + std::ptrdiff_t(std::clamp<int64_t>(y1 + 1, 0, h - 1)) * m_stride;
        out[i] = weighTaps(top[left], top[right], bottom[left], bottom[right], uint32_t((x >> 9) & 0x7F),
                           uint32_t((y >> 9) & 0x7F));
    }
}

} // namespace fw
