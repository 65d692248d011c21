#include "painting/ZelkDrawCopyManager.h"

#include "fw/image/Image.h"

#include <algorithm>
#include <cstring>

namespace {
int signOf(int32_t value) {
    return (value > 0) - (value < 0);
}

// Whether `step` agrees with the direction `direction` holds (0: none yet, which it then takes).
bool keepsDirection(int& direction, int32_t low, int32_t high) {
    const int a = signOf(low), b = signOf(high);
    if (a * b < 0 || a * direction < 0 || b * direction < 0) return false;
    if (direction == 0) direction = a != 0 ? a : b;
    return true;
}
} // namespace

template <class AddRun> std::size_t ZelkDrawCopyManager::addChain(std::size_t first, AddRun& addRun) {
    // The longest chain from `first` in which each rectangle meets the one before and both its row range and
    // its column range move one way. A row then lies in a run of neighbouring rectangles of the chain, whose
    // columns join into one run from the first's to the last's: each row takes one run, not one per
    // rectangle.
    int rowDirection = 0, columnDirection = 0;
    std::size_t end = first + 1;
    for (; end < m_strips.size(); ++end) {
        const Clip& a = m_strips[end - 1];
        const Clip& b = m_strips[end];
        if (b.x0 > a.x1 + 1 || b.x1 + 1 < a.x0 || b.y0 > a.y1 + 1 || b.y1 + 1 < a.y0 ||
            !keepsDirection(rowDirection, b.y0 - a.y0, b.y1 - a.y1) ||
            !keepsDirection(columnDirection, b.x0 - a.x0, b.x1 - a.x1))
            break;
    }
    // In order of rows, top first.
    const std::size_t count = end - first;
    const auto at = [&](std::size_t k) -> const Clip& {
        return m_strips[rowDirection < 0 ? end - 1 - k : first + k];
    };
    std::size_t top = 0, bottom = 0;
    for (int32_t row = at(0).y0; row <= at(count - 1).y1; ++row) {
        while (at(top).y1 < row)
            ++top;
        while (bottom + 1 < count && at(bottom + 1).y0 <= row)
            ++bottom;
        addRun(row, std::min(at(top).x0, at(bottom).x0), std::max(at(top).x1, at(bottom).x1));
    }
    return end;
}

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
    // Neighbouring strips of one row range (or one column range) make one rectangle; the rectangles, in
    // picture rows, are joined into runs after the stamps.
    Clip strip{0, -1, 0, -1};
    const auto keepStrip = [&] {
        if (strip.x0 <= strip.x1 && strip.y0 <= strip.y1)
            m_strips.push_back({strip.x0, strip.x1, height - strip.y1, height - strip.y0});
    };
    for (const DrawRect& rect : m_workingRects) {
        if (rect.circular) continue;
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
        keepStrip();
        strip = area;
    }
    keepStrip();
    for (std::size_t first = 0; first < m_strips.size();)
        first = addChain(first, addRun);
    m_strips.clear();
    // The round stamps after the band they lie on, which their rows' runs mostly join.
    for (const DrawRect& rect : m_workingRects)
        if (rect.circular) forEachSpan(rect, [&](const Span& span) { addRun(span.row, span.x0, span.x1); });
    // With one run a row (mostly so) the rows may go in any order; else a row's runs are put side by side, in
    // order, so that those that meet join.
    uint8_t* working = m_initImage->getData();
    const uint8_t* target = m_drawImage->getData();
    const std::size_t width = std::size_t(m_initImage->getWidth());
    // A copied pixel premultiplied is the target's pixel premultiplied: copied too, not converted again.
    uint32_t* premultiplied = getPremultipliedToKeep();
    const uint32_t* premultipliedTarget = premultiplied ? getPremultipliedTarget() : nullptr;
    const auto paintRun = [&](int32_t row, const Run& run) {
        const std::size_t offset = (std::size_t(row) * width + std::size_t(run.x0)) * 4;
        std::memcpy(working + offset, target + offset, std::size_t(run.x1 - run.x0 + 1) * 4);
        if (premultiplied)
            std::memcpy(premultiplied + offset / 4, premultipliedTarget + offset / 4,
                        std::size_t(run.x1 - run.x0 + 1) * 4);
        markPainted(Span{height - row, row, run.x0, run.x1, offset});
    };
    if (m_otherRuns.empty()) {
        // One run a row (mostly so): the rows in any order.
        for (const int32_t row : m_coveredRows)
            paintRun(row, m_rowRun[std::size_t(row)]);
    } else {
        // A row's runs side by side, in order, so that those that meet join.
        for (const int32_t row : m_coveredRows)
            m_otherRuns.push_back({row, m_rowRun[std::size_t(row)]});
        std::sort(m_otherRuns.begin(), m_otherRuns.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first < b.first : a.second.x0 < b.second.x0;
        });
        for (std::size_t i = 0; i < m_otherRuns.size();) {
            const int32_t row = m_otherRuns[i].first;
            Run run = m_otherRuns[i].second;
            for (++i; i < m_otherRuns.size() && m_otherRuns[i].first == row &&
                      m_otherRuns[i].second.x0 <= run.x1 + 1;
                 ++i)
                run.x1 = std::max(run.x1, m_otherRuns[i].second.x1);
            paintRun(row, run);
        }
    }
    if (premultiplied) markPremultiplied();
    for (const int32_t row : m_coveredRows)
        m_rowRun[std::size_t(row)] = {0, -1};
    m_coveredRows.clear();
    m_otherRuns.clear();
}
