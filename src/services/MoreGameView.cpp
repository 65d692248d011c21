/*
 * Shows a centred pop-up with three buttons over a gray layer and handles its touches through a
 * listener of its own. The listener lives from onEnter to onExit. onTouchBegan stores the button
 * that was hit as the click node, and onTouchEnded picks the action by that node's name.
 */
#include "services/MoreGameView.h"

#include "frame/ZelkReaderManager.h"
#include "fw/director/Director.h"
#include "fw/events/Touch.h"
#include "fw/scene/Scene.h"
#include "sdk/ZelkSDKManager.h"
#include "services/AppView.h"

namespace {
// TuiChuView registers with -10, which puts its listener before this one.
constexpr int kTouchPriority = -3;
} // namespace

MoreGameView* MoreGameView::create() {
    return fw::makeAutoreleased<MoreGameView>();
}

void MoreGameView::onEnter() {
    auto* listener = fw::EventListenerTouchOneByOne::createBoundTo(this);
    listener->setSwallowTouches(true);
    m_touchListener = fw::TouchListenerRegistration::withFixedPriority(
        fw::Director::getInstance().getEventDispatcher(), listener, kTouchPriority);
    fw::Node::onEnter();
}

void MoreGameView::onExit() {
    // Drops the registration made in onEnter, so entering again registers a new listener.
    m_touchListener.reset();
    fw::Node::onExit();
}

void MoreGameView::onRun() {
    addGrayLayer();
    if (fw::Node* root = ZelkReaderManager::getInstance()->getNodeFromStudio680_1024(
            "moregame/moregame.csb", ALIGN_CENTER, SCALE_SMALL)) {
        setUINode(root);
        addChild(root);
    }
}

bool MoreGameView::onTouchBegan(fw::Touch* touch, fw::Event*) {
    setClickNode(nullptr);
    if (!touch || !getUINode()) return true;
    // Tried in this order; the first button under the finger wins.
    for (const char* name : {"close", "common", "moregame"})
        if (fw::Node* button = getUINode()->getChildByName(name);
            getIsClickNode(button, touch->getLocation())) {
            setClickNode(button);
            break;
        }
    // Touches beside the buttons are claimed too, and the listener swallows them.
    return true;
}

void MoreGameView::onTouchEnded(fw::Touch*, fw::Event*) {
    fw::Node* clicked = getClickNode();
    if (!clicked) return;
    if (clicked->getName() == "close") {
        removeFromParent();
    } else if (clicked->getName() == "common") {
        ZelkSDKManager::onCommon();
    } else if (clicked->getName() == "moregame") {
        // The page is added to the running scene, not to this pop-up, which stays open.
        if (fw::Scene* scene = fw::Director::getInstance().getRunningScene())
            if (AppView* page = AppView::create()) scene->addChild(page);
    }
}
