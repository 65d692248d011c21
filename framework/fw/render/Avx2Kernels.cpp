#include "fw/render/Avx2Kernels.h"

#include "fw/image/NeonPixels.h"
#include "fw/render/Avx512Kernels.h"
#include "fw/render/NeonKernels.h"

#if (defined(__x86_64__) || defined(__i386__)) && !defined(FW_PORTABLE_PIXELS)
#define FW_AVX2_KERNELS 1
#include <immintrin.h>
#endif

namespace fw {

namespace {

#if defined(FW_AVX2_KERNELS)
bool coreHasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#else
// On ARM the kernels of this file's names run on NEON's 128 bits (NeonKernels.h).
bool coreHasAvx2() {
    return coreHasNeon();
}
#endif

VectorWidth g_requested = VectorWidth::Widest;

} // namespace

VectorWidth getVectorWidth() {
    if (g_requested == VectorWidth::Narrow || !coreHasAvx2()) return VectorWidth::Narrow;
    return g_requested == VectorWidth::Widest && coreHasAvx512() ? VectorWidth::Widest : VectorWidth::Wide;
}

void setVectorWidth(VectorWidth width) {
    g_requested = width;
}

#if defined(FW_AVX2_KERNELS)

#define FW_AVX2 __attribute__((target("avx2")))

namespace {

// a · b / 255 per 16-bit lane, rounded to the nearest as pixman rounds it.
FW_AVX2 inline __m256i mulLanes(__m256i a, __m256i b) {
    return _mm256_mulhi_epu16(_mm256_adds_epu16(_mm256_mullo_epi16(a, b), _mm256_set1_epi16(0x80)),
                              _mm256_set1_epi16(0x0101));
}

FW_AVX2 inline __m256i modulateLanes(__m256i pixels, __m256i factors) {
    const __m256i zero = _mm256_setzero_si256();
    return _mm256_packus_epi16(mulLanes(_mm256_unpacklo_epi8(pixels, zero), factors),
                               mulLanes(_mm256_unpackhi_epi8(pixels, zero), factors));
}

// The 64 bits at base + a | b, c | d (32-bit units): four scattered loads, much faster than a gather on some
// cores.
FW_AVX2 inline __m256i loadFour(const uint32_t* base, int32_t a, int32_t b, int32_t c, int32_t d) {
    auto pair = [](const uint32_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); };
    const __m128i low = _mm_unpacklo_epi64(pair(base + a), pair(base + b));
    const __m128i high = _mm_unpacklo_epi64(pair(base + c), pair(base + d));
    return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
}

// Channels b, r (even) or g, a (odd) of four taps, two to a 32-bit lane, weighed down the rows then across:
// one 16-bit sample channel per half of each lane.
FW_AVX2 inline __m256i weighChannels(__m256i upperLeft, __m256i upperRight, __m256i lowerLeft,
                                     __m256i lowerRight, __m256i upperWeight, __m256i lowerWeight,
                                     __m256i acrossLow, __m256i acrossHigh) {
    const __m256i left = _mm256_add_epi16(_mm256_mullo_epi16(upperLeft, upperWeight),
                                          _mm256_mullo_epi16(lowerLeft, lowerWeight));
    const __m256i right = _mm256_add_epi16(_mm256_mullo_epi16(upperRight, upperWeight),
                                           _mm256_mullo_epi16(lowerRight, lowerWeight));
    const __m256i low =
        _mm256_srli_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(left, right), acrossLow), 14);
    const __m256i high =
        _mm256_srli_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(left, right), acrossHigh), 14);
    return _mm256_packs_epi32(low, high);
}

// Four pixels of weighed column pairs: the channels of pixels 0, 1 | 2, 3 as 16-bit lanes.
FW_AVX2 inline __m256i weighFourColumns(const uint32_t* columns, const int32_t* left, const int32_t* right,
                                        const uint32_t* weights) {
    const __m256i l = loadFour(columns, 2 * left[0], 2 * left[1], 2 * left[2], 2 * left[3]);
    const __m256i r = loadFour(columns, 2 * right[0], 2 * right[1], 2 * right[2], 2 * right[3]);
    const __m256i w = _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(weights)));
    const __m256i low = _mm256_srli_epi32(
        _mm256_madd_epi16(_mm256_unpacklo_epi16(l, r),
                          _mm256_permutevar8x32_epi32(w, _mm256_setr_epi32(0, 0, 0, 0, 2, 2, 2, 2))),
        14);
    const __m256i high = _mm256_srli_epi32(
        _mm256_madd_epi16(_mm256_unpackhi_epi16(l, r),
                          _mm256_permutevar8x32_epi32(w, _mm256_setr_epi32(1, 1, 1, 1, 3, 3, 3, 3))),
        14);
    return _mm256_packs_epi32(low, high);
}

