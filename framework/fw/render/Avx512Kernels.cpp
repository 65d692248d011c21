#include "fw/render/Avx512Kernels.h"

#if defined(__x86_64__) || defined(__i386__)
#define FW_AVX512_KERNELS 1
// g++'s 512-bit headers start some vectors undefined on purpose; clang has no such warning.
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#endif

namespace fw {

#if defined(FW_AVX512_KERNELS)

bool coreHasAvx512() {
    static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    return has;
}

#define FW_AVX512 __attribute__((target("avx512f,avx512bw")))

namespace {

// a · b / 255 per 16-bit lane, rounded to the nearest as pixman rounds it.
FW_AVX512 inline __m512i mulLanes(__m512i a, __m512i b) {
    return _mm512_mulhi_epu16(_mm512_adds_epu16(_mm512_mullo_epi16(a, b), _mm512_set1_epi16(0x80)),
                              _mm512_set1_epi16(0x0101));
}

FW_AVX512 inline __m512i modulateLanes(__m512i pixels, __m512i factors) {
    const __m512i zero = _mm512_setzero_si512();
    return _mm512_packus_epi16(mulLanes(_mm512_unpacklo_epi8(pixels, zero), factors),
                               mulLanes(_mm512_unpackhi_epi8(pixels, zero), factors));
}

FW_AVX512 inline __m512i inverseAlpha(__m512i lanes) {
    const __m512i a = _mm512_shufflehi_epi16(_mm512_shufflelo_epi16(lanes, 0xFF), 0xFF);
    return _mm512_xor_si512(a, _mm512_set1_epi16(0xFF));
}

// src OVER dst, sixteen pixels, rounded as pixman rounds.
FW_AVX512 inline __m512i overSixteen(__m512i s, __m512i d) {
    const __m512i zero = _mm512_setzero_si512();
    const __m512i low = mulLanes(_mm512_unpacklo_epi8(d, zero), inverseAlpha(_mm512_unpacklo_epi8(s, zero)));
    const __m512i high = mulLanes(_mm512_unpackhi_epi8(d, zero), inverseAlpha(_mm512_unpackhi_epi8(s, zero)));
    return _mm512_adds_epu8(s, _mm512_packus_epi16(low, high));
}

// The tint and opacity factors (bytes b, g, r, a) as 16-bit lanes, one pixel's worth a 64-bit lane.
FW_AVX512 inline __m512i factorLanesOf(const uint8_t* factors) {
    return _mm512_set1_epi64(int64_t(uint64_t(factors[0]) | uint64_t(factors[1]) << 16 |
                                     uint64_t(factors[2]) << 32 | uint64_t(factors[3]) << 48));
}

// The four taps of steps k[0..3], one step to each 128-bit lane.
FW_AVX512 inline __m512i loadFourTaps(const uint64_t* pairs, const uint32_t* k) {
    auto taps = [pairs](uint32_t at) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(pairs + at));
    };
    __m512i v = _mm512_castsi128_si512(taps(k[0]));
    v = _mm512_inserti32x4(v, taps(k[1]), 1);
    v = _mm512_inserti32x4(v, taps(k[2]), 2);
    return _mm512_inserti32x4(v, taps(k[3]), 3);
}

// Eight 64-bit values from base + 2·at[0..7] (32-bit units), in order.
FW_AVX512 inline __m512i loadEight(const uint32_t* base, const int32_t* at) {
    auto two = [base](int32_t a, int32_t b) {
        const __m128i low = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(base + 2 * std::ptrdiff_t(a)));
        return _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(low),
                                             reinterpret_cast<const double*>(base + 2 * std::ptrdiff_t(b))));
    };
    __m512i v = _mm512_castsi128_si512(two(at[0], at[1]));
    v = _mm512_inserti32x4(v, two(at[2], at[3]), 1);
    v = _mm512_inserti32x4(v, two(at[4], at[5]), 2);
    return _mm512_inserti32x4(v, two(at[6], at[7]), 3);
}

// Eight pixels of weighed column pairs as 32-bit channel sums: pixels 0, 2, 4, 6 in the lanes of `even`, 1,
// 3, 5, 7 in those of `odd`.
FW_AVX512 inline void weighEightColumns(const uint32_t* columns, const int32_t* left, const int32_t* right,
                                        const uint32_t* weights, __m512i& even, __m512i& odd) {
    const __m512i l = loadEight(columns, left), r = loadEight(columns, right);
    const __m512i w = _mm512_castsi256_si512(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights)));
    const __m512i evenWeights =
        _mm512_permutexvar_epi32(_mm512_setr_epi32(0, 0, 0, 0, 2, 2, 2, 2, 4, 4, 4, 4, 6, 6, 6, 6), w);
    const __m512i oddWeights =
        _mm512_permutexvar_epi32(_mm512_setr_epi32(1, 1, 1, 1, 3, 3, 3, 3, 5, 5, 5, 5, 7, 7, 7, 7), w);
    even = _mm512_srli_epi32(_mm512_madd_epi16(_mm512_unpacklo_epi16(l, r), evenWeights), 14);
    odd = _mm512_srli_epi32(_mm512_madd_epi16(_mm512_unpackhi_epi16(l, r), oddWeights), 14);
}

} // namespace

