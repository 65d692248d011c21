/*
 * Runs the frame loop around one running scene, with the services borrowed from the Runtime. Input
 * may be queued from other threads under a mutex; mainLoop() then dispatches it, steps the
 * scheduler, draws and drains the autorelease pool, in that order. Touches that are down are kept
 * between frames, so that the moves and the end of a finger reach listeners as the same Touch
 * object.
 */
#include "fw/director/Director.h"

#include "fw/actions/ActionManager.h"
#include "fw/base/AutoreleasePool.h"
#include "fw/events/EventDispatcher.h"
#include "fw/events/Touch.h"
#include "fw/image/TextureCache.h"
#include "fw/io/FileUtils.h"
#include "fw/render/GLView.h"
#include "fw/render/Renderer.h"
#include "fw/render/Surface.h"
#include "fw/scene/Runtime.h"
#include "fw/scene/Scene.h"
#include "fw/scene/SceneRendering.h"
#include "fw/scheduler/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace fw {

namespace {
Director* g_director = nullptr;
} // namespace

Director& Director::getInstance() {
    if (!g_director) g_director = new Director();
    return *g_director;
}

Director* Director::getInstanceIfExists() {
    return g_director;
}

void Director::destroyInstance() {
    if (!g_director) return;
    Director* director = g_director;
    if (director->m_runningScene) {
        // The local reference keeps the scene alive through onExit() and cleanup().
        RefPtr<Scene> scene = std::move(director->m_runningScene);
        if (scene->isRunning()) scene->onExit();
        scene->cleanup();
        director->getEventDispatcher().setSceneRoot(nullptr);
    }
    // Objects still waiting in the pool may be nodes whose destructors talk to the director.
    AutoreleasePool::getInstance().drain();
    // Cleared before the delete, so getInstanceIfExists() yields null while the destructor runs.
    // The Runtime goes last because the director holds a reference to it.
    g_director = nullptr;
    delete director;
    Runtime::destroyInstance();
}

Director::Director() : m_runtime(Runtime::getInstance()) {}

Director::~Director() = default;

Scheduler& Director::getScheduler() {
    return m_runtime.getScheduler();
}
ActionManager& Director::getActionManager() {
    return m_runtime.getActionManager();
}
EventDispatcher& Director::getEventDispatcher() {
    return m_runtime.getEventDispatcher();
}
TextureCache& Director::getTextureCache() {
    return m_runtime.getTextureCache();
}
Renderer& Director::getRenderer() {
    return m_runtime.getRenderer();
}

void Director::setOpenGLView(std::unique_ptr<GLView> view) {
    m_runtime.setView(std::move(view));
    // The new view may have another window size; enabling again replaces the frame buffer if it no
    // longer fits.
    if (m_renderingEnabled) setRenderingEnabled(true);
}

GLView* Director::getOpenGLView() const {
    return m_runtime.getView();
}

Size Director::getWinSize() const {
    return m_runtime.getWinSize();
}

Rect Director::getSafeAreaRect() const {
    return m_runtime.getSafeAreaRect();
}

uint64_t Director::getTotalFrames() const {
    return m_runtime.getTotalFrames();
}

void Director::runWithScene(Scene* scene) {
    // Running the current scene again is a no-op: it is neither exited nor entered a second time.
    if (scene == m_runningScene.get()) return;
    RefPtr<Scene> previous = std::move(m_runningScene);
    if (previous) {
        if (previous->isRunning()) previous->onExit();
        previous->cleanup();
    }
    m_runningScene = scene;
    // The scene and the dispatcher's root are both in place before onEnter(), so code called from
    // there already sees the new scene as the running one.
    getEventDispatcher().setSceneRoot(scene);
    if (scene) scene->onEnter();
}

void Director::queueTouch(EventTouch::Code code, int id, const Vec2& location) {
    std::lock_guard<std::mutex> lock(m_inputMutex);
    m_input.push_back(InputEvent{InputEvent::Kind::Touch, code, id, location, KeyCode::None, false});
}

void Director::queueTouchBegan(int id, const Vec2& location) {
    queueTouch(EventTouch::Code::Began, id, location);
}
void Director::queueTouchMoved(int id, const Vec2& location) {
    queueTouch(EventTouch::Code::Moved, id, location);
}
void Director::queueTouchEnded(int id, const Vec2& location) {
    queueTouch(EventTouch::Code::Ended, id, location);
}
void Director::queueTouchCancelled(int id, const Vec2& location) {
    queueTouch(EventTouch::Code::Cancelled, id, location);
}

void Director::queueKey(KeyCode key, bool pressed) {
    std::lock_guard<std::mutex> lock(m_inputMutex);
    m_input.push_back(InputEvent{InputEvent::Kind::Key, EventTouch::Code::Began, 0, Vec2(), key, pressed});
}

