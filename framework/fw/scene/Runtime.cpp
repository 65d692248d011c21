/*
 * Owns the single set of services that nodes and actions share, built on the first getInstance()
 * and kept until destroyInstance(). The constructor hooks the action manager into the scheduler,
 * so one Scheduler::update() advances timers first and actions after them. The view is supplied
 * later, and sizes read as empty until then.
 */
#include "fw/scene/Runtime.h"

#include "fw/actions/ActionManager.h"
#include "fw/events/EventDispatcher.h"
#include "fw/image/TextureCache.h"
#include "fw/render/GLView.h"
#include "fw/render/Renderer.h"
#include "fw/scheduler/BackgroundWorker.h"
#include "fw/scheduler/Scheduler.h"

namespace fw {

namespace {
Runtime* g_runtime = nullptr;
} // namespace

Runtime& Runtime::getInstance() {
    if (!g_runtime) g_runtime = new Runtime();
    return *g_runtime;
}

Runtime* Runtime::getInstanceIfExists() {
    return g_runtime;
}

void Runtime::destroyInstance() {
    Runtime* runtime = g_runtime;
    // Cleared before the delete, so destructors that ask getInstanceIfExists() get null instead of
    // a half-destroyed runtime.
    g_runtime = nullptr;
    delete runtime;
}

Runtime::Runtime()
    : m_scheduler(std::make_unique<Scheduler>()), m_actionManager(std::make_unique<ActionManager>()),
      m_eventDispatcher(std::make_unique<EventDispatcher>()),
      m_textureCache(std::make_unique<TextureCache>()), m_renderer(std::make_unique<Renderer>()),
      m_backgroundWorker(std::make_unique<BackgroundWorker>(*m_scheduler)) {
    ActionManager* actions = m_actionManager.get();
    m_scheduler->addSystemUpdate([actions](float dt) { actions->update(dt); });
}

// Defined here because deleting the unique_ptr members needs their complete types, which the
// header only declares.
Runtime::~Runtime() = default;

void Runtime::setView(std::unique_ptr<GLView> view) {
    m_view = std::move(view);
}

Size Runtime::getWinSize() const {
    return m_view ? m_view->getFrameSize() : Size();
}

Rect Runtime::getSafeAreaRect() const {
    return m_view ? m_view->getSafeAreaRect() : Rect();
}

} // namespace fw
