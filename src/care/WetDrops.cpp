/*
 * Shows, dries and clears water drops, using each drop's opacity as its only state. Showing
 * accepts dry drops and drying accepts fully shown ones, so repeated calls along a drag do not
 * restart a fade that is under way.
 */
#include "care/WetDrops.h"

#include "frame/ZelkBaseView.h"
#include "fw/actions/CompositeActions.h"
#include "fw/actions/InstantActions.h"
#include "fw/actions/IntervalActions.h"
#include "fw/scene/Sprite.h"

#include <algorithm>
#include <cstdlib>

namespace {
const char* const kTrickleName = "shi";
const char* const kTrickle = "1/2/2.png";
constexpr uint8_t kDry = 1;
constexpr uint8_t kShown = 255;
constexpr uint8_t kDrying = 254;
constexpr float kFadeTime = 0.5f;
constexpr float kTrickleTime = 1.0f;
constexpr float kTrickleDrop = 100.0f;

void addTrickle(fw::Node* drop) {
    fw::Sprite* trickle = fw::Sprite::create(kTrickle);
    if (!trickle) return;
    const fw::Size size = drop->getContentSize();
    const fw::Vec2 start(0.5f * size.width, 0.5f * size.height);
    trickle->setPosition(start);
    drop->addChild(trickle);
    // Each round slides the trickle 100 points down while it fades out, then resets place and
    // opacity; without the reset the next round would have no way left to go.
    trickle->runAction(fw::RepeatForever::create(fw::Sequence::create(
        {fw::Spawn::create({fw::MoveTo::create(kTrickleTime, fw::Vec2(start.x, start.y - kTrickleDrop)),
                            fw::FadeTo::create(kTrickleTime, 0)}),
         fw::CallFunc::create([trickle, start] {
             trickle->setPosition(start);
             trickle->setOpacity(kShown);
         })})));
}
} // namespace

void WetDrops::onShowDrops(const ZelkBaseView& view, fw::Node* container, const fw::Vec2& point) {
    if (!container) return;
    for (fw::Node* drop : container->getChildren()) {
        if (drop->getOpacity() > kDry || !view.getIsClickNode(drop, point)) continue;
        // The remainder is 0, 1 or 2, which gives a scale of exactly 0.5, 0.6 or 0.7.
        drop->setScale(static_cast<float>(std::rand() % 3 + 5) / 10.0f);
        // 2 is just above kDry, so another call before the fade advances skips this drop instead
        // of adding a second trickle.
        drop->setOpacity(2);
        drop->runAction(fw::FadeTo::create(kFadeTime, kShown));
        if (drop->getName() == kTrickleName) addTrickle(drop);
    }
}

void WetDrops::onDryDrops(const ZelkBaseView& view, fw::Node* container, const fw::Vec2& point) {
    if (!container) return;
    for (fw::Node* drop : container->getChildren()) {
        if (drop->getOpacity() != kShown || !view.getIsClickNode(drop, point)) continue;
        drop->stopAllActions();
        drop->setOpacity(kDrying);
        drop->runAction(fw::FadeTo::create(kFadeTime, kDry));
        if (drop->getName() == kTrickleName) drop->removeAllChildren();
    }
}

void WetDrops::onClearDrops(fw::Node* container) {
    if (!container) return;
    for (fw::Node* drop : container->getChildren()) {
        drop->stopAllActions();
        drop->setOpacity(kDry);
        if (drop->getName() == kTrickleName) drop->removeAllChildren();
    }
}

void WetDrops::addOpacity(fw::Node* node, int delta) {
    if (!node) return;
    // The sum is made in int, so 250 + 10 becomes 260 and is held to 255 rather than wrapping to
    // 4.
    node->setOpacity(static_cast<uint8_t>(std::clamp(int(node->getOpacity()) + delta, 0, 255)));
}