// 255 - alpha of the pixels 0, 1 (`high`: 2, 3) of each half, in every 16-bit lane of their channels: the
// layout of the pixels unpacked to 16 bits, taken straight from the bytes.
FW_AVX2 inline __m256i inverseAlpha(__m256i pixels, bool high) {
    const __m256i pick = high ? _mm256_broadcastsi128_si256(_mm_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15,
                                                                          -1, 15, -1, 15, -1, 15, -1))
                              : _mm256_broadcastsi128_si256(
                                    _mm_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1));
    return _mm256_xor_si256(_mm256_shuffle_epi8(pixels, pick), _mm256_set1_epi16(0xFF));
}

// The positions of eight steps of a turned row.
struct TurnedSteps {
    __m256i px, py;
};

// The eight bilinear samples from the positions `at`, in order; `bottom` is one row below `pixels`. Lanes
// cleared in `keep` read the picture's first taps instead.
FW_AVX2 inline __m256i sampleEight(const uint32_t* pixels, const uint32_t* bottom, __m256i rowStride,
                                   const TurnedSteps& at, __m256i keep) {
    const __m256i fraction = _mm256_set1_epi32(0x7F), whole = _mm256_set1_epi32(0x00800080);
    const __m256i whole32 = _mm256_set1_epi32(128), evenBytes = _mm256_set1_epi32(0x00FF00FF);
    const __m256i index = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(at.py, 16), rowStride),
                                           _mm256_srai_epi32(at.px, 16));
    alignas(32) int32_t i[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(i), _mm256_and_si256(index, keep));
    // The (left, right) pairs of four steps a load.
    const __m256 t0 = _mm256_castsi256_ps(loadFour(pixels, i[0], i[1], i[2], i[3]));
    const __m256 t1 = _mm256_castsi256_ps(loadFour(pixels, i[4], i[5], i[6], i[7]));
    const __m256 b0 = _mm256_castsi256_ps(loadFour(bottom, i[0], i[1], i[2], i[3]));
    const __m256 b1 = _mm256_castsi256_ps(loadFour(bottom, i[4], i[5], i[6], i[7]));
    // The taps of steps 0, 1, 4, 5 | 2, 3, 6, 7; the weights are put in the same order.
    const __m256i tl = _mm256_castps_si256(_mm256_shuffle_ps(t0, t1, 0x88));
    const __m256i tr = _mm256_castps_si256(_mm256_shuffle_ps(t0, t1, 0xDD));
    const __m256i bl = _mm256_castps_si256(_mm256_shuffle_ps(b0, b1, 0x88));
    const __m256i br = _mm256_castps_si256(_mm256_shuffle_ps(b0, b1, 0xDD));
    const __m256i dx =
        _mm256_and_si256(_mm256_srli_epi32(_mm256_permute4x64_epi64(at.px, 0xD8), 9), fraction);
    const __m256i dy =
        _mm256_and_si256(_mm256_srli_epi32(_mm256_permute4x64_epi64(at.py, 0xD8), 9), fraction);
    // Row weights in both 16-bit halves; column weights (left, right) as one pair.
    const __m256i lowerWeight = _mm256_or_si256(dy, _mm256_slli_epi32(dy, 16));
    const __m256i upperWeight = _mm256_sub_epi16(whole, lowerWeight);
    const __m256i across = _mm256_or_si256(_mm256_sub_epi32(whole32, dx), _mm256_slli_epi32(dx, 16));
    const __m256i acrossLow = _mm256_unpacklo_epi32(across, across);
    const __m256i acrossHigh = _mm256_unpackhi_epi32(across, across);
    const __m256i evens = weighChannels(_mm256_and_si256(tl, evenBytes), _mm256_and_si256(tr, evenBytes),
                                        _mm256_and_si256(bl, evenBytes), _mm256_and_si256(br, evenBytes),
                                        upperWeight, lowerWeight, acrossLow, acrossHigh);
    const __m256i odds =
        weighChannels(_mm256_srli_epi16(tl, 8), _mm256_srli_epi16(tr, 8), _mm256_srli_epi16(bl, 8),
                      _mm256_srli_epi16(br, 8), upperWeight, lowerWeight, acrossLow, acrossHigh);
    return _mm256_permute4x64_epi64(_mm256_or_si256(evens, _mm256_slli_epi32(odds, 8)), 0xD8);
}

