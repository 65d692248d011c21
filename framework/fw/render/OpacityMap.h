#pragma once

#include "fw/render/PixelRegion.h"

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace fw {

struct DrawCommand;
class Texture;

// Where pictures are fully opaque, row by row, so that what a sprite hides need not be drawn. Kept per
// texture version; entries not asked for during a few frames are dropped.
class OpacityMap {
public:
    // Appends device boxes (rows top first, bands of a few rows) that the command covers with fully opaque
    // pixels, within `area`. Only fully opaque texture commands and opaque fills cover anything.
    void appendOpaqueBoxes(const DrawCommand& command, const PixelBox& area, uint64_t frame,
                           std::vector<PixelBox>& out);
    void dropUnusedBefore(uint64_t frame);
    void clear() { m_maps.clear(); }

private:
    struct Rows {
        // Per picture row, the longest run [first, second) of alpha-255 pixels (empty when none).
        std::vector<std::pair<int, int>> runs;
        // A few large boxes of alpha-255 pixels, for turned pictures, found when first asked for.
        std::vector<PixelBox> boxes;
        bool boxesFound = false;
        uint32_t version = 0;
        uint64_t lastUsed = 0;
    };
    Rows& rowsOf(const Texture& texture, uint64_t frame);
    void appendTurnedOpaqueBoxes(const DrawCommand& command, Rows& rows, const PixelBox& area,
                                 std::vector<PixelBox>& out) const;

    // By texture id.
    std::unordered_map<uint64_t, Rows> m_maps;
};

} // namespace fw
