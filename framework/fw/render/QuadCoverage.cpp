#include "fw/render/QuadCoverage.h"

#include <algorithm>
#include <cmath>

namespace fw {

namespace {

constexpr int64_t kHalfPixel = kSubpixels / 2;
constexpr int64_t kFar = int64_t(1) << 40;

// Subpixels to pixels, rounded down or up.
int64_t floorPixels(int64_t subpixels) {
    return subpixels >> kSubpixelBits;
}

int64_t ceilPixels(int64_t subpixels) {
    return -((-subpixels) >> kSubpixelBits);
}

} // namespace

int64_t toSubpixels(double pixels) {
    return int64_t(std::llround(pixels * double(kSubpixels)));
}

int64_t firstPixelFrom(int64_t edge) {
    return ceilPixels(edge - kHalfPixel);
}

QuadCoverage::QuadCoverage(const int32_t* corners) {
    // Twice the signed area, in double: its products may not fit 64 bits, and only its sign matters.
    double area = 0;
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        area += double(corners[2 * i]) * double(corners[2 * j + 1]) -
                double(corners[2 * j]) * double(corners[2 * i + 1]);
    }
    m_empty = !(area != 0);
    // Edges run so that the inside is where dx·(py - y) - dy·(px - x) > 0.
    for (int i = 0; i < 4; ++i) {
        int a = i, b = (i + 1) % 4;
        if (area < 0) std::swap(a, b);
        Edge& e = m_edges[i];
        e.x = corners[2 * a];
        e.y = corners[2 * a + 1];
        e.dx = int64_t(corners[2 * b]) - e.x;
        e.dy = int64_t(corners[2 * b + 1]) - e.y;
        e.slope = Divisor(e.dy < 0 ? -e.dy : e.dy);
    }
}

void QuadCoverage::rowSpan(int y, int64_t& x1, int64_t& x2) const {
    x1 = -kFar;
    x2 = kFar;
    if (m_empty) {
        x1 = x2 = 0;
        return;
    }
    const int64_t centreY = int64_t(y) * kSubpixels + kHalfPixel;
    for (const Edge& e : m_edges) {
        // The edge function at (px, centreY) is k - dy·(px - x).
        const int64_t k = e.dx * (centreY - e.y);
        if (e.dy == 0) {
            // A horizontal edge keeps or drops the whole row; through the centre it is kept only as a top
            // edge.
            if (k > 0 || (k == 0 && e.dx > 0)) continue;
            x1 = x2 = 0;
            return;
        }
        if (e.dy > 0) {
            // A right edge: k - dy·t > 0 for t = px - x, so t <= floor((k - 1) / dy).
            const int64_t t = e.slope.floorOf(k - 1);
            x2 = std::min(x2, floorPixels(t + e.x - kHalfPixel) + 1);
        } else {
            // A left edge, centres on it included: k + |dy|·t >= 0.
            const int64_t t = e.slope.ceilOf(-k);
            x1 = std::max(x1, ceilPixels(t + e.x - kHalfPixel));
        }
    }
    if (x2 < x1) x2 = x1;
}

} // namespace fw
