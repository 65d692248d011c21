/*
 * Owns one pixman image, fills it with a colour and converts its premultiplied pixels to
 * straight-alpha RGBA for images and PNG files. A surface whose allocation failed, or that was
 * moved from, has a null image and size 0 x 0, and the methods accept that state. A counter shared
 * by the surfaces follows the pixel bytes: construction adds them, freeing subtracts them and a
 * move leaves them as they are.
 */
#include "fw/render/Surface.h"

#include "fw/base/Log.h"
#include "fw/image/Image.h"
#include "fw/image/Premultiply.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace fw {

namespace {

// Keeps a surface to at most 16384 · 16384 · 4 = 2^30 bytes.
constexpr int kMaxSide = 16384;

std::atomic<std::size_t> g_liveSurfaceBytes{0};

std::size_t bytesOf(int width, int height) {
    // Widened before multiplying, so the product is not computed in int.
    return std::size_t(width) * std::size_t(height) * 4;
}

int clampSide(int value, const char* which) {
    if (value < 1) {
        log("surface", "%s %d raised to 1", which, value);
        return 1;
    }
    if (value > kMaxSide) {
        log("surface", "%s %d lowered to %d", which, value, kMaxSide);
        return kMaxSide;
    }
    return value;
}

} // namespace

Surface::Surface(int width, int height)
    : m_width(clampSide(width, "width")), m_height(clampSide(height, "height")) {
    // With null bits and stride 0, pixman allocates the buffer itself and frees it with the
    // image's last reference.
    m_image = pixman_image_create_bits(PIXMAN_a8r8g8b8, m_width, m_height, nullptr, 0);
    if (!m_image) {
        log("surface", "cannot allocate %dx%d pixels", m_width, m_height);
        // Size 0 makes the row loops and size calculations elsewhere come out empty.
        m_width = 0;
        m_height = 0;
        return;
    }
    g_liveSurfaceBytes += bytesOf(m_width, m_height);
}

Surface::~Surface() {
    if (!m_image) return;
    pixman_image_unref(m_image);
    g_liveSurfaceBytes -= bytesOf(m_width, m_height);
}

std::size_t Surface::getLiveBytes() {
    // Relaxed is enough for a statistic: no other data is read on the strength of this value.
    return g_liveSurfaceBytes.load(std::memory_order_relaxed);
}

// The bytes change owner without being freed, so the counter stays untouched; the emptied source
// subtracts nothing when destroyed.
Surface::Surface(Surface&& other) noexcept
    : m_width(std::exchange(other.m_width, 0)), m_height(std::exchange(other.m_height, 0)),
      m_image(std::exchange(other.m_image, nullptr)) {}

Surface& Surface::operator=(Surface&& other) noexcept {
    if (this != &other) {
        if (m_image) {
            pixman_image_unref(m_image);
            // Has to come before the sizes are taken over, as it subtracts what the old image
            // added.
            g_liveSurfaceBytes -= bytesOf(m_width, m_height);
        }
        m_width = std::exchange(other.m_width, 0);
        m_height = std::exchange(other.m_height, 0);
        m_image = std::exchange(other.m_image, nullptr);
    }
    return *this;
}

uint32_t* Surface::getPixels() const {
    return m_image ? pixman_image_get_data(m_image) : nullptr;
}

int Surface::getStrideBytes() const {
    return m_image ? pixman_image_get_stride(m_image) : 0;
}

void Surface::clear(const Color4B& color) {
    if (!m_image) return;
    // Converted once for the whole surface. The value replaces the pixels, alpha included, and is
    // not blended over them.
    const uint32_t value = premultipliedPixel(color.r, color.g, color.b, color.a);
    auto* base = reinterpret_cast<uint8_t*>(getPixels());
    const std::size_t stride = std::size_t(getStrideBytes());
    for (int y = 0; y < m_height; ++y)
        std::fill_n(reinterpret_cast<uint32_t*>(base + std::size_t(y) * stride), m_width, value);
}

// The output is packed without row padding, whatever the stride: 3 x 2 pixels give 24 bytes. A
// surface without an image gives an empty vector.
void Surface::readRGBA(std::vector<uint8_t>& out) const {
    out.resize(std::size_t(m_width) * std::size_t(m_height) * 4);
    if (!m_image) return;
    const auto* base = reinterpret_cast<const uint8_t*>(getPixels());
    const std::size_t stride = std::size_t(getStrideBytes());
    for (int y = 0; y < m_height; ++y)
        unpremultiplyRow(reinterpret_cast<const uint32_t*>(base + std::size_t(y) * stride),
                         out.data() + std::size_t(y) * std::size_t(m_width) * 4, std::size_t(m_width));
}

Image* Surface::newImage() const {
    if (!m_image) {
        log("surface", "no pixels to copy");
        return nullptr;
    }
    std::vector<uint8_t> rgba;
    readRGBA(rgba);
    Image* image = Image::create();
    if (!image || !image->initWithRawData(rgba.data(), m_width, m_height)) return nullptr;
    return image;
}

bool Surface::saveToPNG(const std::string& path) const {
    if (!m_image) {
        log("surface", "no pixels to write to %s", path.c_str());
        return false;
    }
    std::vector<uint8_t> rgba;
    readRGBA(rgba);
    Image image;
    if (!image.initWithRawData(rgba.data(), m_width, m_height)) return false;
    return image.saveToPNG(path);
}

} // namespace fw
