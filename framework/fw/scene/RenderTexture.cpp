#include "fw/scene/RenderTexture.h"

#include "fw/base/Log.h"
#include "fw/image/Premultiply.h"
#include "fw/image/Texture.h"
#include "fw/render/Renderer.h"
#include "fw/scene/Runtime.h"
#include "fw/scene/SceneRendering.h"
#include "fw/scene/Sprite.h"
#include "fw/scheduler/BackgroundWorker.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace fw {

RenderTexture::RenderTexture() = default;

RenderTexture::~RenderTexture() = default;

RenderTexture* RenderTexture::create(int width, int height) {
    auto* texture = new (std::nothrow) RenderTexture();
    if (texture && texture->init(width, height)) {
        texture->autorelease();
        return texture;
    }
    delete texture;
    return nullptr;
}

bool RenderTexture::init(int width, int height) {
    if (width <= 0 || height <= 0) {
        log("rendertexture", "cannot make a %dx%d render texture", width, height);
        return false;
    }
    if (!Node::init()) return false;
    auto surface = std::make_unique<Surface>(width, height);
    if (!surface->getPixmanImage() || surface->getWidth() != width || surface->getHeight() != height) {
        log("rendertexture", "cannot allocate a %dx%d render texture", width, height);
        return false;
    }
    surface->clear(Color4B(0, 0, 0, 0));
    auto* texture = new (std::nothrow) Texture();
    if (!texture) return false;
    texture->autorelease();
    // The sprite shows the surface's own pixels: a window-sized capture is not held twice.
    if (!texture->showSharedPixels(surface->getPixmanImage())) return false;
    Sprite* sprite = Sprite::createWithTexture(texture);
    if (!sprite) return false;
    m_surface = std::move(surface);
    m_texture = texture;
    m_sprite = sprite;
    addChild(sprite);
    setContentSize(Size(float(width), float(height)));
    return true;
}

void RenderTexture::begin() {
    if (m_drawing) log("rendertexture", "begin while already drawing; continuing");
    m_drawing = true;
    // On screen, its sprite shows a copy of the last picture until end(): frames drawn meanwhile, and a
    // capture that draws the sprite into its own surface, read that, not the pixels being drawn.
    if (getParent()) m_texture->copySharedPixels();
}

void RenderTexture::beginWithClear(const Color4B& color) {
    begin();
    m_surface->clear(color);
}

void RenderTexture::drawNode(Node* node) {
    if (!node) return;
    if (!m_drawing) {
        log("rendertexture", "drawNode outside begin/end; \"%s\" not drawn", node->getName().c_str());
        return;
    }
    DrawState parentState;
    if (const Node* parent = node->getParent()) {
        parentState.transform = parent->getNodeToWorldTransform();
        parentState.opacity = parent->getDisplayedOpacity();
        parentState.color = parent->getDisplayedColor();
    }
    renderNode(Runtime::getInstance().getRenderer(), *node, parentState, *m_surface);
}

void RenderTexture::end() {
    if (!m_drawing) log("rendertexture", "end without begin");
    m_drawing = false;
    m_texture->showSharedPixels(m_surface->getPixmanImage());
}

void RenderTexture::clear(const Color4B& color) {
    m_surface->clear(color);
    if (!m_drawing) m_texture->showSharedPixels(m_surface->getPixmanImage());
}

void RenderTexture::saveToFile(const std::string& path, std::function<void(bool)> done,
                               const PngOptions& options) {
    // The worker gets its own copy of the pixels: the picture may be drawn again before the file is written.
    struct Snapshot {
        std::vector<uint32_t> pixels;
        int width = 0;
        int height = 0;
        bool saved = false;
    };
    auto snapshot = std::make_shared<Snapshot>();
    snapshot->width = getPixelsWide();
    snapshot->height = getPixelsHigh();
    const auto* base = reinterpret_cast<const uint8_t*>(m_surface->getPixels());
    const std::size_t stride = std::size_t(m_surface->getStrideBytes());
    const std::size_t width = std::size_t(snapshot->width);
    snapshot->pixels.resize(width * std::size_t(snapshot->height));
    for (int y = 0; y < snapshot->height; ++y)
        std::memcpy(snapshot->pixels.data() + std::size_t(y) * width, base + std::size_t(y) * stride,
                    width * 4);

    Runtime::getInstance().getBackgroundWorker().post(
        [snapshot, path, options] {
            // In place: each pixel's straight bytes take the four bytes it came from, so a large picture is
            // not held twice while it is written.
            auto* rgba = reinterpret_cast<uint8_t*>(snapshot->pixels.data());
            unpremultiplyRow(snapshot->pixels.data(), rgba, snapshot->pixels.size());
            snapshot->saved = writePngFile(path, rgba, snapshot->width, snapshot->height, options);
            std::vector<uint32_t>().swap(snapshot->pixels);
        },
        [snapshot, path, done = std::move(done)] {
            if (!snapshot->saved) log("rendertexture", "could not write %s", path.c_str());
            if (done) done(snapshot->saved);
        });
}

int RenderTexture::getPixelsWide() const {
    return m_surface ? m_surface->getWidth() : 0;
}

int RenderTexture::getPixelsHigh() const {
    return m_surface ? m_surface->getHeight() : 0;
}

} // namespace fw
