/*
 * Ties a pixman image reference to the lifetime of a C++ object: moving hands the reference on and
 * leaves the source null, so it is dropped once.
 */
#pragma once

#include <pixman.h>

#include <utility>

namespace fw {

// Sole owner of one pixman image reference; drops it when destroyed.
class PixmanImage {
public:
    PixmanImage() = default;
    // Takes over the caller's reference without adding one, so the caller must not unref it as
    // well.
    explicit PixmanImage(pixman_image_t* image) : m_image(image) {}
    ~PixmanImage() { reset(); }
    PixmanImage(const PixmanImage&) = delete;
    PixmanImage& operator=(const PixmanImage&) = delete;
    PixmanImage(PixmanImage&& other) noexcept : m_image(std::exchange(other.m_image, nullptr)) {}
    PixmanImage& operator=(PixmanImage&& other) noexcept {
        // Moving onto itself must not reach reset(), which would drop the reference being kept.
        if (this != &other) {
            reset();
            m_image = std::exchange(other.m_image, nullptr);
        }
        return *this;
    }

    void reset() {
        if (m_image) pixman_image_unref(std::exchange(m_image, nullptr));
    }
    [[nodiscard]] pixman_image_t* get() const { return m_image; }
    explicit operator bool() const { return m_image != nullptr; }

private:
    pixman_image_t* m_image = nullptr;
};

} // namespace fw
