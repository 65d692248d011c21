/*
 * Keeps GL textures in step with the pixels of the pictures being drawn. Preparing a picture finds
 * or makes its copy by texture id, stamps it with the frame and uploads when the versions differ,
 * choosing between changed rows, the whole picture and a scaled-down one. Trimming later uses the
 * same stamps to pick what to evict. Apart from abandoning, whatever uploads or drops copies needs
 * the owning context current, since erasing a copy deletes its texture.
 */
#include "fw/render/GlTextureStore.h"

#include "fw/base/Log.h"
#include "fw/image/Texture.h"

#include <algorithm>
#include <cstring>

namespace fw {

// At least 1, because uploadScaled() divides by it.
GlTextureStore::GlTextureStore(int maxTextureSize) : m_maxSize(std::max(1, maxTextureSize)) {}

// `bound` is set but not cleared here, so one flag can gather the result of several calls. When it
// is set, the active unit's 2D texture binding has changed.
GLuint GlTextureStore::prepare(const Texture& texture, uint64_t frame, bool& bound) {
    if (!texture.getPixmanImage() || texture.getPixelsWide() <= 0 || texture.getPixelsHigh() <= 0) return 0;
    auto [it, added] = m_copies.try_emplace(texture.getId());
    Copy& copy = it->second;
    copy.lastFrame = frame;
    if (added) {
        copy.texture = makeGlTexture();
        copy.lifetime = texture.getLifetime();
    }
    if (added || copy.version != texture.getVersion()) {
        glBindTexture(GL_TEXTURE_2D, copy.texture.get());
        bound = true;
        upload(copy, texture);
    }
    return copy.texture.get();
}

void GlTextureStore::upload(Copy& copy, const Texture& texture) {
    const int width = texture.getPixelsWide(), height = texture.getPixelsHigh();
    // Version 0 marks a copy that has had no upload. Sampling parameters belong to the texture
    // object, so setting them once is enough. GL ES 2 needs edge clamping for sizes that are not
    // powers of two, and a filter without mipmaps since none are uploaded.
    const bool fresh = copy.version == 0;
    if (fresh) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    if (width > m_maxSize || height > m_maxSize) {
        uploadScaled(copy, texture);
    } else if (!fresh && !copy.scaled && copy.width == width && copy.height == height &&
               copy.version + 1 == texture.getVersion()) {
        // One update since the copy: only the rows it changed.
        const RowContent rows = texture.getChangedRows();
        // A copy at version 4 takes this path for version 5, but not for 6, as the changed rows
        // describe a single update. An empty range uploads nothing, yet the version below still
        // moves on.
        if (rows.first < rows.last) uploadRows(texture, rows.first, rows.last, false);
    } else {
        // Storage is reused when the size matches and the copy is unscaled. A new copy has width
        // 0, which no picture let through by prepare() has, so it allocates.
        uploadRows(texture, 0, height, !(copy.width == width && copy.height == height && !copy.scaled));
    }
    // Recorded after the upload, which compares against the old values. These are the picture's
    // own dimensions even when the copy is scaled, so a later size change can be recognised.
    copy.width = width;
    copy.height = height;
    copy.scaled = width > m_maxSize || height > m_maxSize;
    copy.version = texture.getVersion();
}

// With `allocate` the range must be the full height, since glTexImage2D reads `height` rows from
// `pixels`.
void GlTextureStore::uploadRows(const Texture& texture, int first, int last, bool allocate) {
    const int width = texture.getPixelsWide(), height = texture.getPixelsHigh();
    pixman_image_t* image = texture.getPixmanImage();
    const auto* base = reinterpret_cast<const uint8_t*>(pixman_image_get_data(image));
    const std::size_t stride = std::size_t(pixman_image_get_stride(image));
    const std::size_t rowBytes = std::size_t(width) * 4;
    // The picture's bytes (blue, green, red, alpha) go up as they are; the shader reads them swizzled.
    const uint8_t* pixels = base + std::size_t(first) * stride;
    // Core GL ES 2 cannot skip padding between rows, so padded rows are packed first: a width of 3
    // needs 12 bytes per row, and a stride of 16 forces the copy.
    if (stride != rowBytes) {
        m_scratch.resize(rowBytes * std::size_t(last - first));
        for (int y = first; y < last; ++y)
            std::memcpy(m_scratch.data() + std::size_t(y - first) * rowBytes, base + std::size_t(y) * stride,
                        rowBytes);
        pixels = m_scratch.data();
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (allocate)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    else
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, width, last - first, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    m_uploaded += rowBytes * std::size_t(last - first);
}

void GlTextureStore::uploadScaled(Copy& copy, const Texture& texture) {
    const int width = texture.getPixelsWide(), height = texture.getPixelsHigh();
    // Each side divided by the same whole factor, each texel the mean of the pixels it stands for.
    const int factor = (std::max(width, height) + m_maxSize - 1) / m_maxSize;
    const int w = (width + factor - 1) / factor, h = (height + factor - 1) / factor;
    // Logged when scaling starts or the size changes, not for every new version of the pixels.
    if (copy.version == 0 || !copy.scaled || copy.width != width || copy.height != height)
        log("gl", "texture %s %dx%d is larger than GL_MAX_TEXTURE_SIZE %d; drawn scaled down to %dx%d",
            texture.getFileName().empty() ? "(in memory)" : texture.getFileName().c_str(), width, height,
            m_maxSize, w, h);
    pixman_image_t* image = texture.getPixmanImage();
    const auto* base = reinterpret_cast<const uint8_t*>(pixman_image_get_data(image));
    const std::size_t stride = std::size_t(pixman_image_get_stride(image));
    m_scratch.assign(std::size_t(w) * std::size_t(h) * 4, 0);
    for (int ty = 0; ty < h; ++ty)
        for (int tx = 0; tx < w; ++tx) {
            // Blocks at the right and bottom edges may be cut short, so the pixels are counted.
            // The count is at least 1 because w and h are rounded up from the picture's size.
            uint32_t sum[4] = {0, 0, 0, 0}, count = 0;
            for (int y = ty * factor; y < std::min(height, (ty + 1) * factor); ++y)
                for (int x = tx * factor; x < std::min(width, (tx + 1) * factor); ++x, ++count)
                    for (int k = 0; k < 4; ++k)
                        sum[k] += base[std::size_t(y) * stride + std::size_t(x) * 4 + std::size_t(k)];
            // Adding half the count rounds to nearest: a sum of 10 over 4 pixels gives (10 + 2) /
            // 4 = 3.
            for (int k = 0; k < 4; ++k)
                m_scratch[(std::size_t(ty) * std::size_t(w) + std::size_t(tx)) * 4 + std::size_t(k)] =
                    uint8_t((sum[k] + count / 2) / count);
        }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, m_scratch.data());
    m_uploaded += m_scratch.size();
}

void GlTextureStore::dropUnusedBefore(uint64_t frame) {
    std::size_t bytes = 0;
    for (auto it = m_copies.begin(); it != m_copies.end();) {
        if (it->second.lifetime.expired()) {
            it = m_copies.erase(it);
        } else {
            bytes += std::size_t(it->second.width) * std::size_t(it->second.height) * 4;
            ++it;
        }
    }
    if (bytes <= m_budget) return;
    // Sorted by frame, then id. With a budget of 128 MiB and copies of 60, 50 and 40 last drawn in
    // frames 3, 7 and 9, a call with frame 9 drops the first and stops at 90. Copies drawn in
    // `frame` or later stay, even over budget.
    std::vector<std::pair<uint64_t, uint64_t>> idle;
    for (const auto& [id, copy] : m_copies)
        if (copy.lastFrame < frame) idle.emplace_back(copy.lastFrame, id);
    std::sort(idle.begin(), idle.end());
    for (const auto& [lastFrame, id] : idle) {
        if (bytes <= m_budget) break;
        const Copy& copy = m_copies.at(id);
        // Subtract before erasing, as `copy` refers into the map.
        bytes -= std::size_t(copy.width) * std::size_t(copy.height) * 4;
        m_copies.erase(id);
    }
}

std::size_t GlTextureStore::getBytes() const {
    std::size_t bytes = 0;
    for (const auto& [id, copy] : m_copies)
        bytes += std::size_t(copy.width) * std::size_t(copy.height) * 4;
    return bytes;
}

void GlTextureStore::clear() {
    m_copies.clear();
}

void GlTextureStore::abandon() {
    // Zero the names first, or clearing the map would run glDeleteTextures on them.
    for (auto& [id, copy] : m_copies)
        copy.texture.abandon();
    m_copies.clear();
}

} // namespace fw
