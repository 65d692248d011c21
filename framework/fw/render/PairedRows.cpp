/*
 * Keeps one rearranged copy of the pixels per texture id. pairsOf rebuilds it when the texture's
 * version changes and stamps it with the frame, which dropUnusedBefore compares to choose what to
 * erase. A returned pointer therefore holds only until that texture is rebuilt or its entry
 * erased.
 */
#include "fw/render/PairedRows.h"

#include "fw/image/Texture.h"

#include <pixman.h>

namespace fw {

const uint64_t* PairedRows::pairsOf(const Texture& texture, uint64_t frame) {
    pixman_image_t* image = texture.getPixmanImage();
    if (!image) return nullptr;
    const int w = pixman_image_get_width(image), h = pixman_image_get_height(image);
    if (w < 2 || h < 2) return nullptr;
    Pairs& pairs = m_pairs[texture.getId()];
    if (pairs.pixels.empty() || pairs.version != texture.getVersion()) {
        pairs.version = texture.getVersion();
        // pixman gives the stride in bytes; rows may be padded, so it can exceed w.
        const int stride = pixman_image_get_stride(image) / 4;
        const uint32_t* pixels = pixman_image_get_data(image);
        pairs.pixels.resize(std::size_t(w) * std::size_t(h - 1));
        // Flipping the top bit maps bytes 0..255 to signed -128..127: 0 becomes -128, 255 becomes
        // 127.
        constexpr uint64_t kFlip = 0x8080808080808080ull;
        for (int y = 0; y + 1 < h; ++y) {
            const uint32_t* top = pixels + std::ptrdiff_t(y) * stride;
            const uint32_t* below = top + stride;
            uint64_t* out = pairs.pixels.data() + std::size_t(y) * std::size_t(w);
            for (int x = 0; x < w; ++x)
                out[x] = (uint64_t(top[x]) | uint64_t(below[x]) << 32) ^ kFlip;
        }
    }
    pairs.lastUsed = frame;
    return pairs.pixels.data();
}

void PairedRows::dropUnusedBefore(uint64_t frame) {
    for (auto it = m_pairs.begin(); it != m_pairs.end();) {
        if (it->second.lastUsed < frame) {
            it = m_pairs.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace fw
