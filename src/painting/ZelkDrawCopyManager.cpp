#include "painting/ZelkDrawCopyManager.h"

#include "fw/image/Image.h"

#include <algorithm>
#include <cstring>

void ZelkDrawCopyManager::drawCopyData() {
    resetDirty();
    if (!hasPictures()) return;
    const int32_t height = m_initImage->getHeight();
    if (m_rowRun.size() != std::size_t(height)) m_rowRun.assign(std::size_t(height), Run{0, -1});
    // Strips along a stroke come in order, so a span mostly joins the run its row already has.
    const auto addRun = [this](int32_t row, int32_t x0, int32_t x1) {
        Run& run = m_rowRun[std::size_t(row)];
        if (run.x0 > run.x1) {
            run = {x0, x1};
            m_coveredRows.push_back(row);
        } else if (x0 <= run.x1 + 1 && x1 + 1 >= run.x0) {
            run = {std::min(run.x0, x0), std::max(run.x1, x1)};
        } else {
            m_otherRuns.push_back({row, run});
            run = {x0, x1};
        }
    };
    const auto addStrip = [&](const Clip& area) {
        for (int32_t y = area.y0; y <= area.y1 && area.x0 <= area.x1; ++y)
            addRun(height - y, area.x0, area.x1);
    };
    // Neighbouring strips of one row range (or one column range) make one rectangle.
    Clip strip{0, -1, 0, -1};
    for (const DrawRect& rect : m_workingRects) {
        if (rect.circular) {
            forEachSpan(rect, [&](const Span& span) { addRun(span.row, span.x0, span.x1); });
            continue;
        }
        const Clip area = clip(rect);
        if (area.x0 > area.x1 || area.y0 > area.y1) continue;
        const bool sameRows =
            area.y0 == strip.y0 && area.y1 == strip.y1 && area.x0 <= strip.x1 + 1 && area.x1 + 1 >= strip.x0;
        const bool sameColumns =
            area.x0 == strip.x0 && area.x1 == strip.x1 && area.y0 <= strip.y1 + 1 && area.y1 + 1 >= strip.y0;
        if (sameRows || sameColumns) {
            strip = {std::min(strip.x0, area.x0), std::max(strip.x1, area.x1), std::min(strip.y0, area.y0),
                     std::max(strip.y1, area.y1)};
            continue;
        }
        addStrip(strip);
        strip = area;
    }
    addStrip(strip);
    for (const int32_t row : m_coveredRows)
        m_otherRuns.push_back({row, m_rowRun[std::size_t(row)]});
    std::sort(m_otherRuns.begin(), m_otherRuns.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second.x0 < b.second.x0;
    });
    uint8_t* working = m_initImage->getData();
    const uint8_t* target = m_drawImage->getData();
    const std::size_t width = std::size_t(m_initImage->getWidth());
    // A copied pixel premultiplied is the target's pixel premultiplied: copied too, not converted again.
    uint32_t* premultiplied = getPremultipliedToKeep();
    const uint32_t* premultipliedTarget = premultiplied ? getPremultipliedTarget() : nullptr;
    for (std::size_t i = 0; i < m_otherRuns.size();) {
        const int32_t row = m_otherRuns[i].first;
        Run run = m_otherRuns[i].second;
        for (++i;
             i < m_otherRuns.size() && m_otherRuns[i].first == row && m_otherRuns[i].second.x0 <= run.x1 + 1;
             ++i)
            run.x1 = std::max(run.x1, m_otherRuns[i].second.x1);
        const std::size_t offset = (std::size_t(row) * width + std::size_t(run.x0)) * 4;
        std::memcpy(working + offset, target + offset, std::size_t(run.x1 - run.x0 + 1) * 4);
        if (premultiplied)
            std::memcpy(premultiplied + offset / 4, premultipliedTarget + offset / 4,
                        std::size_t(run.x1 - run.x0 + 1) * 4);
        markPainted(Span{height - row, row, run.x0, run.x1, offset});
    }
    if (premultiplied) markPremultiplied();
    for (const int32_t row : m_coveredRows)
        m_rowRun[std::size_t(row)] = {0, -1};
    m_coveredRows.clear();
    m_otherRuns.clear();
}
