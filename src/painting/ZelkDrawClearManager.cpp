#include "painting/ZelkDrawClearManager.h"

#include "fw/image/Image.h"

#include <array>

namespace {
// trunc(0.6f · a + 0.4f · b) with each product and the sum rounded to single precision. The steps are done
// in double and rounded by hand, which gives the same bits and cannot be fused into a multiply-add.
uint8_t clearFormula(unsigned a, unsigned b) {
    const float weighted = static_cast<float>(static_cast<double>(0.6f) * a);
    const float target = static_cast<float>(static_cast<double>(0.4f) * b);
    return static_cast<uint8_t>(static_cast<float>(static_cast<double>(weighted) + target));
}

using ClearTable = std::array<uint8_t, 256 * 256>;

const ClearTable& clearTable() {
    static const ClearTable table = [] {
        ClearTable built{};
        for (unsigned a = 0; a < 256; ++a)
            for (unsigned b = 0; b < 256; ++b)
                built[a << 8 | b] = clearFormula(a, b);
        return built;
    }();
    return table;
}
} // namespace

void ZelkDrawClearManager::drawClearData() {
    resetDirty();
    if (!hasPictures()) return;
    const ClearTable& table = clearTable();
    uint8_t* working = m_initImage->getData();
    const uint8_t* target = m_drawImage->getData();
    for (const DrawRect& rect : m_workingRects) {
        forEachSpan(rect, [&](const Span& span) {
            uint8_t* a = working + span.offset;
            const uint8_t* b = target + span.offset;
            const std::size_t bytes = std::size_t(span.x1 - span.x0 + 1) * 4;
            for (std::size_t k = 0; k < bytes; ++k)
                a[k] = table[unsigned(a[k]) << 8 | b[k]];
            markPainted(span);
        });
    }
}
