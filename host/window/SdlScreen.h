#pragma once

#include "fw/math/Vec2.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class WindowAds;

// What the window shows each frame and how: the game's frame and the phone's ad views over it on the back
// buffer, read back for shots, then presented. In software the frame buffer goes up through a streaming
// texture; with GL the game has drawn straight into the window's framebuffer during its frame step.
class SdlScreen {
public:
    virtual ~SdlScreen() = default;

    // Before the frame step: with GL, the framebuffer the game draws into is bound.
    virtual void prepare() {}
    // After the frame step: the ad views (and in software the game's frame) on the back buffer.
    virtual void compose(WindowAds& ads) = 0;
    // The back buffer as composed: straight RGBA, rows top first, in window pixels.
    virtual bool read(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
    // A point of the game (points, y up) in window pixels from the top left.
    [[nodiscard]] virtual fw::Vec2 toWindow(const fw::Vec2& point) const = 0;
    // A mouse position of the window's events in game pixels from the top left.
    [[nodiscard]] virtual fw::Vec2 toGamePixels(int x, int y) const = 0;
    virtual void present() = 0;
    [[nodiscard]] virtual SDL_Window* getWindow() const = 0;

    // A window of the game's `width` × `height` shown at `scale`, drawn by an SDL renderer from the software
    // frame buffer. Null, with `error` set, when SDL cannot make it.
    static std::unique_ptr<SdlScreen> openSoftware(int width, int height, double scale, std::string& error);
    // A window of the game's size shown at `scale`, with an OpenGL ES 2.0 context (through EGL) current on
    // this thread while it lives; the game draws into its framebuffer 0 once told through surfaceCreated, or,
    // scaled down, into a framebuffer object of the game's size that is drawn over the window smaller. Null,
    // with `error` set, when no such context can be had.
    static std::unique_ptr<SdlScreen> openGl(int width, int height, double scale, std::string& error);
};
