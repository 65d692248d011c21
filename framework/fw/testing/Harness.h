#pragma once

#include "fw/director/Director.h"
#include "fw/events/Event.h"
#include "fw/math/Rect.h"
#include "fw/scheduler/FrameRate.h"

#include <string>

namespace fw {

class Node;
class Scene;
class Surface;

namespace testing {

// Runs the framework in-process for tests and tools: a fresh director with a window of the given size, fixed
// frames of 1/60 s, injected input, rendering into a frame buffer, node look-up and scene dumps (through
// fw/inspect). One harness at a time; its destruction tears the director down.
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

    // The node at `path` under the running scene (fw::inspect::NodePath), or null.
    [[nodiscard]] Node* findNode(const std::string& path) const;
    // The running scene as pretty JSON (fw::inspect::dumpScene).
    [[nodiscard]] std::string dumpScene() const;
};

} // namespace testing
} // namespace fw
