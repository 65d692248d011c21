#pragma once

#include "fw/math/Divisor.h"
#include "fw/render/ContentOutline.h"
#include "fw/render/DisplayList.h"

#include <pixman.h>

#include <cstdint>
#include <optional>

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
          m_transform(transform), m_stepX(magnitude(transform.xx)),
          m_stepY(magnitude(transform.yx)), m_content{0, 0, width, height}, m_wideSafe(fitsWideKernel()) {}
    // Only the picture's pixels in `content` (x2, y2 exclusive) are other than 0, and within `outline` when
    // given (kept by the caller while the sampler is used).
    BilinearSampler(const uint32_t* pixels, int width, int height, int strideBytes,
                    const FixedAffine& transform, const pixman_box32_t& content,
                    const ContentOutline* outline = nullptr)
        : m_pixels(pixels), m_width(width), m_height(height), m_stride(strideBytes / 4),
          m_transform(transform), m_stepX(magnitude(transform.xx)), m_stepY(magnitude(transform.yx)),
          m_content(content), m_wideSafe(fitsWideKernel()) {
        if (outline && outline->isBounded()) m_outline.emplace(*outline, transform.xx, transform.yx);
    }

    // Writes the samples of local pixels (u, v) … (u + count - 1, v).
    void sampleRow(int u, int v, int count, uint32_t* out) const;
    // Narrows [u1, u2) of row v to the pixels whose sample may be other than 0 (u2 <= u1 when none).
    void narrowToContent(int v, int& u1, int& u2) const;
    // Narrows [u1, u2) of row v to the pixels all four of whose taps lie inside the picture, where no
    // clamping is needed.
    void narrowToInside(int v, int& u1, int& u2) const;
    // Both of the above at once: narrows [u1, u2) as narrowToContent does, and sets [inside1, inside2) to
    // the pixels of the result that narrowToInside keeps (inside2 <= inside1 when none).
    void narrowRow(int v, int& u1, int& u2, int& inside1, int& inside2) const;
    // Composites the samples of (u, v) … (u + count - 1, v), all of whose taps lie inside the picture, each
    // channel times its factor / 255 when `factors` is given (bytes b, g, r, a), OVER dst in one pass,
    // reading the picture as PairedRows lays it out from its first pixel (`pairStride` pairs a row); false,
    // with nothing done, where the wide kernel cannot.
    bool compositeInside(const uint64_t* pairs, int pairStride, int u, int v, int count,
                         const uint8_t* factors, uint32_t* dst) const;
    // Narrows [u1, u2) of row v to the pixels all four of whose taps lie in `box` of the picture.
    void narrowToTapsIn(const pixman_box32_t& box, int v, int& u1, int& u2) const;

private:
    // The first sample position of row v from column u, in 16.16 texels, less half a texel.
    void start(int u, int v, int64_t& sx, int64_t& sy) const;
    // Samples the steps [i, end) from the position (x, y), all of whose taps lie inside the picture; leaves
    // (x, y) at step `end` and returns it.
    int sampleInside(int i, int end, int64_t& x, int64_t& y, uint32_t* out) const;
    // Whether all four taps of the position (x, y) lie inside the picture.
    [[nodiscard]] bool tapsInside(int64_t x, int64_t y) const {
        return x >= 0 && y >= 0 && (x >> 16) + 1 < m_width && (y >> 16) + 1 < m_height;
    }
    // Whether the wide kernel's 32-bit offsets and steps hold this picture and transform.
    [[nodiscard]] bool fitsWideKernel() const {
        constexpr int64_t kStepLimit = int64_t(1) << 27;
        return int64_t(m_height) * m_stride < (int64_t(1) << 30) && m_width < (1 << 14) &&
               m_transform.xx < kStepLimit && m_transform.xx > -kStepLimit && m_transform.yx < kStepLimit &&
               m_transform.yx > -kStepLimit;
    }

    static int64_t magnitude(int64_t step) { return step < 0 ? -step : step; }

    const uint32_t* m_pixels;
    int m_width;
    int m_height;
    int m_stride;
    FixedAffine m_transform;
    // Divide by the steps along a row, |xx| and |yx|.
    Divisor m_stepX, m_stepY;
    pixman_box32_t m_content;
    bool m_wideSafe;
    std::optional<ContentOutline::Row> m_outline;
};

} // namespace fw
