#pragma once

#include "fw/base/RefPtr.h"
#include "fw/scene/Node.h"

#include <string>

namespace fw {

class Image;
class Texture;

// A node that shows a picture (or a rectangle of it) over its content rectangle.
class Sprite : public Node {
public:
    Sprite();
    // Empty sprite: no texture, draws nothing.
    static Sprite* create();
    // From a picture file through the texture cache; null when the file cannot be loaded.
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithImage(const Image& image);

    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithTexture(Texture* texture);

    // Shows the picture file (through the texture cache) and resets the content size to the picture's. A
    // missing file leaves the sprite without texture.
    void setTexture(const std::string& file);
    // Shows the texture (null clears it) and resets the rectangle and content size to the whole picture.
    virtual void setTexture(Texture* texture);
    [[nodiscard]] Texture* getTexture() const { return m_texture.get(); }

    // Shows only this rectangle of the picture (pixels, origin top-left); the content size follows it.
    void setTextureRect(const Rect& rect);
    [[nodiscard]] const Rect& getTextureRect() const { return m_textureRect; }

    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    [[nodiscard]] bool isFlippedX() const { return m_flippedX; }
    [[nodiscard]] bool isFlippedY() const { return m_flippedY; }

    void draw(Renderer& renderer, const DrawState& state) override;

protected:
private:
    RefPtr<Texture> m_texture;
    Rect m_textureRect;
    bool m_flippedX = false;
    bool m_flippedY = false;
};

} // namespace fw
