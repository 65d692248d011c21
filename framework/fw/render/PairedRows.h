#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace fw {

class Texture;

// Pictures laid out for turned sampling: each pixel next to the one below it, so that one 16-byte load at
// (x, y) holds all four bilinear taps of a position in the square (x, y)–(x + 1, y + 1). Every byte has its
// top bit flipped, which the wide kernel's signed multiplies need. Kept per texture version; entries not
// asked for during a few frames are dropped.
class PairedRows {
public:
    // The layout of the texture's pixels, `getPixelsWide()` pairs a row, for all rows but the last (null when
    // the picture has fewer than two rows or columns).
    [[nodiscard]] const uint64_t* pairsOf(const Texture& texture, uint64_t frame);
    void dropUnusedBefore(uint64_t frame);
    void clear() { m_pairs.clear(); }

private:
    struct Pairs {
        std::vector<uint64_t> pixels;
        uint32_t version = 0;
        uint64_t lastUsed = 0;
    };
    // By texture id.
    std::unordered_map<uint64_t, Pairs> m_pairs;
};

} // namespace fw
