#pragma once

#include "fw/render/DisplayList.h"

#include <cstdint>

namespace fw {

// Bilinear samples of a premultiplied a8r8g8b8 picture through an affine transform, clamped to the picture's
// edge pixels (pixman's PIXMAN_REPEAT_PAD), with exactly pixman's arithmetic (7-bit weights, its fixed-point
// stepping). pixman's own path for rotated pictures is several times slower; this one feeds its fast unscaled
// compositing instead.
class BilinearSampler {
public:
    BilinearSampler(const uint32_t* pixels, int width, int height, int strideBytes,
                    const FixedAffine& transform)
        : m_pixels(pixels), m_width(width), m_height(height), m_stride(strideBytes / 4),
          m_transform(transform) {}

    // Writes the samples of local pixels (u, v) … (u + count - 1, v).
    void sampleRow(int u, int v, int count, uint32_t* out) const;

private:
    const uint32_t* m_pixels;
    int m_width;
    int m_height;
    int m_stride;
    FixedAffine m_transform;
};

} // namespace fw
