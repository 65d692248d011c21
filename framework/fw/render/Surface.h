#pragma once

#include "fw/math/Color.h"

#include <pixman.h>

#include <cstdint>
#include <string>
#include <vector>

namespace fw {

class Image;

// An owned pixel buffer that the renderer draws into: premultiplied 32-bit pixels (pixman a8r8g8b8), rows top
// first, one pixel per point.
class Surface {
public:
    Surface(int width, int height);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    Surface(Surface&& other) noexcept;
    Surface& operator=(Surface&& other) noexcept;

    [[nodiscard]] int getWidth() const { return m_width; }
    [[nodiscard]] int getHeight() const { return m_height; }
    [[nodiscard]] pixman_image_t* getPixmanImage() const { return m_image; }
    [[nodiscard]] uint32_t* getPixels() const;
    [[nodiscard]] int getStrideBytes() const;

    void clear(const Color4B& color);
    // Straight-alpha RGBA bytes, rows top first.
    void readRGBA(std::vector<uint8_t>& out) const;
    [[nodiscard]] Image* newImage() const;
    bool saveToPNG(const std::string& path) const;
    // The bytes of pixels every surface alive holds together (for the memory reports).
    [[nodiscard]] static std::size_t getLiveBytes();

private:
    int m_width = 0;
    int m_height = 0;
    pixman_image_t* m_image = nullptr;
};

} // namespace fw
