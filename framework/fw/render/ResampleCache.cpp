/*
 * Stores resampled pictures in a hash map, keyed by the values their pixels depend on, and holds
 * their total size to a byte budget. find and insert stamp an entry with the frame number, and
 * that stamp decides what makeRoom may drop. m_bytes is the sum of the stored entries' bytes, so
 * code that adds or erases an entry has to adjust it as well.
 */
#include "fw/render/ResampleCache.h"

#include <algorithm>

namespace fw {

// A field that starts to affect the pixels has to be copied here and compared in operator==, or a
// stale picture would be reused for it.
ResampleKey ResampleKey::of(const DrawCommand& command) {
    ResampleKey key;
    key.textureId = command.textureId;
    key.textureVersion = command.textureVersion;
    key.source = command.source;
    key.sampling = command.sampling;
    std::copy(command.corners, command.corners + 8, key.corners);
    key.localWidth = command.localWidth;
    key.localHeight = command.localHeight;
    key.opacity = command.opacity;
    key.color = command.color;
    return key;
}

bool ResampleKey::operator==(const ResampleKey& o) const {
    if (!std::equal(corners, corners + 8, o.corners)) return false;
    return textureId == o.textureId && textureVersion == o.textureVersion && boxesEqual(source, o.source) &&
           sampling == o.sampling && localWidth == o.localWidth && localHeight == o.localHeight &&
           opacity == o.opacity && color == o.color;
}

std::size_t ResampleKeyHash::operator()(const ResampleKey& k) const {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
    mix(k.textureId);
    mix(k.textureVersion);
    // Two 32-bit values share one word. The cast to uint32_t comes first, since a negative value
    // widened directly would fill the upper half with ones: x1 = 2, y1 = -1 gives 0x2FFFFFFFF.
    mix(uint64_t(uint32_t(k.source.x1)) << 32 | uint32_t(k.source.y1));
    mix(uint64_t(uint32_t(k.source.x2)) << 32 | uint32_t(k.source.y2));
    const FixedAffine& s = k.sampling;
    mix(uint64_t(uint32_t(s.xx)) << 32 | uint32_t(s.xy));
    mix(uint64_t(uint32_t(s.yx)) << 32 | uint32_t(s.yy));
    mix(uint64_t(uint32_t(s.x0)) << 32 | uint32_t(s.y0));
    for (int i = 0; i < 8; i += 2)
        mix(uint64_t(uint32_t(k.corners[i])) << 32 | uint32_t(k.corners[i + 1]));
    mix(uint64_t(uint32_t(k.localWidth)) << 32 | uint32_t(k.localHeight));
    mix(uint64_t(k.opacity) << 24 | uint64_t(k.color.r) << 16 | uint64_t(k.color.g) << 8 | k.color.b);
    return std::size_t(h);
}

ResampleCache::Entry* ResampleCache::find(const ResampleKey& key, uint64_t frame) {
    auto it = m_entries.find(key);
    if (it == m_entries.end()) return nullptr;
    it->second.lastUsed = frame;
    return &it->second;
}

ResampleCache::Entry* ResampleCache::insert(const ResampleKey& key, PixmanImage image, const PixelBox& rect,
                                            const PixelBox& opaque, uint64_t frame) {
    // The old entry goes first, so its bytes count as free below; it stays gone even when the new
    // picture is then refused.
    auto old = m_entries.find(key);
    if (old != m_entries.end()) {
        m_bytes -= old->second.bytes;
        m_entries.erase(old);
    }
    const std::size_t bytes = std::size_t(boxArea(rect)) * 4;
    if (!image || !makeRoom(bytes, frame)) return nullptr;
    Entry& entry = m_entries[key];
    entry.image = std::move(image);
    entry.rect = rect;
    entry.opaque = opaque;
    entry.bytes = bytes;
    entry.lastUsed = frame;
    m_bytes += bytes;
    return &entry;
}

bool ResampleCache::makeRoom(std::size_t bytes, uint64_t frame, const Entry* replaced) {
    const std::size_t kept = m_bytes - (replaced ? replaced->bytes : 0);
    if (kept + bytes <= m_budget) return true;
    if (bytes > m_budget) return false;
    // Adding up what may go before erasing anything keeps the cache whole when the picture cannot
    // fit anyway.
    std::size_t evictable = 0;
    for (const auto& [key, entry] : m_entries)
        if (entry.lastUsed < frame && &entry != replaced) evictable += entry.bytes;
    if (kept - evictable + bytes > m_budget) return false;
    // The sum above guarantees that an entry is found on each pass. With a budget of 100, 50
    // incoming, and entries of 40 (frame 3), 30 (frame 5) and 20 (current frame 7), dropping the
    // first is enough: 50 + 50 = 100.
    while (m_bytes - (replaced ? replaced->bytes : 0) + bytes > m_budget) {
        auto oldest = m_entries.end();
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
            if (it->second.lastUsed < frame && &it->second != replaced &&
                (oldest == m_entries.end() || it->second.lastUsed < oldest->second.lastUsed))
                oldest = it;
        m_bytes -= oldest->second.bytes;
        m_entries.erase(oldest);
    }
    return true;
}

// Unlike makeRoom this ignores the current frame, so pointers obtained from find or insert may
// dangle afterwards.
void ResampleCache::evictUntilFits(std::size_t incoming) {
    while (!m_entries.empty() && m_bytes + incoming > m_budget) {
        auto oldest = m_entries.begin();
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
            if (it->second.lastUsed < oldest->second.lastUsed) oldest = it;
        m_bytes -= oldest->second.bytes;
        m_entries.erase(oldest);
    }
}

void ResampleCache::dropUnusedBefore(uint64_t frame) {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->second.lastUsed < frame) {
            m_bytes -= it->second.bytes;
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

void ResampleCache::clear() {
    m_entries.clear();
    m_bytes = 0;
}

void ResampleCache::setBudget(std::size_t bytes) {
    m_budget = bytes;
    evictUntilFits(0);
}

} // namespace fw
