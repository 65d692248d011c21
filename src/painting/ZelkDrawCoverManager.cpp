/*
 * Blends the working picture towards the target, strongest at each stamp's centre. Stamps are
 * applied in order and each works on the result of the one before, so overlapping stamps add up.
 */
#include "painting/ZelkDrawCoverManager.h"

#include "fw/image/Image.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

void ZelkDrawCoverManager::drawCoverData() {
    resetDirty();
    const int32_t r = getBrushRadius();
    // A radius of 0 would be a divisor in the weight.
    if (!hasPictures() || r == 0) return;
    for (const DrawRect& rect : m_workingRects) {
        forEachSpan(rect, [&](const Span& span) {
            for (int x = span.x0; x <= span.x1; ++x)
                onDrawCoverImage(rect, x, span, static_cast<float>(r));
            markPainted(span);
        });
    }
}

void ZelkDrawCoverManager::onDrawCoverImage(const DrawRect& rect, int x, const Span& span, float radius) {
    const int64_t dx = int64_t(x) - rect.centerX;
    const int64_t dy = int64_t(span.y) - rect.centerY;
    int64_t distance = 0;
    if (dx == 0)
        distance = std::llabs(dy);
    else if (dy == 0)
        distance = std::llabs(dx);
    else
        distance = static_cast<int64_t>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
    // The distance is cut to a whole number. With radius 10, an offset of 3 and 4 gives distance 5
    // and u = 0.5, which moves a byte from 100 to 150 when the target is 200.
    const float u = std::clamp((radius - static_cast<float>(distance)) / radius, 0.0f, 1.0f);
    uint8_t* a = m_initImage->getData() + span.offset + std::size_t(x - span.x0) * 4;
    const uint8_t* b = m_drawImage->getData() + span.offset + std::size_t(x - span.x0) * 4;
    for (int k = 0; k < 4; ++k)
        a[k] = static_cast<uint8_t>((1.0f - u) * static_cast<float>(a[k]) + u * static_cast<float>(b[k]));
}
