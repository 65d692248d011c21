#pragma once

#include "fw/render/DisplayList.h"

#include <cstdint>
#include <vector>

namespace fw {

// Bilinear samples of a premultiplied a8r8g8b8 picture through a transform that scales, flips and moves but
// does not turn, clamped to the picture's edge pixels, with exactly the arithmetic of BilinearSampler (and
// pixman). It works separably: a row of samples first blends the two picture rows it reads, once per picture
// column, then weighs two neighbours of that blend per sample, instead of four taps per sample.
class ScaledSampler {
public:
    // Samples will be asked for the local columns [u1, u2) only.
    ScaledSampler(const uint32_t* pixels, int width, int height, int strideBytes, const FixedAffine& transform,
                  int u1, int u2);

    // Writes the samples of local pixels (u, v) … (u + count - 1, v), all within the columns given above.
    void sampleRow(int u, int v, int count, uint32_t* out);

private:
    const uint32_t* m_pixels;
    int m_height;
    int m_stride;
    FixedAffine m_transform;
    int m_u1;
    // Per column: the picture columns of the left and right taps, and their weights (left in the low half).
    std::vector<int32_t> m_left;
    std::vector<int32_t> m_right;
    std::vector<uint32_t> m_weights;
    // The two picture rows blended, four 16-bit channels a column.
    std::vector<uint16_t> m_blend;
};

} // namespace fw
