#include "painting/ZelkDrawClearManager.h"

#include "fw/image/Image.h"
#include "fw/image/Premultiply.h"
#include "fw/render/Avx2Kernels.h"

#include <algorithm>
#include <cstddef>

#if defined(__SSE2__) && !defined(FW_PORTABLE_PIXELS)
#define GLIMMEROVA_CLEAR_SSE2 1
#include <emmintrin.h>
#endif
#if defined(FW_AVX2_FUNCTION)
#define GLIMMEROVA_CLEAR_AVX2 1
#include <immintrin.h>
#endif

namespace {
// The clear rule is trunc(0.6f · a + 0.4f · b) with each product and the sum rounded to single precision. For
// every pair of bytes that is exactly (3a + 2b) / 5 in whole numbers (a test holds the two equal for all of
// them), which needs neither floating point nor a table.
uint8_t clearByte(unsigned a, unsigned b) {
    return static_cast<uint8_t>((3 * a + 2 * b) / 5);
}

// x / 5 = x · 52429 >> 18 for every x up to 3 · 255 + 2 · 255.
constexpr int16_t kFifth = int16_t(52429);

#if defined(GLIMMEROVA_CLEAR_SSE2)
// The clear rule on eight 16-bit channels.
__m128i clearEight(__m128i a, __m128i b) {
    const __m128i sum = _mm_add_epi16(_mm_add_epi16(_mm_add_epi16(a, a), a), _mm_add_epi16(b, b));
    return _mm_srli_epi16(_mm_mulhi_epu16(sum, _mm_set1_epi16(kFifth)), 2);
}
#endif

#if defined(GLIMMEROVA_CLEAR_AVX2)

// The clear rule and premultiplyChannels on 256-bit vectors, eight pixels at a time; the pixels done. The
// same sums as the narrow path: 3a + 2b as one multiply-add of the two pictures' bytes side by side, and the
// rounding of mulByte, (t + (t >> 8)) >> 8, as the high half of t · 257 (equal for every t below 2^16).
FW_AVX2_FUNCTION std::size_t clearPixelsWide(uint8_t* a, const uint8_t* b, uint32_t* premultiplied,
                                             std::size_t count) {
    const __m256i weights = _mm256_set1_epi16(int16_t(2 << 8 | 3));
    const __m256i fifth = _mm256_set1_epi16(kFifth);
    // Per pixel of 16-bit channels r, g, b, a: its alpha in the three colour lanes, 255 in the alpha lane.
    const __m256i alphaOf = _mm256_setr_epi8(6, -1, 6, -1, 6, -1, -1, -1, 14, -1, 14, -1, 14, -1, -1, -1, 6,
                                             -1, 6, -1, 6, -1, -1, -1, 14, -1, 14, -1, 14, -1, -1, -1);
    const __m256i alphaLanes = _mm256_set_epi16(255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0);
    const __m256i half = _mm256_set1_epi16(128);
    const __m256i roundByte = _mm256_set1_epi16(257);
    // Red and blue swapped: the bytes of a8r8g8b8 words.
    const __m256i swap = _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15, 2, 1, 0, 3, 6,
                                          5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
    const auto premultiplyLanes = [&](__m256i channels) FW_AVX2_FUNCTION {
        const __m256i alpha = _mm256_or_si256(_mm256_shuffle_epi8(channels, alphaOf), alphaLanes);
        return _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(channels, alpha), half), roundByte);
    };
    // The last pixels of a span are loaded and stored under a mask of the lanes they fill, so that a span of
    // any length stays on wide vectors.
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    for (std::size_t i = 0; i < count; i += 8) {
        const __m256i mask =
            _mm256_cmpgt_epi32(_mm256_set1_epi32(int(std::min<std::size_t>(count - i, 8))), lanes);
        auto* pa = reinterpret_cast<int*>(a + i * 4);
        const __m256i va = _mm256_maskload_epi32(pa, mask);
        const __m256i vb = _mm256_maskload_epi32(reinterpret_cast<const int*>(b + i * 4), mask);
        const __m256i low = _mm256_srli_epi16(
            _mm256_mulhi_epu16(_mm256_maddubs_epi16(_mm256_unpacklo_epi8(va, vb), weights), fifth), 2);
        const __m256i high = _mm256_srli_epi16(
            _mm256_mulhi_epu16(_mm256_maddubs_epi16(_mm256_unpackhi_epi8(va, vb), weights), fifth), 2);
        _mm256_maskstore_epi32(pa, mask, _mm256_packus_epi16(low, high));
        if (premultiplied)
            _mm256_maskstore_epi32(
                reinterpret_cast<int*>(premultiplied + i), mask,
                _mm256_shuffle_epi8(_mm256_packus_epi16(premultiplyLanes(low), premultiplyLanes(high)),
                                    swap));
    }
    return count;
}
#endif

// a[k] = clearByte(a[k], b[k]) for the `count` pixels from a and b, and, when `premultiplied` is given, the
// new pixels premultiplied there: on 256-bit vectors when `wide`, else SSE2, four pixels at a time.
void clearPixels(uint8_t* a, const uint8_t* b, uint32_t* premultiplied, std::size_t count, bool wide) {
    std::size_t i = 0;
#if defined(GLIMMEROVA_CLEAR_AVX2)
    if (wide) i = clearPixelsWide(a, b, premultiplied, count);
#else
    (void)wide;
#endif
#if defined(GLIMMEROVA_CLEAR_SSE2)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= count; i += 4) {
        const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i * 4));
        const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i * 4));
        const __m128i low = clearEight(_mm_unpacklo_epi8(va, zero), _mm_unpacklo_epi8(vb, zero));
        const __m128i high = clearEight(_mm_unpackhi_epi8(va, zero), _mm_unpackhi_epi8(vb, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(a + i * 4), _mm_packus_epi16(low, high));
        if (premultiplied)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(premultiplied + i),
                             _mm_packus_epi16(fw::premultiplyChannels(low), fw::premultiplyChannels(high)));
    }
#endif
    for (; i < count; ++i) {
        uint8_t* p = a + i * 4;
        const uint8_t* q = b + i * 4;
        for (int k = 0; k < 4; ++k)
            p[k] = clearByte(p[k], q[k]);
        if (premultiplied) premultiplied[i] = fw::premultipliedPixel(p[0], p[1], p[2], p[3]);
    }
}
} // namespace

void ZelkDrawClearManager::drawClearData() {
    resetDirty();
    if (!hasPictures()) return;
    uint8_t* working = m_initImage->getData();
    const uint8_t* target = m_drawImage->getData();
    // The stamps' new pixels go into the texture's premultiplied ones as they are made, while in the cache.
    uint32_t* premultiplied = getPremultipliedToKeep();
    const bool wide = fw::getVectorWidth() != fw::VectorWidth::Narrow;
    for (const DrawRect& rect : m_workingRects) {
        forEachSpan(rect, [&](const Span& span) {
            clearPixels(working + span.offset, target + span.offset,
                        premultiplied ? premultiplied + span.offset / 4 : nullptr,
                        std::size_t(span.x1 - span.x0 + 1), wide);
            markPainted(span);
        });
    }
    if (premultiplied) markPremultiplied();
}
