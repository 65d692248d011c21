#pragma once

#include "fw/math/Color.h"

#include <string>

namespace fw {

class DisplayList;
class PixelRegion;
class Surface;

// Draws recorded display lists somewhere other than the software renderer's pixels (a GPU). The renderer
// records every frame the same way and hands the list over; the backend keeps its own picture of the frame
// and copies it into a surface only when asked.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // Draws `list` as the next frame (list-sized), cleared to `clear` first. With `damage`, which the
    // renderer gives only where keepsFrames() holds and the previous list was drawn, only those pixels can
    // differ from the previous frame: a backend may redraw just them (or the whole frame, as it likes).
    virtual void drawFrame(const DisplayList& list, const Color4B& clear, const PixelRegion* damage) = 0;
    // Whether the frame's pixels stay from one frame to the next (a framebuffer of the backend's own, not a
    // host's surface whose buffers swap), so that a frame may redraw only what changed.
    [[nodiscard]] virtual bool keepsFrames() const { return false; }
    // Draws `list` over the pixels `target` holds and leaves the result in `target`; false, with `target`
    // untouched, when it cannot (the renderer then draws it in software).
    virtual bool drawOver(const DisplayList& list, Surface& target) = 0;
    // Copies the last frame into `target` (of the frame's size); false when there is none or it cannot.
    virtual bool readFrame(Surface& target) = 0;
    // Short description for logs, e.g. the GL version and renderer.
    [[nodiscard]] virtual std::string describe() const = 0;

    // The GPU context went away (a phone app sent to the background): every GPU object is forgotten, not
    // deleted, and nothing is drawn until contextRestored.
    virtual void contextLost() = 0;
    // A new context is current: the backend makes its objects again; pictures go up again from the textures'
    // pixels, which stay in memory. False (logged) when it cannot.
    virtual bool contextRestored() = 0;
    // Whether the backend can draw now (it has a context).
    [[nodiscard]] virtual bool isReady() const = 0;
};

} // namespace fw
