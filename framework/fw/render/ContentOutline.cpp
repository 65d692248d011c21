/*
 * Bounds a picture's content by its extent along eight fixed directions, then cuts a sampled row
 * to the steps that lie within all of those bounds. The constructor gathers the bounds once from
 * the row contents. A Row works out how far one step moves along each direction, so narrow can
 * multiply instead of divide for each row. It refers to its outline, which must outlive it.
 */
#include "fw/render/ContentOutline.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fw {

const int ContentOutline::kAxes[kDirections][2] = {{1, 0}, {0, 1}, {1, 1},  {1, -1},
                                                   {2, 1}, {1, 2}, {2, -1}, {1, -2}};

ContentOutline::ContentOutline(const RowContent* rows, int columnOffset, int width, int height) {
    std::fill(m_low, m_low + kDirections, std::numeric_limits<int64_t>::max());
    std::fill(m_high, m_high + kDirections, std::numeric_limits<int64_t>::min());
    bool any = false;
    for (int j = 0; j < height; ++j) {
        const int first = std::max(rows[j].first - columnOffset, 0);
        const int last = std::min(rows[j].last - columnOffset, width);
        if (last <= first) continue;
        // Returning before m_bounded is set leaves the outline unbounded, so narrow ignores the
        // partly gathered bounds.
        if (j == 0 || j == height - 1 || first == 0 || last == width) return;
        any = true;
        // The pixels first … last - 1 of row j are read by positions within one texel before to one after.
        for (int d = 0; d < kDirections; ++d) {
            const int64_t a = kAxes[d][0], b = kAxes[d][1];
            const int64_t xHigh = a > 0 ? last : first - 1, xLow = a > 0 ? first - 1 : last;
            const int64_t yHigh = b > 0 ? j + 1 : j - 1, yLow = b > 0 ? j - 1 : j + 1;
            // Only the ends of a run can be extreme. For direction (1, -1), row 4 and pixels [3,
            // 7), high is 7 - 3 = 4 and low is 2 - 5 = -3.
            m_high[d] = std::max(m_high[d], a * xHigh + b * yHigh);
            m_low[d] = std::min(m_low[d], a * xLow + b * yLow);
        }
    }
    m_bounded = any;
}

ContentOutline::Row::Row(const ContentOutline& outline, int64_t ux, int64_t uy) : m_outline(outline) {
    for (int d = 0; d < kDirections; ++d) {
        m_step[d] = kAxes[d][0] * ux + kAxes[d][1] * uy;
        m_inverse[d] = m_step[d] != 0 ? 1.0 / double(m_step[d]) : 0.0;
    }
}

void ContentOutline::Row::narrow(int64_t x, int64_t y, int& i0, int& i1) const {
    if (!m_outline.m_bounded || i1 <= i0) return;
    // The bounds of the steps inside, over all directions, rounded once at the end: rounding is monotonic.
    double lowest = -1e300, highest = 1e300;
    for (int d = 0; d < kDirections; ++d) {
        const int64_t at = kAxes[d][0] * x + kAxes[d][1] * y;
        const double low = double(m_outline.m_low[d] * 65536 - at),
                     high = double(m_outline.m_high[d] * 65536 - at);
        // The row runs parallel to this pair of edges, so it lies wholly between them or wholly
        // outside.
        if (m_step[d] == 0) {
            if (low > 0 || high < 0) {
                i1 = i0;
                return;
            }
            continue;
        }
        // at + i·step within [low, high] (relative to at): i between the two quotients.
        const double a = low * m_inverse[d], b = high * m_inverse[d];
        // A negative step swaps the two quotients, hence the min and max.
        lowest = std::max(lowest, std::min(a, b));
        highest = std::min(highest, std::max(a, b));
    }
    // Bounds of 3.2 and 9.7 give [3, 11): steps 4 to 9 plus the margin.
    const double first = std::max(double(i0), std::ceil(lowest) - 1);
    const double end = std::min(double(i1), std::floor(highest) + 2);
    if (end <= first) {
        i1 = i0;
        return;
    }
    i0 = int(first);
    i1 = int(end);
}

} // namespace fw
