#include "fw/render/OpacityMap.h"

#include "fw/image/Texture.h"
#include "fw/render/BilinearSampler.h"
#include "fw/render/DisplayList.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace fw {

namespace {

constexpr int kBand = 16;

// The longest run [first, second) of alpha-255 pixels of a row (empty when none).
std::pair<int, int> longestOpaqueRun(const uint32_t* row, int w) {
    int best = 0, bestStart = 0, start = -1;
    auto end = [&](int x) {
        if (start >= 0 && x - start > best) {
            best = x - start;
            bestStart = start;
        }
        start = -1;
    };
    int x = 0;
#if defined(__SSE2__)
    // Four pixels at a time where they are all opaque or all not.
    const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
    for (; x + 4 <= w; x += 4) {
        const __m128i v = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x)), alpha);
        const int opaque = _mm_movemask_epi8(_mm_cmpeq_epi32(v, alpha));
        if (opaque == 0xFFFF) {
            if (start < 0) start = x;
        } else if (opaque == 0) {
            end(x);
        } else {
            for (int k = x; k < x + 4; ++k) {
                if ((row[k] >> 24) == 255) {
                    if (start < 0) start = k;
                } else {
                    end(k);
                }
            }
        }
    }
#endif
    for (; x < w; ++x) {
        if ((row[x] >> 24) == 255) {
            if (start < 0) start = x;
        } else {
            end(x);
        }
    }
    end(w);
    return {bestStart, bestStart + best};
}

constexpr int kMostTurnedBoxes = 8;

// The box of largest area within rows [y1, y2) whose every row's run holds its columns.
PixelBox largestOpaqueBox(const std::vector<std::pair<int, int>>& runs, int top, int end) {
    PixelBox best{0, 0, 0, 0};
    int64_t bestArea = 0;
    for (int y1 = top; y1 < end; ++y1) {
        int left = runs[std::size_t(y1)].first, right = runs[std::size_t(y1)].second;
        for (int y2 = y1 + 1; y2 <= end && left < right; ++y2) {
            left = std::max(left, runs[std::size_t(y2 - 1)].first);
            right = std::min(right, runs[std::size_t(y2 - 1)].second);
            const int64_t area = int64_t(std::max(0, right - left)) * (y2 - y1);
            if (area > bestArea) {
                bestArea = area;
                best = PixelBox{left, y1, right, y2};
            }
            // Taller boxes can only be narrower; none can beat the best once even the full height would not.
            if (int64_t(right - left) * (end - y1) <= bestArea) break;
        }
    }
    return best;
}

// Opaque boxes that do not overlap, largest first: the largest box of the rows [top, end), then the same for
// the rows above it, below it, and the parts of its rows' runs left and right of it, down to boxes of `least`
// pixels.
void findOpaqueBoxes(const std::vector<std::pair<int, int>>& runs, int top, int end, int64_t least,
                     std::vector<PixelBox>& out) {
    if (end <= top || int(out.size()) >= kMostTurnedBoxes) return;
    const PixelBox box = largestOpaqueBox(runs, top, end);
    if (int64_t(box.x2 - box.x1) * (box.y2 - box.y1) < least) return;
    out.push_back(box);
    std::vector<std::pair<int, int>> sides(runs);
    for (int y = box.y1; y < box.y2; ++y)
        sides[std::size_t(y)].second = std::min(runs[std::size_t(y)].second, box.x1);
    findOpaqueBoxes(sides, box.y1, box.y2, least, out);
    for (int y = box.y1; y < box.y2; ++y)
        sides[std::size_t(y)] = {std::max(runs[std::size_t(y)].first, box.x2), runs[std::size_t(y)].second};
    findOpaqueBoxes(sides, box.y1, box.y2, least, out);
    findOpaqueBoxes(runs, top, box.y1, least, out);
    findOpaqueBoxes(runs, box.y2, end, least, out);
}

} // namespace

OpacityMap::Rows& OpacityMap::rowsOf(const Texture& texture, uint64_t frame) {
    Rows& rows = m_maps[texture.getId()];
    if (rows.runs.empty() || rows.version != texture.getVersion()) {
        rows.version = texture.getVersion();
        pixman_image_t* image = texture.getPixmanImage();
        const int w = pixman_image_get_width(image), h = pixman_image_get_height(image);
        const int stride = pixman_image_get_stride(image) / 4;
        const uint32_t* pixels = pixman_image_get_data(image);
        rows.runs.assign(std::size_t(h), {0, 0});
        for (int y = 0; y < h; ++y)
            rows.runs[std::size_t(y)] = longestOpaqueRun(pixels + std::ptrdiff_t(y) * stride, w);
        rows.boxes.clear();
        rows.boxesFound = false;
    }
    rows.lastUsed = frame;
    return rows;
}

