/*
 * Sets up the spa scene from two studio layouts, keeps the girl blinking, runs the clock for the
 * hot stones and lets a tap lift a stone off. A stone's opacity is its state: 1 is a free spot,
 * 255 a stone laid by the tool bar, 254 one that has been claimed for lifting. The tool bar calls
 * addBiao once all stones lie, and the visible clock then blocks lifting until its run is over.
 * Lifting puts the spot back to 1, so the bar can fill it again.
 */
#include "care/SpaView.h"

#include "care/SpaToolView.h"
#include "frame/DesignCanvas.h"
#include "frame/ZelkBgLayer.h"
#include "frame/ZelkButtonLayer.h"
#include "frame/ZelkData.h"
#include "frame/ZelkEffectLayer.h"
#include "frame/ZelkReaderManager.h"
#include "frame/ZelkSoundManager.h"
#include "fw/actions/CompositeActions.h"
#include "fw/actions/InstantActions.h"
#include "fw/actions/IntervalActions.h"
#include "fw/events/Touch.h"
#include "fw/scene/Sprite.h"

#include <string>

namespace {
constexpr float kBlinkWait = 1.8f;
constexpr float kBlinkClosed = 0.1f;
constexpr float kClockTime = 2.0f;
constexpr float kLiftTime = 0.5f;
constexpr float kLiftDrop = 100.0f;
constexpr uint8_t kPresent = 1;
constexpr uint8_t kApplied = 255;
// Differs from 255 only for the state tests: a claimed stone cannot be claimed twice, and the bar
// does not take its spot for a free one.
constexpr uint8_t kRemoving = 254;
const char* const kClockSound = "biao.mp3";
// Marks the clock's run, so that leaving the scene mid-run cannot leave its ticking behind in a later one.
constexpr int kClockTag = 0x6a02;
} // namespace

SpaView* SpaView::create() {
    return fw::makeAutoreleased<SpaView>();
}

fw::Node* SpaView::getSceneNode(const std::string& name) const {
    return m_UINode ? m_UINode->getChildByName(name) : nullptr;
}

void SpaView::onRun() {
    ZelkReaderManager* reader = ZelkReaderManager::getInstance();
    if (fw::Node* background =
            reader->getNodeFromStudio("spa_bg.csb", ALIGN_CENTER, SCALE_BIG, kDesignWidth, kDesignHeight)) {
        setUIBgNode(background);
        if (ZelkBgLayer* layer = ZelkBgLayer::getInstance()) layer->addChild(background);
    }
    if (fw::Node* foreground = reader->getNodeFromStudio("spa.csb", ALIGN_CENTER_BOTTOM, SCALE_SMALL,
                                                         kDesignWidth, kDesignHeight)) {
        setUINode(foreground);
        addChild(foreground);
    }
    // Added as a child of this view because the bar finds its scene through its parent.
    if ((m_toolView = SpaToolView::create())) addChild(m_toolView);

    if (fw::Node* clock = getSceneNode("biao")) clock->setVisible(false);
    // Opacity 1 marks each drop, stone and massage spot as unused. The hints below carry no such
    // state and are simply switched by visibility.
    for (const char* name : {"shi", "shitou", "anmo"})
        if (fw::Node* container = getSceneNode(name))
            for (fw::Node* child : container->getChildren())
                child->setOpacity(kPresent);
    for (const char* name : {"shitou_tishi", "anmo_tishi"})
        if (fw::Node* container = getSceneNode(name))
            for (fw::Node* child : container->getChildren())
                child->setVisible(false);
    if (ZelkButtonLayer* buttons = ZelkButtonLayer::getInstance()) buttons->onNextVisible(false);
    onEye();
    // Girl number 2, for example, gives "2/1/shenti_2.png".
    if (auto* girl = dynamic_cast<fw::Sprite*>(getSceneNode("shenti")))
        girl->setTexture("2/1/shenti_" + std::to_string(ZelkData::getInstance()->getGirlNum()) + ".png");
}

void SpaView::onExit() {
    // A pending run means the ticking still loops, since only the run's last step stops it.
    // Leaving would otherwise cut that step off and keep the sound playing.
    if (fw::Node* clock = getSceneNode("biao"); clock && clock->getActionByTag(kClockTag)) {
        clock->stopActionByTag(kClockTag);
        ZelkSoundManager::getInstance()->onStopLoopEffect(kClockSound);
    }
    ZelkBaseView::onExit();
}

