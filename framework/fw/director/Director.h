#pragma once

#include "fw/base/RefPtr.h"
#include "fw/events/Event.h"
#include "fw/events/EventListenerTouch.h"
#include "fw/math/Rect.h"
#include "fw/scheduler/FrameRate.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace fw {

class ActionManager;
class EventDispatcher;
class GLView;
class Renderer;
class Runtime;
class Scene;
class Scheduler;
class Surface;
class TextureCache;
class Touch;

// Drives the frames: runs the one scene, feeds it the queued input, steps the runtime's timers and actions,
// and draws it into the frame buffer when rendering is on. The services themselves live in the Runtime.
class Director {
public:
    // Created on first use.
    static Director& getInstance();
    [[nodiscard]] static Director* getInstanceIfExists();
    // Tears everything down (the running scene included); the next getInstance() starts afresh.
    static void destroyInstance();

    // ---- window
    void setOpenGLView(std::unique_ptr<GLView> view);
    [[nodiscard]] GLView* getOpenGLView() const;
    // The window size in points; (0, 0) while there is no view.
    [[nodiscard]] Size getWinSize() const;
    [[nodiscard]] Rect getSafeAreaRect() const;
    void setDisplayStats(bool display) { m_displayStats = display; }
    [[nodiscard]] bool isDisplayStats() const { return m_displayStats; }

    // ---- frame loop
    void setAnimationInterval(double seconds) { m_animationInterval = seconds; }
    [[nodiscard]] double getAnimationInterval() const { return m_animationInterval; }
    // While stopped, mainLoop does nothing.
    void stopAnimation() { m_animating = false; }
    void startAnimation() { m_animating = true; }
    [[nodiscard]] bool isAnimating() const { return m_animating; }
    // One frame: queued functions, queued input, timers and actions, rendering, autorelease pool. A step
    // that is not finite or negative counts as 0, a longer one as kMaxFrameStep, so that a bad clock can
    // neither hang the frame in timer catch-up nor poison the timers.
    void mainLoop(float dt);
    static constexpr float kMaxFrameStep = 0.25f;
    [[nodiscard]] uint64_t getTotalFrames() const;

    // ---- the scene
    // Makes `scene` the running scene (entering it), replacing and exiting a previous one.
    void runWithScene(Scene* scene);
    [[nodiscard]] Scene* getRunningScene() const { return m_runningScene.get(); }

    // ---- input, from any thread; dispatched on the main loop at the start of the next frame
    void queueTouchBegan(int id, const Vec2& location);
    void queueTouchMoved(int id, const Vec2& location);
    void queueTouchEnded(int id, const Vec2& location);
    void queueTouchCancelled(int id, const Vec2& location);
    void queueKey(KeyCode key, bool pressed);
    // Dispatches the queued input now (mainLoop does this itself).
    void dispatchQueuedInput();

    // ---- rendering
    // With rendering on, every frame is drawn into a frame buffer of the window's size.
    void setRenderingEnabled(bool enabled);
    [[nodiscard]] bool isRenderingEnabled() const { return m_renderingEnabled; }
    // The last frame drawn (copied out of the GPU first when a GPU backend drew it); null while rendering is
    // off.
    [[nodiscard]] const Surface* getFrameBuffer() const;
    // True once a frame has been drawn into the current frame buffer (a new buffer holds nothing yet).
    [[nodiscard]] bool hasDrawnFrame() const { return m_frameDrawn; }
    // Draws a frame now, outside the loop.
    void renderNow();

    // Drops cached resources that nothing uses: textures and file look-ups.
    void purgeCachedData();

    [[nodiscard]] Runtime& getRuntime() { return m_runtime; }
    [[nodiscard]] Scheduler& getScheduler();
    [[nodiscard]] ActionManager& getActionManager();
    [[nodiscard]] EventDispatcher& getEventDispatcher();
    [[nodiscard]] TextureCache& getTextureCache();
    [[nodiscard]] Renderer& getRenderer();

    ~Director();

private:
    Director();
    struct InputEvent {
        enum class Kind { Touch, Key } kind;
        EventTouch::Code code;
        int id;
        Vec2 location;
        KeyCode key;
        bool pressed;
    };
    void queueTouch(EventTouch::Code code, int id, const Vec2& location);
    void dispatchTouch(const InputEvent& input);
    void render();

    Runtime& m_runtime;
    std::unique_ptr<Surface> m_frameBuffer;
    RefPtr<Scene> m_runningScene;
    std::vector<std::unique_ptr<Touch>> m_touches;

    std::mutex m_inputMutex;
    std::vector<InputEvent> m_input;

    double m_animationInterval = kFrameSeconds;
    bool m_animating = true;
    bool m_displayStats = false;
    bool m_renderingEnabled = false;
    bool m_frameDrawn = false;
};

} // namespace fw
