#pragma once

#include "fw/math/Rect.h"
#include "fw/math/Vec2.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class GameRendering { Off, On };

// Whether a node is on screen: it and all its ancestors are visible.
enum class NodeVisibility { Missing = -1, Hidden = 0, Shown = 1 };

// The host's side of the library as plain C++: the desktop host and the tests call these, and the exported
// JNI functions of the natives class wrap them. Everything but the callbacks runs on the main-loop thread,
// which is the thread that last called init or step.
class GameNatives {
public:
    GameNatives() = delete;

    // Starts the game afresh: a previous run (application, director, scene, game state) is torn down first.
    // Sets up the window "glimmerova" of `windowSize` with `safeArea`, the content root, the settings store
    // in `dataDirectory`, then creates the application and launches it. False when the launch failed.
    static bool init(const fw::Size& windowSize, const fw::Rect& safeArea, const std::string& dataDirectory,
                     const std::string& contentDirectory, GameRendering rendering = GameRendering::On);
    // Tears the running game down (application, director, game singletons) and closes the settings store.
    static void shutdown();
    [[nodiscard]] static bool isRunning();

    // One frame of `dt` seconds.
    static void step(float dt);
    // Touches in window coordinates (origin bottom left, y up), dispatched at the start of the next frame.
    static void touchBegan(int id, float x, float y);
    static void touchMoved(int id, float x, float y);
    static void touchEnded(int id, float x, float y);
    static void touchCancelled(int id, float x, float y);
    // `code` is the framework's key code (the back key is 6).
    static void key(int code, bool pressed);
    // The app goes to the background / comes back.
    static void pause();
    static void resume();

    static void setRendering(GameRendering rendering);
    // Straight-alpha RGBA of the last frame drawn, rows top first; false (and nothing written) while no
    // frame has been drawn.
    static bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height);

    // Inspection for hosts and contract tests. The node at a path of names ("/"-separated, each step
    // searching all descendants of the previous one in drawing order) under the running scene: the centre of
    // its bounding box in window coordinates; nothing when there is no such node.
    [[nodiscard]] static std::optional<fw::Vec2> getNodeWindowCenter(const std::string& path);
    [[nodiscard]] static NodeVisibility getNodeVisibility(const std::string& path);
    // The class name of the main layer's current view ("" when there is none), e.g. "YinSiView".
    [[nodiscard]] static std::string getUINodeClassName();

    // The host's callbacks. Safe from any thread: off the main-loop thread they are queued to it and run at
    // the start of the next frame.
    static void onRewardVideoClose();
    static void onRewardVideoCloseComplete();
    static void onRewardVideoSuccess();
    static void onBannerSuccess();
    static void onBannerClose();
};