FW_AVX512 int weighColumnsAvx512(const uint16_t* blend, const int32_t* left, const int32_t* right,
                                 const uint32_t* weights, int count, uint32_t* out) {
    if (!coreHasAvx512()) return 0;
    const auto* columns = reinterpret_cast<const uint32_t*>(blend);
    // After the packs, lane j holds pixels 2j, 2j + 1, 8 + 2j, 9 + 2j.
    const __m512i inOrder = _mm512_setr_epi32(0, 1, 4, 5, 8, 9, 12, 13, 2, 3, 6, 7, 10, 11, 14, 15);
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        __m512i a = _mm512_setzero_si512(), b = a, c = a, d = a;
        weighEightColumns(columns, left + i, right + i, weights + i, a, b);
        weighEightColumns(columns, left + i + 8, right + i + 8, weights + i + 8, c, d);
        const __m512i pixels = _mm512_packus_epi16(_mm512_packs_epi32(a, b), _mm512_packs_epi32(c, d));
        _mm512_storeu_si512(out + i, _mm512_permutexvar_epi32(inOrder, pixels));
    }
    return i;
}

FW_AVX512 int blendRowsAvx512(const uint32_t* top, const uint32_t* bottom, int count, int dy, uint16_t* out) {
    if (!coreHasAvx512()) return 0;
    const __m512i zero = _mm512_setzero_si512();
    const __m512i wt = _mm512_set1_epi16(short(128 - dy)), wb = _mm512_set1_epi16(short(dy));
    // Lane j of `low` holds pixels 4j, 4j + 1 and of `high` 4j + 2, 4j + 3.
    const __m512i firstHalf = _mm512_setr_epi64(0, 1, 8, 9, 2, 3, 10, 11);
    const __m512i secondHalf = _mm512_setr_epi64(4, 5, 12, 13, 6, 7, 14, 15);
    int k = 0;
    for (; k + 16 <= count; k += 16) {
        const __m512i a = _mm512_loadu_si512(top + k), b = _mm512_loadu_si512(bottom + k);
        const __m512i low = _mm512_add_epi16(_mm512_mullo_epi16(_mm512_unpacklo_epi8(a, zero), wt),
                                             _mm512_mullo_epi16(_mm512_unpacklo_epi8(b, zero), wb));
        const __m512i high = _mm512_add_epi16(_mm512_mullo_epi16(_mm512_unpackhi_epi8(a, zero), wt),
                                              _mm512_mullo_epi16(_mm512_unpackhi_epi8(b, zero), wb));
        uint16_t* o = out + std::ptrdiff_t(k) * 4;
        _mm512_storeu_si512(o, _mm512_permutex2var_epi64(low, firstHalf, high));
        _mm512_storeu_si512(o + 32, _mm512_permutex2var_epi64(low, secondHalf, high));
    }
    return k;
}

FW_AVX512 int overRowAvx512(const uint32_t* src, uint32_t* dst, int count, const uint8_t* factors) {
    if (!coreHasAvx512()) return 0;
    const __m512i factorLanes = factors ? factorLanesOf(factors) : _mm512_setzero_si512();
    const __m512i alphaBytes = _mm512_set1_epi32(int(0xFF000000u));
    int x = 0;
    for (; x + 16 <= count; x += 16) {
        __m512i s = _mm512_loadu_si512(src + x);
        if (factors) s = modulateLanes(s, factorLanes);
        if (_mm512_cmpeq_epi32_mask(_mm512_and_si512(s, alphaBytes), alphaBytes) == 0xFFFF) {
            _mm512_storeu_si512(dst + x, s);
        } else if (_mm512_test_epi32_mask(s, s) != 0) {
            _mm512_storeu_si512(dst + x, overSixteen(s, _mm512_loadu_si512(dst + x)));
        }
    }
    return x;
}

