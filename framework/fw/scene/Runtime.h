#pragma once

#include "fw/math/Rect.h"

#include <cstdint>
#include <memory>

namespace fw {

class ActionManager;
class BackgroundWorker;
class EventDispatcher;
class GLView;
class Renderer;
class Scheduler;
class TextureCache;

// The services the node tree runs on: the scheduler, the action manager, the event dispatcher, the texture
// cache, the renderer, the background worker, the window and the frame count. Nodes, actions and widgets
// reach them here, so that they do not depend on the director that drives the frames; the director adopts the
// one runtime and destroys it with itself.
class Runtime {
public:
    // Created on first use.
    static Runtime& getInstance();
    [[nodiscard]] static Runtime* getInstanceIfExists();
    static void destroyInstance();

    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    ~Runtime();

    [[nodiscard]] Scheduler& getScheduler() { return *m_scheduler; }
    [[nodiscard]] ActionManager& getActionManager() { return *m_actionManager; }
    [[nodiscard]] EventDispatcher& getEventDispatcher() { return *m_eventDispatcher; }
    [[nodiscard]] TextureCache& getTextureCache() { return *m_textureCache; }
    [[nodiscard]] Renderer& getRenderer() { return *m_renderer; }
    [[nodiscard]] BackgroundWorker& getBackgroundWorker() { return *m_backgroundWorker; }

    void setView(std::unique_ptr<GLView> view);
    [[nodiscard]] GLView* getView() const { return m_view.get(); }
    // The window size in points; (0, 0) while there is no view.
    [[nodiscard]] Size getWinSize() const;
    [[nodiscard]] Rect getSafeAreaRect() const;

    [[nodiscard]] uint64_t getTotalFrames() const { return m_totalFrames; }
    void countFrame() { ++m_totalFrames; }

private:
    Runtime();

    std::unique_ptr<Scheduler> m_scheduler;
    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<EventDispatcher> m_eventDispatcher;
    std::unique_ptr<TextureCache> m_textureCache;
    std::unique_ptr<Renderer> m_renderer;
    // After the scheduler, so that it is joined before the scheduler goes.
    std::unique_ptr<BackgroundWorker> m_backgroundWorker;
    std::unique_ptr<GLView> m_view;
    uint64_t m_totalFrames = 0;
};

} // namespace fw
