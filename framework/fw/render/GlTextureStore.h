#pragma once

#include "fw/render/GlObjects.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace fw {

class Texture;

// The GPU copies of the textures a GL backend draws: each uploaded once per texture version, a texture that
// changed by some rows since the copy's version only those rows. A picture larger than the GPU allows is
// uploaded scaled down to fit. A copy goes when its texture is destroyed, or, when the copies hold more
// than their budget, when it has not been drawn for longest: a picture shown again (an icon that comes
// round in a button, a scene visited again) goes up once.
class GlTextureStore {
public:
    static constexpr std::size_t kDefaultBudget = std::size_t(128) << 20;

    explicit GlTextureStore(int maxTextureSize);

    // The GL texture showing `texture`'s current pixels, uploaded first where needed (which binds it and sets
    // `bound`); 0 when it has none.
    GLuint prepare(const Texture& texture, uint64_t frame, bool& bound);
    // Drops the copies of destroyed textures; then, while the copies hold more than the budget, those drawn
    // longest ago, of those not drawn since `frame`.
    void dropUnusedBefore(uint64_t frame);
    void setBudget(std::size_t bytes) { m_budget = bytes; }
    // The bytes of pictures the copies hold.
    [[nodiscard]] std::size_t getBytes() const;
    void clear();
    // Forgets every copy without deleting it (the context that held them is gone).
    void abandon();
    // Bytes handed to GL since the last call.
    [[nodiscard]] std::size_t takeUploadedBytes() { return std::exchange(m_uploaded, 0); }
    [[nodiscard]] std::size_t getCount() const { return m_copies.size(); }

private:
    struct Copy {
        GlTexture texture;
        std::weak_ptr<const bool> lifetime;
        uint32_t version = 0;
        int width = 0;
        int height = 0;
        // Scaled down: the copy is not a row-for-row image of the picture.
        bool scaled = false;
        uint64_t lastFrame = 0;
    };

    void upload(Copy& copy, const Texture& texture);
    // Rows [first, last) of the picture, as GL expects them, into the bound texture.
    void uploadRows(const Texture& texture, int first, int last, bool allocate);
    void uploadScaled(Copy& copy, const Texture& texture);

    int m_maxSize;
    std::unordered_map<uint64_t, Copy> m_copies;
    std::vector<uint8_t> m_scratch;
    std::size_t m_uploaded = 0;
    std::size_t m_budget = kDefaultBudget;
};

} // namespace fw
