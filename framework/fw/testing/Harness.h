#pragma once

#include "fw/director/Director.h"
#include "fw/director/FrameRate.h"
#include "fw/events/Event.h"
#include "fw/math/Rect.h"

#include <string>

namespace fw {

class Node;
class Scene;
class Surface;

namespace testing {

// Runs the framework in-process for tests and tools: a fresh director with a window of the given size, fixed
// frames of 1/60 s, injected input, rendering into a frame buffer, node look-up and scene dumps. One harness
// at a time; its destruction tears the director down.
class Harness {
public:
    static constexpr float kFrame = static_cast<float>(kFrameSeconds);

    explicit Harness(const Size& windowSize);
    Harness(const Size& windowSize, const Rect& safeArea);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    [[nodiscard]] Director& director() const { return Director::getInstance(); }
    // The running scene, created by the harness.
    [[nodiscard]] Scene* scene() const;

    void stepFrames(int frames);
    // Whole frames of 1/60 s, rounded to the nearest frame.
    void stepSeconds(double seconds);

    // Each queues one event for the next frame (and does not step).
    void touchDown(const Vec2& location, int id = 0);
    void touchMove(const Vec2& location, int id = 0);
    void touchUp(const Vec2& location, int id = 0);
    void touchCancel(const Vec2& location, int id = 0);
    // Down, one frame, up, one frame.
    void tap(const Vec2& location, int id = 0);
    // Press and release, then one frame.
    void key(KeyCode key);

    // Turns rendering on (from now on every frame is drawn) and draws the current state.
    const Surface& render();

    // Looks a node up by names separated by "/", each step searching all descendants of the previous node in
    // drawing order (depth first). Null when a step finds nothing.
    [[nodiscard]] static Node* findNode(Node* root, const std::string& path);
    [[nodiscard]] Node* findNode(const std::string& path) const;

    // The tree under `root` (the running scene by default) as JSON, one object per node.
    [[nodiscard]] static std::string dumpScene(Node* root, bool pretty = true);
    [[nodiscard]] std::string dumpScene() const;
};

// The class name of a node without namespaces, e.g. "Sprite".
[[nodiscard]] std::string classNameOf(const Node& node);

} // namespace testing
} // namespace fw
