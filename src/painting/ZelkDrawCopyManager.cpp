#include "painting/ZelkDrawCopyManager.h"

#include "fw/image/Image.h"

#include <algorithm>
#include <cstring>

void ZelkDrawCopyManager::drawCopyData() {
    resetDirty();
    if (!hasPictures() || m_workingRects.empty()) return;
    Clip box{INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN};
    for (const DrawRect& rect : m_workingRects) {
        const Clip area = clip(rect);
        if (area.x0 > area.x1 || area.y0 > area.y1) continue;
        box = {std::min(box.x0, area.x0), std::max(box.x1, area.x1), std::min(box.y0, area.y0),
               std::max(box.y1, area.y1)};
    }
    if (box.x0 > box.x1) return;
    const int32_t height = m_initImage->getHeight();
    const std::size_t columns = std::size_t(box.x1 - box.x0 + 1);
    const std::size_t rows = std::size_t(box.y1 - box.y0 + 1);
    m_coverage.assign(columns * rows, 0);
    // Mask row 0 is picture row height − box.y1 (the top of the box).
    const int32_t topRow = height - box.y1;
    for (const DrawRect& rect : m_workingRects) {
        forEachSpan(rect, [&](const Span& span) {
            std::memset(&m_coverage[std::size_t(span.row - topRow) * columns + std::size_t(span.x0 - box.x0)], 1,
                        std::size_t(span.x1 - span.x0 + 1));
        });
    }
    uint8_t* working = m_initImage->getData();
    const uint8_t* target = m_drawImage->getData();
    const std::size_t width = std::size_t(m_initImage->getWidth());
    for (std::size_t maskRow = 0; maskRow < rows; ++maskRow) {
        const uint8_t* mask = &m_coverage[maskRow * columns];
        const uint8_t* end = mask + columns;
        const int32_t row = topRow + int32_t(maskRow);
        const uint8_t* runStart = static_cast<const uint8_t*>(std::memchr(mask, 1, columns));
        while (runStart) {
            const auto* runEnd = static_cast<const uint8_t*>(std::memchr(runStart, 0, std::size_t(end - runStart)));
            if (!runEnd) runEnd = end;
            const int32_t x0 = box.x0 + int32_t(runStart - mask);
            const int32_t x1 = box.x0 + int32_t(runEnd - mask) - 1;
            const std::size_t offset = (std::size_t(row) * width + std::size_t(x0)) * 4;
            std::memcpy(working + offset, target + offset, std::size_t(x1 - x0 + 1) * 4);
            markPainted(Span{height - row, row, x0, x1, offset});
            runStart = runEnd == end ? nullptr
                                     : static_cast<const uint8_t*>(std::memchr(runEnd, 1, std::size_t(end - runEnd)));
        }
    }
}