FW_AVX512 bool overTurnedAvx512(const uint64_t* pairs, int stride, int64_t x, int64_t y, int64_t ux,
                                int64_t uy, int count, const uint8_t* factors, uint32_t* dst,
                                std::ptrdiff_t ahead) {
    if (count <= 0 || !coreHasAvx512()) return false;
    const __m512i steps = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    // Positions wrap in 32 bits past the row's end only, in lanes that are left alone.
    __m512i px = _mm512_add_epi32(_mm512_set1_epi32(int32_t(x)),
                                  _mm512_mullo_epi32(steps, _mm512_set1_epi32(int32_t(ux))));
    __m512i py = _mm512_add_epi32(_mm512_set1_epi32(int32_t(y)),
                                  _mm512_mullo_epi32(steps, _mm512_set1_epi32(int32_t(uy))));
    const __m512i stepX = _mm512_set1_epi32(int32_t(uint32_t(uint64_t(ux) * 16))),
                  stepY = _mm512_set1_epi32(int32_t(uint32_t(uint64_t(uy) * 16)));
    const __m512i rowStride = _mm512_set1_epi32(stride);
    const __m512i factorLanes = factors ? factorLanesOf(factors) : _mm512_setzero_si512();
    const __m512i alphaBytes = _mm512_set1_epi32(int(0xFF000000u)), flip = _mm512_set1_epi8(char(0x80));
    const __m512i fraction = _mm512_set1_epi32(0x7F), whole = _mm512_set1_epi32(128);
    // Taps (top left, below it, top right, below it) to channel b of all four, then g, r and a.
    const __m512i planar =
        _mm512_broadcast_i32x4(_mm_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15));
    // Steps 4v … 4v + 3 in the four lanes of vector v.
    const __m512i spread[4] = {
        _mm512_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3),
        _mm512_setr_epi32(4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7),
        _mm512_setr_epi32(8, 8, 8, 8, 9, 9, 9, 9, 10, 10, 10, 10, 11, 11, 11, 11),
        _mm512_setr_epi32(12, 12, 12, 12, 13, 13, 13, 13, 14, 14, 14, 14, 15, 15, 15, 15)};
    // After the packs, lane j holds steps j, 4 + j, 8 + j, 12 + j.
    const __m512i inOrder = _mm512_setr_epi32(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
    for (int i = 0; i < count; i += 16) {
        const int left = count - i;
        // In a last group of fewer than sixteen, the lanes past the row's end read the first taps and leave
        // their pixels alone.
        const __mmask16 keep = left >= 16 ? __mmask16(0xFFFF) : __mmask16((1u << left) - 1);
        const __m512i index = _mm512_maskz_add_epi32(
            keep, _mm512_mullo_epi32(_mm512_srai_epi32(py, 16), rowStride), _mm512_srai_epi32(px, 16));
        alignas(64) uint32_t k[16];
        _mm512_store_si512(k, index);
        // Every other step's taps some rows down: a turned row crosses picture lines that no hardware
        // prefetcher follows, and the lines the rows below read are not yet in the cache.
        for (int q = 0; q < 16; q += 2)
            _mm_prefetch(reinterpret_cast<const char*>(pairs + k[q] + ahead), _MM_HINT_T0);
        const __m512i dx = _mm512_and_si512(_mm512_srli_epi32(px, 9), fraction);
        const __m512i dy = _mm512_and_si512(_mm512_srli_epi32(py, 9), fraction);
        px = _mm512_add_epi32(px, stepX);
        py = _mm512_add_epi32(py, stepY);
        // Row weights (upper, lower) as byte pairs in both halves; column weights (left, right) as 16-bit
        // pairs.
        const __m512i rows = _mm512_or_si512(_mm512_sub_epi32(whole, dy), _mm512_slli_epi32(dy, 8));
        const __m512i down = _mm512_or_si512(rows, _mm512_slli_epi32(rows, 16));
        const __m512i across = _mm512_or_si512(_mm512_sub_epi32(whole, dx), _mm512_slli_epi32(dx, 16));
        __m512i sums[4];
        for (int v = 0; v < 4; ++v) {
            const __m512i taps = _mm512_shuffle_epi8(loadFourTaps(pairs, k + 4 * v), planar);
            // Flipped bytes are the taps less 128, so each sum is less 128 · 128 down and 2^21 across; the
            // exact shift takes 128 off the sample, which the flip below gives back.
            const __m512i column = _mm512_maddubs_epi16(_mm512_permutexvar_epi32(spread[v], down), taps);
            sums[v] =
                _mm512_srai_epi32(_mm512_madd_epi16(column, _mm512_permutexvar_epi32(spread[v], across)), 14);
        }
        __m512i s =
            _mm512_packs_epi16(_mm512_packs_epi32(sums[0], sums[1]), _mm512_packs_epi32(sums[2], sums[3]));
        s = _mm512_xor_si512(_mm512_permutexvar_epi32(inOrder, s), flip);
        if (factors) s = modulateLanes(s, factorLanes);
        uint32_t* out = dst + i;
        if (left >= 16) {
            if (_mm512_cmpeq_epi32_mask(_mm512_and_si512(s, alphaBytes), alphaBytes) == 0xFFFF) {
                _mm512_storeu_si512(out, s);
            } else if (_mm512_test_epi32_mask(s, s) != 0) {
                _mm512_storeu_si512(out, overSixteen(s, _mm512_loadu_si512(out)));
            }
        } else {
            _mm512_mask_storeu_epi32(out, keep, overSixteen(s, _mm512_maskz_loadu_epi32(keep, out)));
        }
    }
    return true;
}

#else

bool coreHasAvx512() {
    return false;
}

int weighColumnsAvx512(const uint16_t*, const int32_t*, const int32_t*, const uint32_t*, int, uint32_t*) {
    return 0;
}
int blendRowsAvx512(const uint32_t*, const uint32_t*, int, int, uint16_t*) {
    return 0;
}
int overRowAvx512(const uint32_t*, uint32_t*, int, const uint8_t*) {
    return 0;
}

bool overTurnedAvx512(const uint64_t*, int, int64_t, int64_t, int64_t, int64_t, int, const uint8_t*,
                      uint32_t*, std::ptrdiff_t) {
    return false;
}

#endif

} // namespace fw