void Director::dispatchTouch(const InputEvent& input) {
    auto it = std::find_if(m_touches.begin(), m_touches.end(),
                           [&](const std::unique_ptr<Touch>& t) { return t->getId() == input.id; });
    if (input.code == EventTouch::Code::Began) {
        // A finger that goes down again without having been lifted: end the old gesture first.
        if (it != m_touches.end()) {
            // Taken out of the list before dispatching, so the list never holds two touches with
            // one id; the local keeps the object alive for the handlers.
            std::unique_ptr<Touch> stale = std::move(*it);
            m_touches.erase(it);
            getEventDispatcher().dispatchTouch(EventTouch::Code::Cancelled, *stale);
        }
        m_touches.push_back(std::make_unique<Touch>(input.id, input.location));
        getEventDispatcher().dispatchTouch(EventTouch::Code::Began, *m_touches.back());
        return;
    }
    if (it == m_touches.end()) return; // moves or ends of a finger that never went down
    (*it)->moveTo(input.location);
    if (input.code == EventTouch::Code::Moved) {
        // The Touch lives on the heap, so this pointer stays good even if the vector moves its
        // elements.
        Touch* touch = it->get();
        getEventDispatcher().dispatchTouch(EventTouch::Code::Moved, *touch);
        return;
    }
    // Ended and Cancelled both finish the gesture: the id is free before the handlers run, and the
    // Touch is destroyed when this function returns.
    std::unique_ptr<Touch> touch = std::move(*it);
    m_touches.erase(it);
    getEventDispatcher().dispatchTouch(input.code, *touch);
}

void Director::dispatchQueuedInput() {
    std::vector<InputEvent> input;
    {
        std::lock_guard<std::mutex> lock(m_inputMutex);
        // Swapping under the lock and dispatching after it lets handlers queue input without
        // deadlock. What they queue waits for the next dispatch.
        input.swap(m_input);
    }
    for (const InputEvent& event : input) {
        if (event.kind == InputEvent::Kind::Touch)
            dispatchTouch(event);
        else
            getEventDispatcher().dispatchKey(event.key, event.pressed);
    }
}

void Director::mainLoop(float dt) {
    if (!m_animating) return;
    // std::clamp would let NaN through, as every comparison with it is false, hence the test
    // first. A step of 1.0 becomes 0.25 and -0.1 becomes 0, while infinity becomes 0, not 0.25.
    dt = std::isfinite(dt) ? std::clamp(dt, 0.0f, kMaxFrameStep) : 0.0f;
    Scheduler& scheduler = getScheduler();
    scheduler.runQueuedFunctions();
    dispatchQueuedInput();
    scheduler.update(dt);
    render();
    // Drained after drawing, so objects autoreleased earlier in the frame last until it has been
    // rendered.
    AutoreleasePool::getInstance().drain();
    m_runtime.countFrame();
}

void Director::setRenderingEnabled(bool enabled) {
    m_renderingEnabled = enabled;
    if (!enabled) {
        m_frameBuffer.reset();
        m_frameDrawn = false;
        return;
    }
    Size size = getWinSize();
    // Cut to whole numbers and kept at 1 or more: 960.7 gives 960, and the (0, 0) of a missing
    // view gives a 1 by 1 buffer.
    int width = std::max(1, static_cast<int>(size.width));
    int height = std::max(1, static_cast<int>(size.height));
    // With an unchanged size the buffer and its last frame are kept, so repeated calls are cheap.
    if (!m_frameBuffer || m_frameBuffer->getWidth() != width || m_frameBuffer->getHeight() != height) {
        m_frameBuffer = std::make_unique<Surface>(width, height);
        m_frameDrawn = false;
        getRenderer().invalidate();
    }
}

const Surface* Director::getFrameBuffer() const {
    // The pixels are brought up to date only when someone asks for them, not on every frame.
    if (m_frameBuffer) m_runtime.getRenderer().fetchFrame(*m_frameBuffer);
    return m_frameBuffer.get();
}

void Director::render() {
    Renderer& renderer = getRenderer();
    if (m_renderingEnabled && m_frameBuffer && m_runningScene) {
        renderFrame(renderer, *m_runningScene, *m_frameBuffer);
        m_frameDrawn = true;
    }
    // Runs even when nothing was drawn, so these tasks do not depend on rendering being on or a
    // scene being set.
    renderer.runAfterFrameTasks();
}

// Only draws and runs the after-frame tasks: no input is dispatched, no timer steps, the pool is
// not drained and the frame is not counted.
void Director::renderNow() {
    render();
}

void Director::purgeCachedData() {
    getTextureCache().removeUnusedTextures();
    FileUtils::getInstance().purgeCachedEntries();
}

} // namespace fw