FW_AVX2 inline TurnedSteps firstSteps(int64_t x, int64_t y, int64_t ux, int64_t uy) {
    const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    return TurnedSteps{_mm256_add_epi32(_mm256_set1_epi32(int32_t(x)),
                                        _mm256_mullo_epi32(steps, _mm256_set1_epi32(int32_t(ux)))),
                       _mm256_add_epi32(_mm256_set1_epi32(int32_t(y)),
                                        _mm256_mullo_epi32(steps, _mm256_set1_epi32(int32_t(uy))))};
}

// src OVER dst, eight pixels, rounded as pixman rounds.
FW_AVX2 inline __m256i overEight(__m256i s, __m256i d) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i low = mulLanes(_mm256_unpacklo_epi8(d, zero), inverseAlpha(s, false));
    const __m256i high = mulLanes(_mm256_unpackhi_epi8(d, zero), inverseAlpha(s, true));
    return _mm256_adds_epu8(s, _mm256_packus_epi16(low, high));
}

// The sums of the four taps of two steps (one a half) of a turned row from the paired picture layout, each
// channel less 128 as 32 bits; `down` and `across` hold the steps' weights in every lane of their halves.
FW_AVX2 inline __m256i sumOfTwoSteps(const uint64_t* first, const uint64_t* second, __m256i planar,
                                     __m256i down, __m256i across) {
    const __m256i taps = _mm256_shuffle_epi8(
        _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(first))),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(second)), 1),
        planar);
    // Flipped bytes are the taps less 128, so each sum is less 128 · 128 down and 2^21 across; the exact
    // shift takes 128 off the sample, which the caller's flip gives back.
    return _mm256_srai_epi32(_mm256_madd_epi16(_mm256_maddubs_epi16(down, taps), across), 14);
}

FW_AVX2 inline __m256i factorLanesOf(const uint8_t* factors) {
    return _mm256_set1_epi64x(int64_t(uint64_t(factors[0]) | uint64_t(factors[1]) << 16 |
                                      uint64_t(factors[2]) << 32 | uint64_t(factors[3]) << 48));
}

} // namespace

FW_AVX2 int sampleTurnedAvx2(const uint32_t* pixels, int stride, int64_t& x, int64_t& y, int64_t ux,
                             int64_t uy, int count, uint32_t* out) {
    const int groups = count / 8;
    if (groups == 0 || getVectorWidth() == VectorWidth::Narrow) return 0;
    TurnedSteps at = firstSteps(x, y, ux, uy);
    const __m256i stepX = _mm256_set1_epi32(int32_t(ux * 8)), stepY = _mm256_set1_epi32(int32_t(uy * 8));
    const __m256i rowStride = _mm256_set1_epi32(stride), all = _mm256_set1_epi32(-1);
    const uint32_t* bottom = pixels + stride;
    for (int g = 0; g < groups; ++g) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 8 * g),
                            sampleEight(pixels, bottom, rowStride, at, all));
        at.px = _mm256_add_epi32(at.px, stepX);
        at.py = _mm256_add_epi32(at.py, stepY);
    }
    x += int64_t(groups) * 8 * ux;
    y += int64_t(groups) * 8 * uy;
    return groups * 8;
}

