#include "fw/director/Director.h"

#include "fw/actions/ActionManager.h"
#include "fw/base/AutoreleasePool.h"
#include "fw/director/GLView.h"
#include "fw/events/EventDispatcher.h"
#include "fw/events/Touch.h"
#include "fw/image/TextureCache.h"
#include "fw/io/FileUtils.h"
#include "fw/render/Renderer.h"
#include "fw/render/Surface.h"
#include "fw/scene/Scene.h"
#include "fw/scheduler/Scheduler.h"

#include <algorithm>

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
        RefPtr<Scene> scene = std::move(director->m_runningScene);
        if (scene->isRunning()) scene->onExit();
        scene->cleanup();
        director->m_eventDispatcher->setSceneRoot(nullptr);
    }
    // Objects still waiting in the pool may be nodes whose destructors talk to the director.
    AutoreleasePool::getInstance().drain();
    g_director = nullptr;
    delete director;
}

Director::Director()
    : m_scheduler(std::make_unique<Scheduler>()), m_actionManager(std::make_unique<ActionManager>()),
      m_eventDispatcher(std::make_unique<EventDispatcher>()),
      m_textureCache(std::make_unique<TextureCache>()), m_renderer(std::make_unique<Renderer>()) {
    ActionManager* actions = m_actionManager.get();
    m_scheduler->addSystemUpdate([actions](float dt) { actions->update(dt); });
}

Director::~Director() = default;

void Director::setOpenGLView(std::unique_ptr<GLView> view) {
    m_view = std::move(view);
    if (m_renderingEnabled) setRenderingEnabled(true);
}

Size Director::getWinSize() const {
    return m_view ? m_view->getFrameSize() : Size();
}

Rect Director::getSafeAreaRect() const {
    return m_view ? m_view->getSafeAreaRect() : Rect();
}

void Director::runWithScene(Scene* scene) {
    if (scene == m_runningScene.get()) return;
    RefPtr<Scene> previous = std::move(m_runningScene);
    if (previous) {
        if (previous->isRunning()) previous->onExit();
        previous->cleanup();
    }
    m_runningScene = scene;
    m_eventDispatcher->setSceneRoot(scene);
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
            std::unique_ptr<Touch> stale = std::move(*it);
            m_touches.erase(it);
            m_eventDispatcher->dispatchTouch(EventTouch::Code::Cancelled, *stale);
        }
        m_touches.push_back(std::make_unique<Touch>(input.id, input.location));
        m_eventDispatcher->dispatchTouch(EventTouch::Code::Began, *m_touches.back());
        return;
    }
    if (it == m_touches.end()) return; // moves or ends of a finger that never went down
    (*it)->moveTo(input.location);
    if (input.code == EventTouch::Code::Moved) {
        Touch* touch = it->get();
        m_eventDispatcher->dispatchTouch(EventTouch::Code::Moved, *touch);
        return;
    }
    std::unique_ptr<Touch> touch = std::move(*it);
    m_touches.erase(it);
    m_eventDispatcher->dispatchTouch(input.code, *touch);
}

void Director::dispatchQueuedInput() {
    std::vector<InputEvent> input;
    {
        std::lock_guard<std::mutex> lock(m_inputMutex);
        input.swap(m_input);
    }
    for (const InputEvent& event : input) {
        if (event.kind == InputEvent::Kind::Touch)
            dispatchTouch(event);
        else
            m_eventDispatcher->dispatchKey(event.key, event.pressed);
    }
}

void Director::mainLoop(float dt) {
    if (!m_animating) return;
    m_scheduler->runQueuedFunctions();
    dispatchQueuedInput();
    m_scheduler->update(dt);
    render();
    AutoreleasePool::getInstance().drain();
    ++m_totalFrames;
}

void Director::setRenderingEnabled(bool enabled) {
    m_renderingEnabled = enabled;
    if (!enabled) {
        m_frameBuffer.reset();
        return;
    }
    Size size = getWinSize();
    int width = std::max(1, static_cast<int>(size.width));
    int height = std::max(1, static_cast<int>(size.height));
    if (!m_frameBuffer || m_frameBuffer->getWidth() != width || m_frameBuffer->getHeight() != height) {
        m_frameBuffer = std::make_unique<Surface>(width, height);
        m_renderer->invalidate();
    }
}

void Director::render() {
    if (m_renderingEnabled && m_frameBuffer && m_runningScene)
        m_renderer->renderFrame(*m_runningScene, *m_frameBuffer);
    m_renderer->runAfterFrameTasks();
}

void Director::renderNow() {
    render();
}

void Director::purgeCachedData() {
    m_textureCache->removeUnusedTextures();
    FileUtils::getInstance().purgeCachedEntries();
}

} // namespace fw