void SpaView::setEyesClosed(bool closed) const {
    if (fw::Node* lids = getSceneNode("yanpi")) lids->setVisible(closed);
    if (fw::Node* eyes = getSceneNode("yanjing")) eyes->setVisible(!closed);
}

void SpaView::onEye() {
    fw::Node* lids = getSceneNode("yanpi");
    if (!lids) return;
    lids->setVisible(false);
    // One round takes 1.9 s. Nothing holds the eyes closed in this scene, so each round opens them
    // again without a check.
    lids->runAction(fw::RepeatForever::create(fw::Sequence::create(
        fw::DelayTime::create(kBlinkWait), fw::CallFunc::create([this] { setEyesClosed(true); }),
        fw::DelayTime::create(kBlinkClosed), fw::CallFunc::create([this] { setEyesClosed(false); }))));
}

// The clock's visibility is the only record that a run is going on; addBiao sets it and the run's
// last step clears it.
bool SpaView::getIsBiaoShown() const {
    const fw::Node* clock = getSceneNode("biao");
    return clock && clock->isVisible();
}

void SpaView::addBiao() {
    fw::Node* clock = getSceneNode("biao");
    if (!clock) return;
    // An earlier run must go first, or its callback would hide the clock and stop the sound in the
    // middle of the new one.
    clock->stopActionByTag(kClockTag);
    clock->setVisible(true);
    // Each run turns the hands from twelve, so that a second run looks as the first.
    if (fw::Node* minute = clock->getChildByName("fenzhen")) {
        minute->stopAllActions();
        minute->setRotation(0.0f);
        // The minute hand makes a full turn as two halves of 1 s each, which ends together with
        // kClockTime, while the hour hand moves 25 degrees in the same 2 s.
        minute->runAction(
            fw::Sequence::create(fw::RotateTo::create(1.0f, 180.0f), fw::RotateTo::create(1.0f, 360.0f)));
    }
    if (fw::Node* hour = clock->getChildByName("shizhen")) {
        hour->stopAllActions();
        hour->setRotation(0.0f);
        hour->runAction(fw::RotateTo::create(kClockTime, 25.0f));
    }
    ZelkSoundManager::getInstance()->onPlayLoopEffect(kClockSound);
    fw::Action* run =
        fw::Sequence::create(fw::DelayTime::create(kClockTime), fw::CallFunc::create([this, clock] {
                                 clock->setVisible(false);
                                 ZelkSoundManager::getInstance()->onStopLoopEffect(kClockSound);
                                 // The container and a stone in it share the name `shitou`, hence
                                 // the two lookups. The pointer is shown only if that stone is
                                 // still applied.
                                 fw::Node* stones = getSceneNode("shitou");
                                 fw::Node* stone = stones ? stones->getChildByName("shitou") : nullptr;
                                 if (stone && stone->getOpacity() == kApplied)
                                     if (ZelkEffectLayer* effects = ZelkEffectLayer::getInstance())
                                         effects->addClickHead(stone, HEAD_CENTER);
                             }));
    run->setTag(kClockTag);
    clock->runAction(run);
}

bool SpaView::onTouchBegan(fw::Touch* touch, fw::Event*) {
    setClickNode(nullptr);
    fw::Node* stones = getSceneNode("shitou");
    // No stone can be lifted while the clock runs.
    if (!touch || !stones || getIsBiaoShown()) return false;
    for (fw::Node* stone : stones->getChildren()) {
        if (stone->getOpacity() != kApplied || !getIsClickNode(stone, touch->getLocation())) continue;
        // Claimed at the press, so a second touch before the release passes this stone over.
        stone->setOpacity(kRemoving);
        setClickNode(stone);
        return true;
    }
    return false;
}

void SpaView::onTouchEnded(fw::Touch*, fw::Event*) {
    fw::Node* stone = getClickNode();
    setClickNode(nullptr);
    if (!stone || stone->getName() != "shitou") return;
    if (ZelkEffectLayer* effects = ZelkEffectLayer::getInstance()) effects->removeClickHead();
    // A stone at (300, 400) sinks to (300, 300) within 0.5 s while fading to 1, then jumps back
    // unseen. Without that return the free spot would stay 100 lower, and the next stone would
    // have to be dropped there. During the fade the opacity is above 1, so the spot is not yet
    // free.
    const fw::Vec2 home = stone->getPosition();
    stone->runAction(fw::Sequence::create(
        {fw::Spawn::create({fw::MoveTo::create(kLiftTime, fw::Vec2(home.x, home.y - kLiftDrop)),
                            fw::FadeTo::create(kLiftTime, kPresent)}),
         fw::Place::create(home)}));
}
