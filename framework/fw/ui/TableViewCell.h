#pragma once

#include "fw/scene/Node.h"

#include <cstddef>
#include <limits>

namespace fw {

// One row (or column) of a table view: a plain node, anchored at its bottom-left corner, that remembers the
// index it shows. A cell that scrolls out of view is kept by the table for reuse with another index.
class TableViewCell : public Node {
public:
    static constexpr std::size_t kInvalidIndex = std::numeric_limits<std::size_t>::max();

    TableViewCell();
    static TableViewCell* create();

    // kInvalidIndex while the cell is not in use.
    [[nodiscard]] std::size_t getIdx() const { return m_idx; }
    void setIdx(std::size_t idx) { m_idx = idx; }
    void reset() { m_idx = kInvalidIndex; }

private:
    std::size_t m_idx = kInvalidIndex;
};

} // namespace fw
