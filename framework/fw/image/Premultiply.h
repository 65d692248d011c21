#pragma once

#include "fw/math/MulByte.h"

#include <cstddef>
#include <cstdint>

namespace fw {

// Conversions between straight-alpha RGBA bytes (Image) and premultiplied a8r8g8b8 words (Texture, Surface),
// both rounding to the nearest value.

[[nodiscard]] inline uint32_t premultipliedPixel(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    auto scale = [a](uint8_t c) { return uint32_t(mulByte(c, a)); };
    return (uint32_t(a) << 24) | (scale(r) << 16) | (scale(g) << 8) | scale(b);
}

// Writes `count` pixels; returns whether every one has alpha 255.
inline bool premultiplyRow(const uint8_t* rgba, uint32_t* out, std::size_t count) {
    bool opaque = true;
    for (std::size_t i = 0; i < count; ++i, rgba += 4) {
        out[i] = premultipliedPixel(rgba[0], rgba[1], rgba[2], rgba[3]);
        opaque = opaque && rgba[3] == 255;
    }
    return opaque;
}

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
