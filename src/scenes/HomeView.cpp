/*
 * Builds the title screen, animates it and leads on from the start button. onRun loads the two
 * layouts first, because the animations look up their nodes by name in the foreground one. The
 * click node doubles as a lock: once it is "start", onTouchBegan refuses further touches, so
 * onStart cannot be entered twice by tapping. m_startScale links the steps, as both the pop-in and
 * onStart return the button to it.
 */
#include "scenes/HomeView.h"

#include "frame/DesignCanvas.h"
#include "frame/ZelkBgLayer.h"
#include "frame/ZelkEffectLayer.h"
#include "frame/ZelkEffectManager.h"
#include "frame/ZelkReaderManager.h"
#include "frame/ZelkScreenManager.h"
#include "frame/ZelkSoundManager.h"
#include "fw/actions/CompositeActions.h"
#include "fw/actions/EaseActions.h"
#include "fw/actions/InstantActions.h"
#include "fw/actions/IntervalActions.h"
#include "fw/director/Director.h"
#include "fw/events/Touch.h"
#include "fw/scene/Sprite.h"
#include "sdk/ZelkSDKManager.h"
#include "services/KeFuBtnView.h"
#include "services/MoreGamesView.h"
#include "services/YinSiZhengCeShuPingView.h"

namespace {

constexpr float kTitleDrop = 300.0f;

// Passes a null parent on as a null result, so callers can look up nodes even when the layout
// failed to load.
fw::Node* childOf(fw::Node* parent, const std::string& name) {
    return parent ? parent->getChildByName(name) : nullptr;
}

// Eyes open, wait, eyes shut for a tenth of a second; for ever.
void blink(fw::Node* character, float openTime) {
    fw::Node* eyes = childOf(character, "yanjing");
    fw::Node* lids = childOf(character, "yanpi");
    // Both parts are needed; a character lacking either one simply does not blink.
    if (!eyes || !lids) return;
    lids->setVisible(false);
    character->runAction(fw::RepeatForever::create(
        fw::Sequence::create(fw::DelayTime::create(openTime), fw::CallFunc::create([eyes, lids] {
                                 eyes->setVisible(false);
                                 lids->setVisible(true);
                             }),
                             fw::DelayTime::create(0.1f), fw::CallFunc::create([eyes, lids] {
                                 eyes->setVisible(true);
                                 lids->setVisible(false);
                             }))));
}

} // namespace

HomeView* HomeView::create() {
    return fw::makeAutoreleased<HomeView>();
}

void HomeView::onRun() {
    ZelkReaderManager* reader = ZelkReaderManager::getInstance();
    ZelkScreenManager* screen = ZelkScreenManager::getInstance();

    if (fw::Node* background = reader->getNodeFromStudio("kaichang_bj.csb", ALIGN_CENTER, SCALE_BIG,
                                                         kDesignWidth, kDesignHeight)) {
        setUIBgNode(background);
        if (ZelkBgLayer* layer = ZelkBgLayer::getInstance()) layer->addChild(background);
    }
    if (fw::Node* foreground = reader->getNodeFromStudio("kaichang.csb", ALIGN_CENTER_BOTTOM, SCALE_SMALL,
                                                         kDesignWidth, kDesignHeight)) {
        setUINode(foreground);
        addChild(foreground);
    }
    // Must come before onTitleStart, which sets the button's scale to 0; read later, that 0 would
    // become the target of the pop-in and the pulse. Without a button the default of 1 stays.
    if (fw::Node* start = childOf(getUINode(), "start")) m_startScale = start->getScale();

    onEye();
    onTitleStart();

    if (YinSiZhengCeShuPingView* policy = YinSiZhengCeShuPingView::create()) addChild(policy);
    if (MoreGamesView* moreGames = MoreGamesView::create()) addChild(moreGames);
    if (KeFuBtnView* service = KeFuBtnView::create()) {
        addChild(service);
        // Shifts the button down from where it already stands: with a banner 60 high and a screen
        // scale of 0.5, by 60 + 25 = 85.
        service->setPositionY(service->getPositionY() - ZelkSDKManager::getBannerHeight() -
                              50.0f * screen->getScreenSmallScale(kDesignWidth, kDesignHeight));
    }

    const fw::Size window = fw::Director::getInstance().getWinSize();
    if (fw::Sprite* notice = fw::Sprite::create("zhuyi.png")) {
        addChild(notice);
        notice->setScale(screen->getScreenSmallScale(kDesignWidth, kDesignHeight) * 0.35f);
        // With the anchor at the top middle, the y set below is the notice's upper edge: in a
        // window 1000 high with a banner of 60 it hangs from y = 940.
        notice->setAnchorPoint({0.5f, 1.0f});
        notice->setPosition(window.width / 2.0f, window.height - ZelkSDKManager::getBannerHeight());
    }
}

