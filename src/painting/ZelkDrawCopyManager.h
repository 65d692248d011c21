#pragma once

#include "painting/ZelkDrawCoverManager.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Adds the copy rule: a stamped pixel becomes the target pixel. Copying twice changes nothing, so a tick
// paints the union of its stamps, every pixel once, row run by row run.
class ZelkDrawCopyManager : public ZelkDrawCoverManager {
public:
    // Paints the working stamps by the copy rule.
    void drawCopyData();

private:
    struct Run {
        int32_t x0;
        int32_t x1;
    };

    // The run of each picture row that the next span most likely joins (empty: x0 > x1), the rows that have
    // one, and the runs set aside for a row when a span did not join its run.
    std::vector<Run> m_rowRun;
    std::vector<int32_t> m_coveredRows;
    std::vector<std::pair<int32_t, Run>> m_otherRuns;
    // The rectangles of line filling (rows top first, y0 <= y1), in the order they were queued.
    std::vector<Clip> m_strips;

    // Adds the runs of the chain of rectangles that starts at m_strips[first]; gives the index after it.
    template <class AddRun> std::size_t addChain(std::size_t first, AddRun& addRun);
};
