/*
 * Measures how far two pictures are apart and decides whether that is close enough.
 * compareFrames() checks that the surfaces can be compared and hands their bytes to
 * comparePixels(), which gathers the totals that isWithinTolerance() and describe() later read.
 */
#include "fw/testing/FrameComparison.h"

#include "fw/render/Surface.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace fw::testing {

bool FrameDifference::isWithinTolerance() const {
    // Both limits must hold: of 480000 pixels at most 480 may be far, and a single channel 9
    // levels apart fails the whole picture.
    return worst <= kMaxLevels && double(far) <= kFarShare * double(pixels);
}

std::string FrameDifference::describe() const {
    char text[128];
    std::snprintf(text, sizeof text, "worst %d at (%d, %d), %zu of %zu pixels beyond %d", worst, worstX,
                  worstY, far, pixels, kCloseLevels);
    return text;
}

FrameDifference comparePixels(const uint8_t* a, std::size_t strideA, const uint8_t* b, std::size_t strideB,
                              int width, int height) {
    FrameDifference difference;
    // A negative size counts as 0, as the loops treat it, instead of wrapping to a huge unsigned
    // number.
    difference.pixels = std::size_t(std::max(width, 0)) * std::size_t(std::max(height, 0));
    for (int y = 0; y < height; ++y) {
        const uint8_t* rowA = a + std::size_t(y) * strideA;
        const uint8_t* rowB = b + std::size_t(y) * strideB;
        for (int x = 0; x < width; ++x) {
            int worst = 0;
            for (int k = 0; k < 4; ++k)
                worst = std::max(worst, std::abs(int(rowA[4 * x + k]) - int(rowB[4 * x + k])));
            if (worst > kCloseLevels) ++difference.far;
            // Strictly greater, so a later pixel with an equal difference does not replace the
            // first position.
            if (worst > difference.worst) {
                difference.worst = worst;
                difference.worstX = x;
                difference.worstY = y;
            }
        }
    }
    return difference;
}

FrameDifference compareFrames(const Surface& a, const Surface& b) {
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight() || !a.getPixels() || !b.getPixels()) {
        // One far pixel out of one, 255 levels apart, breaks both limits of isWithinTolerance().
        FrameDifference mismatch;
        mismatch.pixels = 1;
        mismatch.far = 1;
        mismatch.worst = 255;
        return mismatch;
    }
    return comparePixels(reinterpret_cast<const uint8_t*>(a.getPixels()), std::size_t(a.getStrideBytes()),
                         reinterpret_cast<const uint8_t*>(b.getPixels()), std::size_t(b.getStrideBytes()),
                         a.getWidth(), a.getHeight());
}

} // namespace fw::testing
