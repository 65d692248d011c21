#pragma once

#include "fw/base/RefPtr.h"
#include "fw/director/FrameRate.h"
#include "fw/events/Event.h"
#include "fw/events/EventListenerTouch.h"
#include "fw/math/Rect.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace fw {

class ActionManager;
class EventDispatcher;
class GLView;
class Renderer;
class Scene;
class Scheduler;
class Surface;
class TextureCache;
class Touch;

// Drives the frames: owns the scheduler, the action manager, the event dispatcher, the texture cache and the
// renderer, runs the one scene and draws it into the frame buffer when rendering is on.
class Director {
public:
    // Created on first use.
    static Director& getInstance();
    [[nodiscard]] static Director* getInstanceIfExists();
    // Tears everything down (the running scene included); the next getInstance() starts afresh.
    static void destroyInstance();

    // ---- window
    void setOpenGLView(std::unique_ptr<GLView> view);
    [[nodiscard]] GLView* getOpenGLView() const { return m_view.get(); }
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
    // One frame: queued functions, queued input, timers and actions, rendering, autorelease pool.
    void mainLoop(float dt);
    [[nodiscard]] uint64_t getTotalFrames() const { return m_totalFrames; }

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
    // The last frame drawn; null while rendering is off.
    [[nodiscard]] const Surface* getFrameBuffer() const { return m_frameBuffer.get(); }
    // Draws a frame now, outside the loop.
    void renderNow();

    // Drops cached resources that nothing uses: textures and file look-ups.
    void purgeCachedData();

    [[nodiscard]] Scheduler& getScheduler() { return *m_scheduler; }
    [[nodiscard]] ActionManager& getActionManager() { return *m_actionManager; }
    [[nodiscard]] EventDispatcher& getEventDispatcher() { return *m_eventDispatcher; }
    [[nodiscard]] TextureCache& getTextureCache() { return *m_textureCache; }
    [[nodiscard]] Renderer& getRenderer() { return *m_renderer; }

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

    std::unique_ptr<Scheduler> m_scheduler;
    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<EventDispatcher> m_eventDispatcher;
    std::unique_ptr<TextureCache> m_textureCache;
    std::unique_ptr<Renderer> m_renderer;
    std::unique_ptr<GLView> m_view;
    std::unique_ptr<Surface> m_frameBuffer;
    RefPtr<Scene> m_runningScene;
    std::vector<std::unique_ptr<Touch>> m_touches;

    std::mutex m_inputMutex;
    std::vector<InputEvent> m_input;

    double m_animationInterval = kFrameSeconds;
    bool m_animating = true;
    bool m_displayStats = false;
    bool m_renderingEnabled = false;
    uint64_t m_totalFrames = 0;
};

} // namespace fw
