/*
 * Remembers one child as the current scene view and opens an exit pop-up when the back key is
 * released. The static pointer does not keep the autoreleased layer alive: a parent has to take
 * it, and the destructor resets the pointer so that the next getInstance() makes a new layer.
 */
#include "frame/ZelkMainLayer.h"

#include "frame/ZelkViewFactory.h"
#include "fw/director/Director.h"
#include "fw/scene/Scene.h"

namespace {
// Cleared by the destructor, so that a torn-down scene leaves no dangling singleton behind.
ZelkMainLayer* s_instance = nullptr;
} // namespace

ZelkMainLayer* ZelkMainLayer::getInstance() {
    if (!s_instance) s_instance = fw::makeAutoreleased<ZelkMainLayer>();
    return s_instance;
}

ZelkMainLayer::ZelkMainLayer() = default;

ZelkMainLayer::~ZelkMainLayer() {
    if (s_instance == this) s_instance = nullptr;
}

bool ZelkMainLayer::init() {
    return fw::Layer::init();
}

void ZelkMainLayer::onEnter() {
    if (fw::EventListenerKeyboard* listener = fw::EventListenerKeyboard::create()) {
        listener->onKeyReleased = [this](fw::KeyCode code, fw::Event*) { onKeyReleased(code); };
        m_keyListener = fw::KeyListenerRegistration::withSceneGraphPriority(
            fw::Director::getInstance().getEventDispatcher(), listener, this);
    }
    fw::Layer::onEnter();
}

void ZelkMainLayer::onKeyReleased(fw::KeyCode code) {
    if (code != fw::KeyCode::Back) return;
    fw::Scene* scene = fw::Director::getInstance().getRunningScene();
    // The name is the guard: while a pop-up called this is in the scene, further back presses do
    // nothing.
    if (!scene || scene->getChildByName("tuichu_view")) return;
    if (fw::Node* exitView = ZelkViewFactory::create(FrameView::ExitPopup)) {
        exitView->setName("tuichu_view");
        scene->addChild(exitView);
    }
}

// An earlier node stays a child and only the record moves on, so the layer has to be cleared
// before a new view is added.
void ZelkMainLayer::addUINode(fw::Node* node) {
    if (!node) return;
    addChild(node, 0);
    m_UINode = node;
}

void ZelkMainLayer::removeChild(fw::Node* child, fw::Cleanup cleanup) {
    // Compared and cleared before the base call, because the removal may destroy the child.
    if (child && child == m_UINode) m_UINode = nullptr;
    fw::Layer::removeChild(child, cleanup);
}

void ZelkMainLayer::removeAllChildren(fw::Cleanup cleanup) {
    m_UINode = nullptr;
    fw::Layer::removeAllChildren(cleanup);
}
