/*
 * Lets the player choose a girl while the girls drift slowly around their places, then leads on to
 * the map. onRun stores each home position by tag and starts the drift, which keeps itself going:
 * the callback at the end of a leg calls addAction for the next one. A tap on a locked girl goes
 * to the lock manager; a free one becomes the click node, and the release stores her tag and
 * starts the delayed scene change.
 */
#include "scenes/SelectGirlView.h"

#include "frame/DesignCanvas.h"
#include "frame/ZelkBgLayer.h"
#include "frame/ZelkData.h"
#include "frame/ZelkEffectLayer.h"
#include "frame/ZelkEffectManager.h"
#include "frame/ZelkReaderManager.h"
#include "frame/ZelkScreenManager.h"
#include "frame/ZelkSoundManager.h"
#include "fw/actions/CompositeActions.h"
#include "fw/actions/InstantActions.h"
#include "fw/actions/IntervalActions.h"
#include "fw/events/Touch.h"
#include "locks/ZelkLockManager.h"

#include <cstdlib>
#include <vector>

namespace {

constexpr float kDrift = 20.0f;

// -20, 0 or +20 for the offset indexes 0, 1, 2.
float driftOffset(int index) {
    return (static_cast<float>(index) - 1.0f) * kDrift;
}

// rand() mod 3, drawn again until it differs from `previous`.
int32_t drawOtherIndex(int32_t previous) {
    // An equal draw is thrown away, so the index changes with each leg and the girl never stands
    // still on an axis. After 1 only 0 or 2 can follow.
    int32_t index = 0;
    do {
        index = static_cast<int32_t>(std::rand() % 3);
    } while (index == previous);
    return index;
}

} // namespace

SelectGirlView* SelectGirlView::create() {
    return fw::makeAutoreleased<SelectGirlView>();
}

void SelectGirlView::onRun() {
    ZelkReaderManager* reader = ZelkReaderManager::getInstance();
    if (fw::Node* root = reader->getNodeFromStudio("selectgirl.csb", ALIGN_CENTER, SCALE_SMALL, kDesignWidth,
                                                   kDesignHeight)) {
        setUINode(root);
        addChild(root);
    }
    if (fw::Node* bg = reader->getNodeFromStudio("selectgirl_bg.csb", ALIGN_CENTER, SCALE_BIG, kDesignWidth,
                                                 kDesignHeight)) {
        setUIBgNode(bg);
        if (ZelkBgLayer* layer = ZelkBgLayer::getInstance()) layer->addChild(bg);
    }
    if (!getUINode()) return;
    // A copy, so that nothing added while registering disturbs the walk. The pedestals and the title of the
    // layout stay where they are.
    const std::vector<fw::Node*> children = getUINode()->getChildren();
    for (fw::Node* girl : children) {
        if (girl->getName() != "select_girl") continue;
        const int tag = girl->getTag();
        // Tags 1 to 3 fill the slots 0 to 2. This has to happen before addAction, which reads the
        // home position for its first target.
        if (tag >= 1 && tag <= 3) m_homePositions[static_cast<std::size_t>(tag - 1)] = girl->getPosition();
        // Index 1 on both axes means the home position itself, so the first leg is sure to lead
        // away from it.
        addAction(girl, GIRL_MOVETO{1, 1});
        ZelkLockManager::getInstance()->addNodeLock(girl);
    }
}

fw::Vec2 SelectGirlView::getHomePosition(int tag) const {
    if (tag < 1 || tag > 3) return fw::Vec2(0.0f, 0.0f);
    return m_homePositions[static_cast<std::size_t>(tag - 1)];
}

void SelectGirlView::addAction(fw::Node* node, GIRL_MOVETO last) {
    if (!node) return;
    const fw::Vec2 home = getHomePosition(node->getTag());
    const GIRL_MOVETO next{drawOtherIndex(last.x), drawOtherIndex(last.y)};
    // Targets count from home and not from the current place, so offsets do not add up over the
    // legs. For a home of (100, 200) the indexes 2 and 0 give (120, 180).
    const fw::Vec2 target(home.x + driftOffset(next.x), home.y + driftOffset(next.y));
    // Between 3.0 and 4.9 s in steps of 0.1: a remainder of 7 gives 3.7 s. The varying length
    // keeps the girls from moving in step.
    const float duration = 3.0f + static_cast<float>(std::rand() % 20) / 10.0f;
    // The girl is a descendant of this view, so the view outlives every leg that runs on her.
    node->runAction(
        fw::Sequence::create(fw::MoveTo::create(duration, target), fw::DelayTime::create(0.1f),
                             fw::CallFunc::create([this, node, next] { addAction(node, next); })));
}

bool SelectGirlView::onTouchBegan(fw::Touch* touch, fw::Event*) {
    // The click node stays set after a choice, so during the half second before the scene change
    // no second tap can pick another girl or start another change.
    if (getClickNode() || !touch || !getUINode()) return false;
    const fw::Vec2 point = touch->getLocation();
    const std::vector<fw::Node*> children = getUINode()->getChildren();
    for (fw::Node* girl : children) {
        if (girl->getName() != "select_girl" || !getIsClickNode(girl, point)) continue;
        ZelkLockManager* locks = ZelkLockManager::getInstance();
        // The search ends here without setting a click node, so the release changes nothing and
        // the next tap is still accepted.
        if (locks->getNodeIsLock(girl)) {
            locks->onClickNodeLock(girl);
            return false;
        }
        setClickNode(girl);
        return true;
    }
    return false;
}

void SelectGirlView::onTouchEnded(fw::Touch*, fw::Event*) {
    fw::Node* girl = getClickNode();
    if (!girl) return;
    ZelkEffectManager::getInstance()->playBigToSmall(girl);
    // Stored at once, so the number is in place when the delayed scene change runs.
    ZelkData::getInstance()->setGirlNum(girl->getTag());
    if (ZelkEffectLayer* effects = ZelkEffectLayer::getInstance()) effects->addParticle("dianji.plist", girl);
    ZelkSoundManager::getInstance()->onPlayEffect("selectgirl.mp3");
    // The half second lets the bounce and the particles be seen before the scene is replaced.
    runAction(fw::Sequence::create(fw::DelayTime::create(0.5f), fw::CallFunc::create([] {
                                       ZelkScreenManager::getInstance()->changeScene(SCENE_MAP, true);
                                   })));
}
