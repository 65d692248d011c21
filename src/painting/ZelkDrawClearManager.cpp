#include "painting/ZelkDrawClearManager.h"

#include "fw/image/Image.h"

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
// The clear rule is trunc(0.6f · a + 0.4f · b) with each product and the sum rounded to single precision. For
// every pair of bytes that is exactly (3a + 2b) / 5 in whole numbers (a test holds the two equal for all of
// them), which needs neither floating point nor a table.
uint8_t clearByte(unsigned a, unsigned b) {
    return static_cast<uint8_t>((3 * a + 2 * b) / 5);
}

// a[k] = clearByte(a[k], b[k]), sixteen bytes at a time where the core has SSE2.
void clearBytes(uint8_t* a, const uint8_t* b, std::size_t count) {
    std::size_t k = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // x / 5 = x · 52429 >> 18 for every x up to 3 · 255 + 2 · 255.
    const __m128i fifth = _mm_set1_epi16(int16_t(52429));
    auto clearEight = [&](__m128i x, __m128i y) {
        const __m128i sum = _mm_add_epi16(_mm_add_epi16(_mm_add_epi16(x, x), x), _mm_add_epi16(y, y));
        return _mm_srli_epi16(_mm_mulhi_epu16(sum, fifth), 2);
    };
    for (; k + 16 <= count; k += 16) {
        const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + k));
        const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + k));
        const __m128i low = clearEight(_mm_unpacklo_epi8(va, zero), _mm_unpacklo_epi8(vb, zero));
        const __m128i high = clearEight(_mm_unpackhi_epi8(va, zero), _mm_unpackhi_epi8(vb, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(a + k), _mm_packus_epi16(low, high));
    }
#endif
    for (; k < count; ++k)
        a[k] = clearByte(a[k], b[k]);
}
} // namespace

void ZelkDrawClearManager::drawClearData() {
    resetDirty();
    if (!hasPictures()) return;
    uint8_t* working = m_initImage->getData();
    const uint8_t* target = m_drawImage->getData();
    for (const DrawRect& rect : m_workingRects) {
        forEachSpan(rect, [&](const Span& span) {
            clearBytes(working + span.offset, target + span.offset, std::size_t(span.x1 - span.x0 + 1) * 4);
            markPainted(span);
        });
    }
}
