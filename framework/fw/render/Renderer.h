#pragma once

#include "fw/math/AffineTransform.h"
#include "fw/math/Color.h"
#include "fw/math/Rect.h"
#include "fw/render/DrawState.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace fw {

class RenderBackend;
class Surface;
class Texture;

// Software renderer over pixman, or the recorder in front of another backend (setBackend). A frame is
// recorded through the drawing calls below (the scene's nodes make them while they are visited, see
// fw/scene/SceneRendering.h); the renderer composites them with bilinear filtering and premultiplied OVER.
// Frames of the same target are drawn incrementally: only the regions whose commands changed since the
// previous frame are redrawn, and sprites whose on-screen transform stays the same are resampled once and
// then copied.
class Renderer {
public:
    struct FrameStats {
        std::size_t commands = 0;
        std::size_t redrawnPixels = 0;
        bool fullRedraw = false;
        // Sprites composited from a resampled picture, and pictures resampled for that, this frame.
        std::size_t cachedDraws = 0;
        std::size_t resampledPictures = 0;
        // Wall-clock time of renderFrame: recording the commands and drawing them.
        double drawSeconds = 0;
        // The calling thread's CPU time in renderFrame: with a GPU backend, building and submitting the
        // frame, without the time spent waiting for the GPU.
        double drawCpuSeconds = 0;
    };

    // Reference draws every frame whole, straight from the textures (for comparisons).
    enum class Mode { Incremental, Reference };

    // Resampled pictures kept for reuse are bounded by the bytes of this many frames of the target, and at
    // least kCacheBudgetFloor, unless setCacheBudget gave a budget of its own.
    static constexpr int kCacheBudgetFrames = 2;
    static constexpr std::size_t kCacheBudgetFloor = std::size_t(16) << 20;

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws what `record` records as one frame into `target` (cleared to the clear colour first, where
    // redrawn).
    void renderFrame(Surface& target, const std::function<void()>& record);
    // Draws what `record` records over what `target` holds; no incremental reuse.
    void renderOver(Surface& target, const std::function<void()>& record);
    // The next frame redraws everything.
    void invalidate();
    void setClearColor(const Color4B& color);
    [[nodiscard]] const FrameStats& getLastFrameStats() const;
    void setMode(Mode mode);
    [[nodiscard]] Mode getMode() const;
    // A fixed budget for the resampled pictures, instead of one sized from the target.
    void setCacheBudget(std::size_t bytes);
    [[nodiscard]] std::size_t getCacheBytes() const;

    // Frames and render textures are drawn by `backend` from now on; null returns to software drawing.
    void setBackend(std::unique_ptr<RenderBackend> backend);
    [[nodiscard]] RenderBackend* getBackend() const;
    // Brings `target`, the last frame's target, up to date with what the backend drew (nothing to do for
    // software drawing, which draws into it).
    void fetchFrame(Surface& target);

    // ---- called by nodes from draw()
    // Draws the texture (its pixel rectangle `source`, or the whole picture) mapped by imageToWorld, which
    // takes picture pixels (x right, y down from the top-left corner) to world points. `owner` identifies the
    // drawing node across frames.
    void drawTexture(const void* owner, const Texture& texture, const AffineTransform& imageToWorld,
                     uint8_t opacity, const Color3B& color, const Rect* source = nullptr);
    // Fills the rectangle (0, 0, size) of the node space mapped by toWorld.
    void drawSolidRect(const void* owner, const AffineTransform& toWorld, const Size& size,
                       const Color4B& color);
    // Restricts drawing to a world-space rectangle until the matching popClip.
    void pushClip(const Rect& worldRect);
    void popClip();

    // Runs once after the next frame has been drawn (used to write render textures on the rendering pass).
    void runAfterNextFrame(std::function<void()> task);
    // Runs the tasks queued for after a frame; the director calls it after each render step.
    void runAfterFrameTasks();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// Keeps a clip rectangle for the lifetime of the scope.
class ClipScope {
public:
    ClipScope(Renderer& renderer, const Rect& worldRect) : m_renderer(renderer) {
        m_renderer.pushClip(worldRect);
    }
    ~ClipScope() { m_renderer.popClip(); }
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;

private:
    Renderer& m_renderer;
};

} // namespace fw