void HomeView::onEye() {
    // 1.6 s and 1.9 s periods, so the two never settle into blinking together.
    if (fw::Node* girl = childOf(getUINode(), "girl")) blink(girl, 1.5f);
    if (fw::Node* man = childOf(getUINode(), "man")) blink(man, 1.8f);
}

void HomeView::onTitleStart() {
    if (fw::Node* title = childOf(getUINode(), "title")) {
        // The authored position is the end of the drop, so moving the title in the layout moves
        // its landing place too.
        const fw::Vec2 landing = title->getPosition();
        title->setPosition(landing.x, landing.y + kTitleDrop);
        // Drops for 0.5 s, then squashes flat, stretches tall and settles, 0.1 s each: 0.8 s in
        // all. The last step sets scale 1.0 whatever the layout had.
        title->runAction(fw::Sequence::create(
            fw::EaseBackOut::create(fw::MoveTo::create(0.5f, landing)), fw::ScaleTo::create(0.1f, 1.1f, 0.8f),
            fw::ScaleTo::create(0.1f, 0.9f, 1.1f), fw::ScaleTo::create(0.1f, 1.0f)));
    }
    if (fw::Node* start = childOf(getUINode(), "start")) {
        const float scale = m_startScale;
        // Pulsing while the pop-in runs would override it (both drive the scale), so the pulse follows it.
        start->setScale(0.0f);
        // The 0.8 s wait equals the length of the title's sequence, so the button pops in as the
        // title comes to rest. Change the two together.
        start->runAction(fw::Sequence::create(
            fw::DelayTime::create(0.8f), fw::EaseBackOut::create(fw::ScaleTo::create(0.5f, scale)),
            fw::CallFunc::create([start, scale] {
                // One pulse takes 1 s, up to 1.1 times the authored scale and back.
                start->runAction(fw::RepeatForever::create(
                    fw::Sequence::create(fw::EaseBackOut::create(fw::ScaleTo::create(0.5f, scale * 1.1f)),
                                         fw::EaseBackOut::create(fw::ScaleTo::create(0.5f, scale)))));
            })));
    }
}

bool HomeView::onTouchBegan(fw::Touch* touch, fw::Event*) {
    // "common" is still the click node after its touch has ended; it is cleared here so that it
    // can be tapped again.
    if (fw::Node* clicked = getClickNode()) {
        if (clicked->getName() == "start") return false;
        setClickNode(nullptr);
    }
    if (!touch) return false;
    for (const char* name : {"start", "common"}) {
        fw::Node* button = childOf(getUINode(), name);
        if (getIsClickNode(button, touch->getLocation())) {
            setClickNode(button);
            return true;
        }
    }
    return false;
}

void HomeView::onTouchEnded(fw::Touch*, fw::Event*) {
    // Acts on the node chosen at touch-down; where the finger is lifted makes no difference.
    fw::Node* clicked = getClickNode();
    if (!clicked) return;
    if (clicked->getName() == "start")
        onStart();
    else if (clicked->getName() == "common")
        ZelkSDKManager::onCommon();
}

void HomeView::onStart() {
    ZelkSoundManager::getInstance()->onPlayEffect("click_btn.mp3");
    fw::Node* start = childOf(getUINode(), "start");
    if (!start) return;
    if (ZelkEffectLayer* effects = ZelkEffectLayer::getInstance())
        effects->addParticle("xiaoxing.plist", start);
    // Ends the pop-in or pulse, which would otherwise drive the scale at the same time as the
    // bounce.
    start->stopAllActions();
    // The stopped animation may have left any scale in between, such as 1.05 times the authored
    // one, so the bounce gets a fixed start.
    start->setScale(m_startScale);
    // The callback captures nothing, so it does not depend on this view still being there.
    ZelkEffectManager::getInstance()->playBigToSmall(
        start, [] { ZelkScreenManager::getInstance()->changeScene(SCENE_SELECT_GIRL, true); });
}
