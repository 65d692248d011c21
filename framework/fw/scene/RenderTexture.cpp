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
    auto surface = std::make_shared<Surface>(width, height);
    if (!surface->getPixmanImage() || surface->getWidth() != width || surface->getHeight() != height) {
        log("rendertexture", "cannot allocate a %dx%d render texture", width, height);
        return false;
    }
    // A new surface is transparent already; left untouched, the pages a capture never draws on are not taken
    // from the system (a face captured in a window-sized picture touches only the face's rows).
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

void RenderTexture::ownPixels() {
    if (m_surface.use_count() == 1) return;
    auto copy = std::make_shared<Surface>(m_surface->getWidth(), m_surface->getHeight());
    if (!copy->getPixmanImage()) {
        log("rendertexture",
            "no memory for a copy of a picture being written; the file may show what is drawn next");
        return;
    }
    const auto* from = reinterpret_cast<const uint8_t*>(m_surface->getPixels());
    auto* to = reinterpret_cast<uint8_t*>(copy->getPixels());
    const std::size_t fromStride = std::size_t(m_surface->getStrideBytes());
    const std::size_t toStride = std::size_t(copy->getStrideBytes());
    const std::size_t rowBytes = std::size_t(m_surface->getWidth()) * 4;
    for (int y = 0; y < m_surface->getHeight(); ++y)
        std::memcpy(to + std::size_t(y) * toStride, from + std::size_t(y) * fromStride, rowBytes);
    m_surface = std::move(copy);
    m_texture->showSharedPixels(m_surface->getPixmanImage());
}

void RenderTexture::begin() {
    if (m_drawing) log("rendertexture", "begin while already drawing; continuing");
    m_drawing = true;
    ownPixels();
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
    // The node adds its own transform, opacity and colour when visited, so only the parent's are
    // passed; passing the node's own would apply them twice. With a plain parent at (100, 0) and
    // the node at (20, 0), it is drawn at (120, 0). A node without a parent gets the default
    // state.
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
    ownPixels();
    m_surface->clear(color);
    if (!m_drawing) m_texture->showSharedPixels(m_surface->getPixmanImage());
}

void RenderTexture::saveToFile(const std::string& path, std::function<void(bool)> done,
                               const PngOptions& options) {
    // The worker reads the surface in place, a row at a time: a window-sized picture is not held twice while
    // it is written. Drawing into this meanwhile takes a copy first (ownPixels).
    struct Snapshot {
        std::shared_ptr<const Surface> surface;
        bool saved = false;
    };
    auto snapshot = std::make_shared<Snapshot>();
    snapshot->surface = m_surface;
    // The work holds no reference: the completion, which outlives it, lets the pixels go on the main loop,
    // where their reference counts are kept.
    const Surface* surface = m_surface.get();
    Runtime::getInstance().getBackgroundWorker().post(
        [surface, snapshot = snapshot.get(), path, options] {
            const int width = surface->getWidth();
            const auto* base = reinterpret_cast<const uint8_t*>(surface->getPixels());
            const std::size_t stride = std::size_t(surface->getStrideBytes());
            std::vector<uint8_t> row(std::size_t(width) * 4);
            snapshot->saved = writePngFile(
                path, width, surface->getHeight(),
                [&](int y) {
                    unpremultiplyRow(reinterpret_cast<const uint32_t*>(base + std::size_t(y) * stride),
                                     row.data(), std::size_t(width));
                    return static_cast<const uint8_t*>(row.data());
                },
                options);
        },
        [snapshot, path, done = std::move(done)] {
            snapshot->surface.reset();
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
