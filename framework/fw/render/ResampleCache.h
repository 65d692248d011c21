#pragma once

#include "fw/math/Color.h"
#include "fw/render/DisplayList.h"
#include "fw/render/PixelRegion.h"
#include "fw/render/PixmanImage.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace fw {

// What a resampled picture depends on; equal keys give the same pixels in the command's local frame, wherever
// that frame sits on the target.
struct ResampleKey {
    uint64_t textureId = 0;
    uint32_t textureVersion = 0;
    PixelBox source{0, 0, 0, 0};
    FixedAffine sampling;
    // The quad, which decides the covered pixels.
    int32_t corners[8] = {};
    int localWidth = 0;
    int localHeight = 0;
    uint8_t opacity = 255;
    Color3B color;

    static ResampleKey of(const DrawCommand& command);
    bool operator==(const ResampleKey& o) const;
};

struct ResampleKeyHash {
    std::size_t operator()(const ResampleKey& k) const;
};

// Sprites resampled once into premultiplied pictures of their device footprint (opacity and tint baked in),
// so that later frames composite them with a plain copy. Least recently used pictures go first when the byte
// budget is exceeded, but never one used in the frame being drawn: a frame whose pictures do not all fit
// keeps those it has and draws the others straight, instead of throwing out each picture just before it is
// needed again.
class ResampleCache {
public:
    struct Entry {
        PixmanImage image;
        // The part of the local frame the picture covers.
        PixelBox rect{0, 0, 0, 0};
        // Local pixels that are all fully opaque (may be empty).
        PixelBox opaque{0, 0, 0, 0};
        std::size_t bytes = 0;
        uint64_t lastUsed = 0;
    };

    explicit ResampleCache(std::size_t budgetBytes) : m_budget(budgetBytes) {}

    // The entry of `key`, marked as used in `frame`; null when there is none.
    Entry* find(const ResampleKey& key, uint64_t frame);
    // Whether a picture of `bytes` (replacing `replaced`, when given) fits once entries not used in `frame`
    // are dropped; drops the least recently used of those until it does, and none when it cannot.
    bool makeRoom(std::size_t bytes, uint64_t frame, const Entry* replaced = nullptr);
    // Stores a picture for `key` (replacing an older one) where makeRoom finds room; null (and nothing
    // stored) where it does not.
    Entry* insert(const ResampleKey& key, PixmanImage image, const PixelBox& rect, const PixelBox& opaque,
                  uint64_t frame);
    // Drops entries last used before `frame`.
    void dropUnusedBefore(uint64_t frame);
    void clear();
    void setBudget(std::size_t bytes);
    [[nodiscard]] std::size_t getBudget() const { return m_budget; }
    [[nodiscard]] std::size_t getBytes() const { return m_bytes; }
    [[nodiscard]] std::size_t getCount() const { return m_entries.size(); }

private:
    void evictUntilFits(std::size_t incoming);

    std::unordered_map<ResampleKey, Entry, ResampleKeyHash> m_entries;
    std::size_t m_budget;
    std::size_t m_bytes = 0;
};

} // namespace fw
