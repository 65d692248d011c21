/*
 * Shows a rectangle of a texture as a node, stretched to fill the node's content size. The
 * factories lead to setTexture, which selects the whole picture and sizes the node to it;
 * setTextureRect can then narrow that choice. The rectangle, content size and flip flags are only
 * combined in draw, so changing them rebuilds nothing here.
 */
#include "fw/scene/Sprite.h"

#include "fw/image/Image.h"
#include "fw/image/Texture.h"
#include "fw/image/TextureCache.h"
#include "fw/render/Renderer.h"
#include "fw/scene/Runtime.h"

namespace fw {

Sprite::Sprite() {
    m_anchorPoint = Vec2(0.5f, 0.5f);
}

Sprite* Sprite::create() {
    return makeAutoreleased<Sprite>();
}

Sprite* Sprite::create(const std::string& file) {
    return makeAutoreleasedWith<Sprite>(&Sprite::initWithFile, file);
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    return makeAutoreleasedWith<Sprite>(&Sprite::initWithTexture, texture);
}

Sprite* Sprite::createWithImage(const Image& image) {
    RefPtr<Texture> texture = Texture::createWithImage(image, image.getFilePath());
    return texture ? createWithTexture(texture.get()) : nullptr;
}

bool Sprite::init() {
    return Node::init();
}

bool Sprite::initWithFile(const std::string& file) {
    Texture* texture = Runtime::getInstance().getTextureCache().addImage(file);
    if (!texture) return false;
    return initWithTexture(texture);
}

bool Sprite::initWithTexture(Texture* texture) {
    if (!texture) return false;
    setTexture(texture);
    return Node::init();
}

// A null result from the cache goes on to the overload below, leaving the sprite without a texture
// and with an empty size.
void Sprite::setTexture(const std::string& file) {
    setTexture(Runtime::getInstance().getTextureCache().addImage(file));
}

void Sprite::setTexture(Texture* texture) {
    m_texture = texture;
    Size size = texture ? texture->getContentSize() : Size();
    m_textureRect = Rect(0, 0, size.width, size.height);
    setContentSize(size);
}

// Call this after setTexture, which resets the rectangle; a later setContentSize stretches the
// chosen part.
void Sprite::setTextureRect(const Rect& rect) {
    m_textureRect = rect;
    setContentSize(rect.size);
}

void Sprite::setFlippedX(bool flipped) {
    m_flippedX = flipped;
}

void Sprite::setFlippedY(bool flipped) {
    m_flippedY = flipped;
}

void Sprite::draw(Renderer& renderer, const DrawState& state) {
    if (!m_texture || m_textureRect.size.isEmpty() || m_contentSize.isEmpty() || state.opacity == 0) return;
    // Picture pixels (y down from the rectangle's top-left) to node points (y up), then to the world.
    float sx = m_contentSize.width / m_textureRect.size.width;
    float sy = m_contentSize.height / m_textureRect.size.height;
    // With rectangle (10, 20, 30, 40) and content 60x80, both scales are 2: pixel (10, 20) lands
    // at (0, 80), the top-left, and (40, 60) at (60, 0).
    AffineTransform imageToNode{
        sx, 0, 0, -sy, -m_textureRect.origin.x * sx, m_contentSize.height + m_textureRect.origin.y * sy};
    // Mirrors after the mapping, within the content box: at width 60, x = 0 becomes 60, so the
    // sprite stays in place.
    if (m_flippedX) imageToNode = AffineTransform{-1, 0, 0, 1, m_contentSize.width, 0}.concat(imageToNode);
    if (m_flippedY) imageToNode = AffineTransform{1, 0, 0, -1, 0, m_contentSize.height}.concat(imageToNode);
    renderer.drawTexture(this, *m_texture, state.transform.concat(imageToNode), state.opacity, state.color,
                         &m_textureRect);
}

} // namespace fw
