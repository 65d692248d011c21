#pragma once

#include "fw/image/NeonPixels.h"

#include "fw/math/MulByte.h"

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__) && !defined(FW_PORTABLE_PIXELS)
#include <emmintrin.h>
#endif

namespace fw {

// Conversions between straight-alpha RGBA bytes (Image) and premultiplied a8r8g8b8 words (Texture, Surface),
// both rounding to the nearest value.

[[nodiscard]] inline uint32_t premultipliedPixel(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    auto scale = [a](uint8_t c) { return uint32_t(mulByte(c, a)); };
    return (uint32_t(a) << 24) | (scale(r) << 16) | (scale(g) << 8) | scale(b);
}

#if defined(__SSE2__) && !defined(FW_PORTABLE_PIXELS)
// Two straight-alpha pixels as 16-bit channels r, g, b, a: each channel times its alpha (alpha times 255),
// rounded as mulByte rounds, then red and blue swapped (16-bit channels b, g, r, a of a8r8g8b8 words).
inline __m128i premultiplyChannels(__m128i channels) {
    const __m128i alphaLanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i colourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i half = _mm_set1_epi16(128);
    __m128i alpha =
        _mm_shufflehi_epi16(_mm_shufflelo_epi16(channels, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    alpha = _mm_or_si128(_mm_and_si128(alpha, colourLanes), alphaLanes);
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(channels, alpha), half);
    t = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(t, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
}
#endif

// Writes `count` pixels; returns whether every one has alpha 255.
inline bool premultiplyRow(const uint8_t* rgba, uint32_t* out, std::size_t count) {
    bool opaque = true;
    std::size_t i = 0;
#if !defined(__SSE2__)
    // The alpha byte keeps its place, so the pixels done are checked for opacity after the conversion.
    i = premultiplyRowNeon(rgba, reinterpret_cast<uint8_t*>(out), count);
    for (std::size_t k = 0; k < i; ++k)
        opaque = opaque && reinterpret_cast<const uint8_t*>(out)[4 * k + 3] == 255;
    rgba += 4 * i;
#endif
#if defined(__SSE2__) && !defined(FW_PORTABLE_PIXELS)
    // Four pixels at a time.
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaBytes = _mm_set1_epi32(int(0xFF000000u));
    const auto scale = premultiplyChannels;
    for (; i + 4 <= count; i += 4, rgba += 16) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rgba));
        __m128i result = zero;
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(pixels, zero)) != 0xFFFF)
            result = _mm_packus_epi16(scale(_mm_unpacklo_epi8(pixels, zero)),
                                      scale(_mm_unpackhi_epi8(pixels, zero)));
        opaque = opaque &&
                 _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(pixels, alphaBytes), alphaBytes)) == 0xFFFF;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), result);
    }
#endif
    for (; i < count; ++i, rgba += 4) {
        out[i] = premultipliedPixel(rgba[0], rgba[1], rgba[2], rgba[3]);
        opaque = opaque && rgba[3] == 255;
    }
    return opaque;
}

// `rgba` may be the pixels' own bytes: each pixel is read whole before its four bytes are written.
inline void unpremultiplyRow(const uint32_t* pixels, uint8_t* rgba, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i, rgba += 4) {
        uint32_t p = pixels[i];
        unsigned a = p >> 24;
        if (a == 0) {
            rgba[0] = rgba[1] = rgba[2] = rgba[3] = 0;
            continue;
        }
        auto unscale = [a](unsigned c) {
            unsigned v = (c * 255 + a / 2) / a;
            return uint8_t(v > 255 ? 255 : v);
        };
        rgba[0] = unscale((p >> 16) & 0xFF);
        rgba[1] = unscale((p >> 8) & 0xFF);
        rgba[2] = unscale(p & 0xFF);
        rgba[3] = uint8_t(a);
    }
}

} // namespace fw
