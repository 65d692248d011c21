#pragma once

#include "painting/ZelkDrawCoverManager.h"

#include <cstdint>
#include <vector>

// Adds the copy rule: a stamped pixel becomes the target pixel. Copying twice changes nothing, so a tick
// paints the union of its stamps, every pixel once, row run by row run.
class ZelkDrawCopyManager : public ZelkDrawCoverManager {
public:
    // Paints the working stamps by the copy rule.
    void drawCopyData();

private:
    // Which pixels of the ticks' bounding box the stamps cover, one byte each; kept to spare allocations.
    std::vector<uint8_t> m_coverage;
};
