#pragma once

#include "fw/image/Texture.h"

#include <cstdint>

namespace fw {

// Where the bilinear samples of a picture rectangle may be other than 0: a convex polygon of a few fixed edge
// directions around the squares of sample positions whose taps read a pixel that is not 0. A row of a turned
// sprite, a line through the picture, is cut down to where it crosses the polygon.
class ContentOutline {
public:
    ContentOutline() = default;
    // `rows` holds the rectangle's rows, in picture columns `columnOffset` to the left of the rectangle's.
    ContentOutline(const RowContent* rows, int columnOffset, int width, int height);

    // False when there is no content, or it reaches the rectangle's edge, whose pixels clamped taps repeat
    // without end; then nothing is narrowed.
    [[nodiscard]] bool isBounded() const { return m_bounded; }

    // The steps of a row: positions (x, y) + i·(ux, uy), in 16.16 texels less half a texel.
    class Row {
    public:
        Row(const ContentOutline& outline, int64_t ux, int64_t uy);
        // Narrows the steps [i0, i1) from (x, y) to those that may lie inside (i1 <= i0 when none); a step of
        // margin on each side absorbs rounding.
        void narrow(int64_t x, int64_t y, int& i0, int& i1) const;

    private:
        const ContentOutline& m_outline;
        double m_inverse[8];
        int64_t m_step[8];
    };

private:
    static constexpr int kDirections = 8;
    static const int kAxes[kDirections][2];
    // Per direction (a, b): the bounds of a·x + b·y over the polygon, in texels.
    int64_t m_low[kDirections] = {};
    int64_t m_high[kDirections] = {};
    bool m_bounded = false;
};

} // namespace fw
