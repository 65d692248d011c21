#include "services/TuiChuView.h"

#include "frame/ZelkData.h"
#include "frame/ZelkReaderManager.h"
#include "fw/actions/CompositeActions.h"
#include "fw/actions/EaseActions.h"
#include "fw/actions/InstantActions.h"
#include "fw/actions/IntervalActions.h"
#include "fw/director/Director.h"
#include "fw/events/Touch.h"
#include "sdk/ZelkSDKManager.h"
#include "services/AppManager.h"
#include "services/CrossPromotion.h"

namespace {
constexpr int kTouchPriority = -10;
} // namespace

TuiChuView* TuiChuView::create() {
    return fw::makeAutoreleased<TuiChuView>();
}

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
    addGrayLayer();
    if (fw::Node* root = ZelkReaderManager::getInstance()->getNodeFromStudio680_1024(
            "apps/tuichu_shu.csb", ALIGN_CENTER, SCALE_SMALL)) {
        setUINode(root);
        addChild(root);
    }
    CrossPromotion::hideChildren(getSlots());
    if (ZelkData::getInstance()->getISAPPQUEST() || AppManager::getInstance()->getIsTuiChuLoad())
        fill();
    else
        CrossPromotion::startPolling(this, kPollingTag, [this] { getHttp(); });
    CrossPromotion::slideIn(this);
}

void TuiChuView::fill() {
    m_candidates = CrossPromotion::indicesOf(AppManager::getInstance()->getTuiChuList());
    addIcon();
    addAutoIcon();
}

void TuiChuView::getHttp() {
    AppManager* apps = AppManager::getInstance();
    if (CrossPromotion::requestMissingLists() || apps->getIsTuiChuLoad()) {
        stopActionByTag(kPollingTag);
        fill();
    }
}

void TuiChuView::addIcon() {
    m_slots.addRandomIcons(getSlots(), AppManager::getInstance()->getTuiChuList(), m_candidates);
}

void TuiChuView::addIcon(fw::Node* slot, APP_TYPE* app) {
    m_slots.addShownIcon(slot, app);
}

void TuiChuView::addAutoIcon() {
    if (m_slots.addAutoIcon()) CrossPromotion::retryLater(this, [this] { addAutoIcon(); });
}

int TuiChuView::getSuiJiShu() {
    return AppSlots::drawCandidate(m_candidates);
}

bool TuiChuView::onTouchBegan(fw::Touch* touch, fw::Event*) {
    if (!m_touchEnabled) return false;
    setClickNode(nullptr);
    if (!touch) return true;
    const fw::Vec2 point = touch->getLocation();
    if (fw::Node* slots = getSlots())
        for (fw::Node* slot : slots->getChildren())
            if (getIsClickNode(slot, point) || getIsClickNode(slot->getChildByName("wan"), point)) {
                setClickNode(slot);
                return true;
            }
    for (const char* name : {"close", "tuichu"}) {
        fw::Node* button = getUINode() ? getUINode()->getChildByName(name) : nullptr;
        if (getIsClickNode(button, point)) {
            setClickNode(button);
            break;
        }
    }
    return true;
}

void TuiChuView::onTouchEnded(fw::Touch*, fw::Event*) {
    fw::Node* clicked = getClickNode();
    if (!clicked) return;
    if (clicked->getParent() && clicked->getParent()->getName() == "gengduo") {
        CrossPromotion::openApp(m_slots.getApp(clicked));
    } else if (clicked->getName() == "close") {
        m_touchEnabled = false;
        CrossPromotion::slideOut(this, nullptr);
    } else if (clicked->getName() == "tuichu") {
        ZelkSDKManager::onExit();
    }
}
