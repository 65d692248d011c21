#pragma once

#include "fw/render/PixelRegion.h"

#include <cstddef>
#include <vector>

namespace fw {

class DisplayList;

// Finds what changed between two consecutive frames of one target. A command that is new, gone, or whose key
// changed damages its old and new boxes; so does a command drawn out of its previous order, which covers
// every pair of commands whose order was swapped.
class DamageTracker {
public:
    // Marks the commands of `current` that are unchanged since `previous` as stable (none when previous is
    // null) and, when `damage` is given, sets it to the pixels that must be redrawn.
    void compare(const DisplayList* previous, DisplayList& current, PixelRegion* damage);

private:
    std::vector<PixelBox> m_boxes;
    std::vector<char> m_matched;
};

} // namespace fw
