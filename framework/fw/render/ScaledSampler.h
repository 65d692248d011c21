#pragma once

#include "fw/image/Texture.h"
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
    // Samples will be asked for the local columns [u1, u2) only. `rows`, when given, tells per picture row
    // where it is not 0, in columns `columnOffset` to the right of the picture's.
    ScaledSampler(const uint32_t* pixels, int width, int height, int strideBytes,
                  const FixedAffine& transform, int u1, int u2, const RowContent* rows = nullptr,
                  int columnOffset = 0);

    // Writes the samples of local pixels (u, v) … (u + count - 1, v), all within the columns given above.
    void sampleRow(int u, int v, int count, uint32_t* out);
    // Whether samples can be asked for the local columns [u1, u2).
    [[nodiscard]] bool hasColumns(int u1, int u2) const {
        return u1 >= m_u1 && u2 <= m_u1 + int(m_left.size());
    }
    // Narrows [u1, u2) of row v to the pixels whose sample may be other than 0 (u2 <= u1 when none).
    void narrowToContent(int v, int& u1, int& u2) const;

private:
    // The picture rows a row of samples reads, and the weight of the lower one.
    void rowsOf(int v, int& top, int& bottom, int& dy) const;

    const uint32_t* m_pixels;
    int m_width;
    int m_height;
    int m_stride;
    FixedAffine m_transform;
    int m_u1;
    // Columns sample texel centres one texel apart, with weight 0 for the right taps.
    bool m_texelCentres = false;
    const RowContent* m_rows;
    int m_columnOffset;
    // Per column: the picture columns of the left and right taps, and their weights (left in the low half).
    std::vector<int32_t> m_left;
    std::vector<int32_t> m_right;
    std::vector<uint32_t> m_weights;
    // The two picture rows blended, four 16-bit channels a column.
    std::vector<uint16_t> m_blend;
};

} // namespace fw
