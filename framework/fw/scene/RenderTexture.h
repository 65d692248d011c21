#pragma once

#include "fw/base/RefPtr.h"
#include "fw/image/PngEncoder.h"
#include "fw/render/Surface.h"
#include "fw/scene/Node.h"

#include <functional>
#include <memory>
#include <string>

namespace fw {

class Sprite;
class Texture;

// An off-screen picture that nodes can be drawn into and that shows itself through a child sprite.
// Drawing: begin() (or beginWithClear), drawNode() for each subtree, end(). The sprite sits at this node's
// origin, centred on it until the caller changes its anchor; this node's content size may be changed too.
class RenderTexture : public Node {
public:
    RenderTexture();
    static RenderTexture* create(int width, int height);
    bool init(int width, int height);
    ~RenderTexture() override;

    void begin();
    void beginWithClear(const Color4B& color);
    // Draws `node` with its whole subtree at its on-screen place (with its ancestors' transform).
    void drawNode(Node* node);
    // Publishes what was drawn to the sprite's texture.
    void end();
    void clear(const Color4B& color);

    // Writes what is drawn now as a PNG with alpha to exactly `path` (writePngFile: complete before it is
    // there, no folder made). The encoding and the write run on the runtime's background worker while the
    // frames go on; `done` gets whether the file was written, on the main loop, in a later frame. The worker
    // reads the pixels in place; drawing into this before the file is written first takes a copy of them.
    void saveToFile(const std::string& path, std::function<void(bool)> done = nullptr,
                    const PngOptions& options = PngOptions::standard());

    [[nodiscard]] Sprite* getSprite() const { return m_sprite; }
    // The pixels drawn now: another surface once drawing began while a file was written from these.
    [[nodiscard]] const Surface& getSurface() const { return *m_surface; }
    [[nodiscard]] int getPixelsWide() const;
    [[nodiscard]] int getPixelsHigh() const;

private:
    // Built only through the init above: the node's own init would leave it half made.
    using Node::init;

    // Before the pixels change: a file still being written from them keeps them, and this takes a copy.
    void ownPixels();

    // Shared with the files being written from it, which read it on the background worker.
    std::shared_ptr<Surface> m_surface;
    RefPtr<Texture> m_texture;
    Sprite* m_sprite = nullptr;
    bool m_drawing = false;
};

} // namespace fw