FW_AVX2 bool overTurnedAvx2(const uint64_t* pairs, int stride, int64_t x, int64_t y, int64_t ux, int64_t uy,
                            int count, const uint8_t* factors, uint32_t* dst, std::ptrdiff_t ahead) {
    if (count <= 0) return false;
    const VectorWidth width = getVectorWidth();
    if (width == VectorWidth::Widest)
        return overTurnedAvx512(pairs, stride, x, y, ux, uy, count, factors, dst, ahead);
    if (width == VectorWidth::Narrow) return false;
    TurnedSteps at = firstSteps(x, y, ux, uy);
    const __m256i stepX = _mm256_set1_epi32(int32_t(ux * 8)), stepY = _mm256_set1_epi32(int32_t(uy * 8));
    const __m256i rowStride = _mm256_set1_epi32(stride), all = _mm256_set1_epi32(-1);
    const __m256i factorLanes = factors ? factorLanesOf(factors) : all;
    const __m256i alphaBytes = _mm256_set1_epi32(int(0xFF000000u)), flip = _mm256_set1_epi8(char(0x80));
    const __m256i fraction = _mm256_set1_epi32(0x7F), whole = _mm256_set1_epi32(128);
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    // Taps (top left, below it, top right, below it) to channel b of all four, then g, r and a.
    const __m256i planar =
        _mm256_broadcastsi128_si256(_mm_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15));
    for (int i = 0; i < count; i += 8) {
        const int left = count - i;
        // In a last group of fewer than eight, the lanes past the row's end read taps that exist and leave
        // their pixels alone.
        const __m256i keep = left >= 8 ? all : _mm256_cmpgt_epi32(_mm256_set1_epi32(left), lanes);
        const __m256i index =
            _mm256_and_si256(_mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(at.py, 16), rowStride),
                                              _mm256_srai_epi32(at.px, 16)),
                             keep);
        alignas(32) uint32_t k[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(k), index);
        // Every other step's taps some rows down: a turned row crosses picture lines that no hardware
        // prefetcher follows, and the lines the rows below read are not yet in the cache.
        for (int q = 0; q < 8; q += 2)
            _mm_prefetch(reinterpret_cast<const char*>(pairs + k[q] + ahead), _MM_HINT_T0);
        const __m256i dx = _mm256_and_si256(_mm256_srli_epi32(at.px, 9), fraction);
        const __m256i dy = _mm256_and_si256(_mm256_srli_epi32(at.py, 9), fraction);
        at.px = _mm256_add_epi32(at.px, stepX);
        at.py = _mm256_add_epi32(at.py, stepY);
        // Row weights (upper, lower) as byte pairs in both halves; column weights (left, right) as 16-bit
        // pairs.
        const __m256i rows = _mm256_or_si256(_mm256_sub_epi32(whole, dy), _mm256_slli_epi32(dy, 8));
        const __m256i down = _mm256_or_si256(rows, _mm256_slli_epi32(rows, 16));
        const __m256i across = _mm256_or_si256(_mm256_sub_epi32(whole, dx), _mm256_slli_epi32(dx, 16));
        // Vector v holds steps v and v + 4, one to a half: their weights are lane v of each half (no shuffle
        // across the halves), and packing the four gives the eight samples in order.
        const __m256i sum0 =
            sumOfTwoSteps(pairs + k[0], pairs + k[4], planar, _mm256_shuffle_epi32(down, 0x00),
                          _mm256_shuffle_epi32(across, 0x00));
        const __m256i sum1 =
            sumOfTwoSteps(pairs + k[1], pairs + k[5], planar, _mm256_shuffle_epi32(down, 0x55),
                          _mm256_shuffle_epi32(across, 0x55));
        const __m256i sum2 =
            sumOfTwoSteps(pairs + k[2], pairs + k[6], planar, _mm256_shuffle_epi32(down, 0xAA),
                          _mm256_shuffle_epi32(across, 0xAA));
        const __m256i sum3 =
            sumOfTwoSteps(pairs + k[3], pairs + k[7], planar, _mm256_shuffle_epi32(down, 0xFF),
                          _mm256_shuffle_epi32(across, 0xFF));
        __m256i s = _mm256_packs_epi16(_mm256_packs_epi32(sum0, sum1), _mm256_packs_epi32(sum2, sum3));
        s = _mm256_xor_si256(s, flip);
        if (factors) s = modulateLanes(s, factorLanes);
        auto* out = reinterpret_cast<__m256i*>(dst + i);
        if (left >= 8) {
            if (_mm256_testc_si256(s, alphaBytes)) {
                _mm256_storeu_si256(out, s);
            } else if (!_mm256_testz_si256(s, all)) {
                _mm256_storeu_si256(out, overEight(s, _mm256_loadu_si256(out)));
            }
        } else {
            auto* d = reinterpret_cast<int*>(dst + i);
            _mm256_maskstore_epi32(d, keep, overEight(s, _mm256_maskload_epi32(d, keep)));
        }
    }
    return true;
}