void OpacityMap::appendOpaqueBoxes(const DrawCommand& command, const PixelBox& area, uint64_t frame,
                                   std::vector<PixelBox>& out) {
    if (isBoxEmpty(area)) return;
    if (command.kind == CommandKind::Solid) {
        if (command.solidColor.a == 255 && !command.rotated) out.push_back(area);
        return;
    }
    if (command.opacity != 255 || !command.texture) return;
    Rows& rows = rowsOf(*command.texture, frame);
    if (command.rotated) {
        appendTurnedOpaqueBoxes(command, rows, area, out);
        return;
    }
    const FixedAffine& s = command.sampling;
    const double xx = s.xx / 65536.0, x0 = s.x0 / 65536.0, yy = s.yy / 65536.0, y0 = s.y0 / 65536.0;
    const int sw = command.source.x2 - command.source.x1, sh = command.source.y2 - command.source.y1;
    constexpr double kFar = 1.0e9;
    for (int top = area.y1; top < area.y2; top += kBand) {
        const int bottom = std::min(area.y2, top + kBand);
        // Source rows read by the band's bilinear taps, with a row of margin for fixed-point rounding; taps
        // beyond the rectangle read its edge rows.
        const double va = yy * (top - command.originY + 0.5) + y0 - 0.5;
        const double vb = yy * (bottom - 1 - command.originY + 0.5) + y0 - 0.5;
        const int r1 = int(std::clamp(std::floor(std::min(va, vb)) - 1, 0.0, double(sh - 1)));
        const int r2 = int(std::clamp(std::floor(std::max(va, vb)) + 2, 0.0, double(sh - 1)));
        int left = 0, right = sw;
        for (int r = r1; r <= r2; ++r) {
            const std::pair<int, int>& run = rows.runs[std::size_t(command.source.y1 + r)];
            left = std::max(left, run.first - command.source.x1);
            right = std::min(right, run.second - command.source.x1);
        }
        if (right <= left) continue;
        // Sample positions whose two horizontal taps both read [left, right): at least left + 0.5 and below
        // right - 0.5, except on a side where the run reaches the rectangle's edge, since taps are clamped
        // there.
        const double lo = left > 0 ? left + 0.5 : -HUGE_VAL, hi = right < sw ? right - 0.5 : HUGE_VAL;
        if (lo >= hi) continue;
        // Back to columns (u + 0.5 = (x - x0) / xx), one column of margin where a bound is finite.
        const double ua = (lo - x0) / xx - 0.5, ub = (hi - x0) / xx - 0.5;
        const double first = std::min(ua, ub), last = std::max(ua, ub);
        const int u1 = int(std::clamp(std::ceil(first) + 1, -kFar, kFar));
        const int u2 = int(std::clamp(std::floor(last) - 1, -kFar, kFar));
        PixelBox box =
            intersectBoxes(PixelBox{command.originX + u1, top, command.originX + u2, bottom}, area);
        if (!isBoxEmpty(box)) out.push_back(box);
    }
}

void OpacityMap::appendTurnedOpaqueBoxes(const DrawCommand& command, Rows& rows, const PixelBox& area,
                                         std::vector<PixelBox>& out) const {
    if (!rows.boxesFound) {
        rows.boxesFound = true;
        // Boxes under a sixteenth of the picture hide too little to pay for the region work they add.
        int64_t pixels = 0;
        for (const std::pair<int, int>& run : rows.runs)
            pixels += run.second - run.first;
        findOpaqueBoxes(rows.runs, 0, int(rows.runs.size()), std::max<int64_t>(64, pixels / 16), rows.boxes);
    }
    const BilinearSampler sampler(nullptr, command.source.x2 - command.source.x1,
                                  command.source.y2 - command.source.y1, 0, command.sampling);
    const QuadCoverage coverage = command.getCoverage();
    for (const PixelBox& found : rows.boxes) {
        const PixelBox opaque = intersectBoxes(found, command.source);
        if (opaque.x2 - opaque.x1 < 2 || opaque.y2 - opaque.y1 < 2) continue;
        const PixelBox local{opaque.x1 - command.source.x1, opaque.y1 - command.source.y1,
                             opaque.x2 - command.source.x1, opaque.y2 - command.source.y1};
        // The pixels a row draws whose taps all lie in the opaque box; both are convex, so the span common to
        // a band's rows is the one common to its first and last rows.
        auto span = [&](int y, int& x1, int& x2) {
            command.getRowSpan(coverage, y, area, x1, x2);
            int u1 = x1 - command.originX, u2 = x2 - command.originX;
            sampler.narrowToTapsIn(local, y - command.originY, u1, u2);
            x1 = u1 + command.originX;
            x2 = u2 + command.originX;
        };
        for (int top = area.y1; top < area.y2; top += kBand) {
            const int bottom = std::min(area.y2, top + kBand);
            int a1 = 0, a2 = 0, b1 = 0, b2 = 0;
            span(top, a1, a2);
            if (a1 >= a2) continue;
            span(bottom - 1, b1, b2);
            const PixelBox box{std::max(a1, b1), top, std::min(a2, b2), bottom};
            if (!isBoxEmpty(box)) out.push_back(box);
        }
    }
}

void OpacityMap::dropUnusedBefore(uint64_t frame) {
    for (auto it = m_maps.begin(); it != m_maps.end();) {
        if (it->second.lastUsed < frame) {
            it = m_maps.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace fw
