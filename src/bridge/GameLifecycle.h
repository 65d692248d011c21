#pragma once

#include "fw/math/Rect.h"

#include <cstdint>
#include <string>
#include <vector>

enum class GameRendering { Off, On };

// Starting, stepping and stopping the game for the host. Everything runs on the main-loop thread, which is
// the thread that last called init or step.
class GameLifecycle {
public:
    GameLifecycle() = delete;

    // Starts the game afresh: a previous run (application, director, scene, game state) is torn down first.
    // Sets up the window "glimmerova" of `windowSize` with `safeArea`, the content root (checked against its
    // manifest, every problem logged; the game still starts and skips what it cannot load), the settings
    // store in `dataDirectory`, then creates the application and launches it. False, with a log line, when
    // a directory is not given, the content directory does not exist or its path holds a NUL, and when the
    // launch failed.
    static bool init(const fw::Size& windowSize, const fw::Rect& safeArea, const std::string& dataDirectory,
                     const std::string& contentDirectory, GameRendering rendering = GameRendering::On);
    // What is wrong with the content pack in `contentDirectory` by its manifest, one line a file
    // ("missing: NAME", "damaged: NAME (why)"); empty when the pack matches its manifest or has none. Logs
    // nothing: hosts call it to refuse a damaged pack before init.
    [[nodiscard]] static std::vector<std::string> checkContent(const std::string& contentDirectory);
    // Tears the running game down (application, director, game singletons) and closes the settings store.
    static void shutdown();
    [[nodiscard]] static bool isRunning();

    // One frame of `dt` seconds. What the host sent through GameInput since the last frame (or while no game
    // ran) is handed to it first, unless the game is paused.
    static void step(float dt);
    // The app goes to the background / comes back.
    static void pause();
    static void resume();

    static void setRendering(GameRendering rendering);
    // The host's GL surface, told on the main-loop thread with its context current. From surfaceCreated on,
    // frames draw with GL ES into the surface (framebuffer 0): the first call makes the GL renderer, a call
    // after surfaceLost makes every GPU object again from the pictures in memory (any other call keeps them,
    // for a new surface of the same context). False, with a log line,
    // when GL cannot draw there: frames go on in software, and readPixels reads them either way.
    static bool surfaceCreated(int width, int height);
    // The surface's new size. Frames keep the window's size, set at init; a surface of another size gets
    // one log line.
    static void surfaceChanged(int width, int height);
    // The surface and its context are gone: frames draw nothing, and the game runs on, until surfaceCreated.
    static void surfaceLost();
    // Straight-alpha RGBA of the last frame drawn, rows top first; false (and nothing written) while no
    // frame has been drawn.
    static bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height);

    // True on the main-loop thread; false on every thread before init or step was first called.
    [[nodiscard]] static bool isOnMainLoopThread();
};
