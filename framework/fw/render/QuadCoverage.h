#pragma once

#include "fw/math/Divisor.h"

#include <cstdint>

namespace fw {

// Device positions are snapped to 1/256 pixel before coverage is decided, as a GPU snaps vertices: edges that
// should coincide then do, even when float arithmetic put them a hair apart.
constexpr int kSubpixelBits = 8;
constexpr int64_t kSubpixels = int64_t(1) << kSubpixelBits;

// The subpixel nearest to a device coordinate.
[[nodiscard]] int64_t toSubpixels(double pixels);

// The first pixel whose centre lies at or after the subpixel position `edge`. A left (or top) edge there
// covers the pixels from it on; a right (or bottom) edge there stops just before it.
[[nodiscard]] int64_t firstPixelFrom(int64_t edge);

// The pixels a quad covers when a GPU rasterises it as two triangles without multisampling: those whose
// centre lies inside, a centre exactly on an edge counting only for left and top edges (so that quads sharing
// an edge cover each pixel along it once). Corners are in subpixels, in order around the quad (either way
// round), within ±2^30 of the frame's pixel (0, 0), and rows asked for lie within ±2^22 of it.
class QuadCoverage {
public:
    explicit QuadCoverage(const int32_t* corners);

    // The covered pixels [x1, x2) of row y (x2 <= x1 when none).
    void rowSpan(int y, int64_t& x1, int64_t& x2) const;

private:
    struct Edge {
        int64_t x = 0, y = 0, dx = 0, dy = 0;
        // Divides by |dy|.
        Divisor slope{1};
    };
    Edge m_edges[4];
    bool m_empty = false;
};

} // namespace fw