FW_AVX2 int weighColumnsAvx2(const uint16_t* blend, const int32_t* left, const int32_t* right,
                             const uint32_t* weights, int count, uint32_t* out) {
    const VectorWidth width = getVectorWidth();
    if (width == VectorWidth::Narrow) return 0;
    const auto* columns = reinterpret_cast<const uint32_t*>(blend);
    int i = width == VectorWidth::Widest ? weighColumnsAvx512(blend, left, right, weights, count, out) : 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i pixels =
            _mm256_packus_epi16(weighFourColumns(columns, left + i, right + i, weights + i),
                                weighFourColumns(columns, left + i + 4, right + i + 4, weights + i + 4));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_permute4x64_epi64(pixels, 0xD8));
    }
    return i;
}

FW_AVX2 int blendRowsAvx2(const uint32_t* top, const uint32_t* bottom, int count, int dy, uint16_t* out) {
    const VectorWidth width = getVectorWidth();
    if (width == VectorWidth::Narrow) return 0;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i wt = _mm256_set1_epi16(short(128 - dy)), wb = _mm256_set1_epi16(short(dy));
    int k = width == VectorWidth::Widest ? blendRowsAvx512(top, bottom, count, dy, out) : 0;
    for (; k + 8 <= count; k += 8) {
        // Lanes hold pixels 0-3 and 4-7; unpacking keeps each lane's pixels in order.
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(top + k));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bottom + k));
        const __m256i low = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(a, zero), wt),
                                             _mm256_mullo_epi16(_mm256_unpacklo_epi8(b, zero), wb));
        const __m256i high = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(a, zero), wt),
                                              _mm256_mullo_epi16(_mm256_unpackhi_epi8(b, zero), wb));
        // low = pixels 0, 1 | 4, 5; high = 2, 3 | 6, 7.
        auto* o = reinterpret_cast<__m256i*>(out + std::ptrdiff_t(k) * 4);
        _mm256_storeu_si256(o, _mm256_permute2x128_si256(low, high, 0x20));
        _mm256_storeu_si256(o + 1, _mm256_permute2x128_si256(low, high, 0x31));
    }
    return k;
}

FW_AVX2 int overRowAvx2(const uint32_t* src, uint32_t* dst, int count, const uint8_t* factors) {
    const VectorWidth width = getVectorWidth();
    if (width == VectorWidth::Narrow) return 0;
    const __m256i zero = _mm256_setzero_si256(), ones = _mm256_set1_epi8(-1);
    const __m256i factorLanes = factors ? factorLanesOf(factors) : zero;
    const __m256i alphaBytes = _mm256_set1_epi32(int(0xFF000000u));
    int x = width == VectorWidth::Widest ? overRowAvx512(src, dst, count, factors) : 0;
    for (; x + 8 <= count; x += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x));
        if (factors) s = modulateLanes(s, factorLanes);
        if (_mm256_testc_si256(s, alphaBytes)) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + x), s);
            continue;
        }
        if (_mm256_testz_si256(s, ones)) continue;
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + x),
                            overEight(s, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + x))));
    }
    return x;
}

#else

int sampleTurnedAvx2(const uint32_t* pixels, int stride, int64_t& x, int64_t& y, int64_t ux, int64_t uy,
                     int count, uint32_t* out) {
    if (getVectorWidth() == VectorWidth::Narrow) return 0;
    return sampleTurnedNeon(pixels, stride, x, y, ux, uy, count, out);
}
bool overTurnedAvx2(const uint64_t*, int, int64_t, int64_t, int64_t, int64_t, int, const uint8_t*, uint32_t*,
                    std::ptrdiff_t) {
    return false;
}
int weighColumnsAvx2(const uint16_t* blend, const int32_t* left, const int32_t* right,
                     const uint32_t* weights, int count, uint32_t* out) {
    if (getVectorWidth() == VectorWidth::Narrow) return 0;
    return weighColumnsNeon(blend, left, right, weights, count, out);
}
int blendRowsAvx2(const uint32_t* top, const uint32_t* bottom, int count, int dy, uint16_t* out) {
    if (getVectorWidth() == VectorWidth::Narrow) return 0;
    return blendRowsNeon(top, bottom, count, dy, out);
}
int overRowAvx2(const uint32_t* src, uint32_t* dst, int count, const uint8_t* factors) {
    if (getVectorWidth() == VectorWidth::Narrow) return 0;
    return overRowNeon(src, dst, count, factors);
}

#endif

} // namespace fw
