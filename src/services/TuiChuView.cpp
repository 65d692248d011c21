/*
 * Runs the exit pop-up on top of AppListPopup, which gets the list and the polling tag from the
 * constructor and the app slots from getSlots. Its own touch listener lives from onEnter to
 * onExit. onTouchEnded tells an app slot from a button by the clicked node's parent and name.
 */
#include "services/TuiChuView.h"

#include "fw/director/Director.h"
#include "sdk/ZelkSDKManager.h"
#include "services/CrossPromotion.h"

namespace {
constexpr int kTouchPriority = -10;
} // namespace

TuiChuView* TuiChuView::create() {
    return fw::makeAutoreleased<TuiChuView>();
}

TuiChuView::TuiChuView() : AppListPopup(AppManager::LIST_TUICHU, kPollingTag) {}

void TuiChuView::onEnter() {
    auto* listener = fw::EventListenerTouchOneByOne::createBoundTo(this);
    listener->setSwallowTouches(true);
    m_touchListener = fw::TouchListenerRegistration::withFixedPriority(
        fw::Director::getInstance().getEventDispatcher(), listener, kTouchPriority);
    fw::Node::onEnter();
}

void TuiChuView::onExit() {
    m_touchListener.reset();
    fw::Node::onExit();
}

fw::Node* TuiChuView::getSlots() const {
    return getUINode() ? getUINode()->getChildByName("gengduo") : nullptr;
}

void TuiChuView::onRun() {
    openLayout("apps/tuichu_shu.csb");
}

bool TuiChuView::onTouchBegan(fw::Touch* touch, fw::Event*) {
    return claimTouch(touch, getUINode(), {"close", "tuichu"}, "wan");
}

void TuiChuView::onTouchEnded(fw::Touch*, fw::Event*) {
    fw::Node* clicked = getClickNode();
    if (!clicked) return;
    // The parent is tested before the names, so a slot counts as an app even if it is called
    // "close".
    if (clicked->getParent() && clicked->getParent()->getName() == "gengduo") {
        openSlotApp(clicked);
    } else if (clicked->getName() == "close") {
        // Cleared before the slide, since the pop-up stays in its parent for another 0.5 s.
        m_touchEnabled = false;
        // Nothing has to follow the slide; slideOut tests the callback before calling it.
        CrossPromotion::slideOut(this, nullptr);
    } else if (clicked->getName() == "tuichu") {
        ZelkSDKManager::onExit();
    }
}
