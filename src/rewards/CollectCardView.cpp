/*
 * Plays the award of a found card: a layout with a turning "guang" node, then a one-second flight
 * in which the "core" node shrinks towards the collection button, after which the view removes
 * itself. The layout has to be attached before addCollectCard is called, since that method looks
 * up "core" in it and otherwise does nothing. The looping trail sound starts with the flight, and
 * one flag lets both the timed ending and onExit stop it.
 */
#include "rewards/CollectCardView.h"

#include "frame/ZelkButtonLayer.h"
#include "frame/ZelkReaderManager.h"
#include "frame/ZelkSoundManager.h"
#include "fw/actions/CompositeActions.h"
#include "fw/actions/InstantActions.h"
#include "fw/actions/IntervalActions.h"
#include "fw/particles/ParticleSystem.h"
#include "fw/scene/Sprite.h"
#include "fw/ui/MenuItemImage.h"

#include <string>

namespace {
const char* const kTrailSound = "lizilingling.mp3";

// Half a turn, the other half, and back to 0 so that the angle never grows.
fw::RepeatForever* spinForever(fw::Node* node, float halfTurn) {
    // The callback holds a bare pointer to the node, so run this action on that same node. A
    // halfTurn of 0.25 gives a full turn every 0.5 s.
    return fw::RepeatForever::create(
        fw::Sequence::create(fw::RotateTo::create(halfTurn, 180.0f), fw::RotateTo::create(halfTurn, 360.0f),
                             fw::CallFunc::create([node] { node->setRotation(0.0f); })));
}
} // namespace

CollectCardView* CollectCardView::create() {
    return fw::makeAutoreleased<CollectCardView>();
}

void CollectCardView::onRun() {
    addGrayLayer();
    fw::Node* ui = ZelkReaderManager::getInstance()->getNodeFromStudio680_1024("collect/collect.csb",
                                                                               ALIGN_CENTER, SCALE_SMALL);
    if (ui) {
        setUINode(ui);
        addChild(ui);
    }
    ZelkSoundManager::getInstance()->onPlayEffect("hecai.mp3");
    if (ui) {
        if (fw::Node* guang = ui->getChildByName("guang")) guang->runAction(spinForever(guang, 1.0f));
    }
    // Runs on the view itself, so it is removed after 5 s even when the layout failed to load. The
    // last second matches the flight's duration.
    runAction(fw::Sequence::create(fw::DelayTime::create(4.0f), fw::CallFunc::create([this] { onFlyAway(); }),
                                   fw::DelayTime::create(1.0f), fw::CallFunc::create([this] {
                                       stopTrailSound();
                                       removeFromParent();
                                   })));
}

void CollectCardView::onExit() {
    stopTrailSound();
    ZelkBaseView::onExit();
}

void CollectCardView::stopTrailSound() {
    // The timed ending stops the sound before removal, so the onExit that follows returns here.
    if (!m_trailSoundPlaying) return;
    m_trailSoundPlaying = false;
    ZelkSoundManager::getInstance()->onStopLoopEffect(kTrailSound);
}

void CollectCardView::onFlyAway() {
    if (!m_UINode) return;
    if (fw::Node* guang = m_UINode->getChildByName("guang")) guang->setVisible(false);
    ZelkSoundManager::getInstance()->onPlayLoopEffect(kTrailSound);
    m_trailSoundPlaying = true;
    fw::Node* core = m_UINode->getChildByName("core");
    if (!core) return;
    // Ends the pulse from addCollectCard, which would otherwise fight the flight's shrinking over
    // the scale.
    core->stopAllActions();
    fw::Vec2 target = core->getPosition();
    ZelkButtonLayer* bar = ZelkButtonLayer::getInstance();
    fw::Node* button = bar ? bar->getCollectBtn() : nullptr;
    // Positions are relative to each node's parent, hence the detour through world space. Without
    // a button the target stays the core's own position and it shrinks in place.
    if (button && button->getParent() && core->getParent()) {
        const fw::Vec2 world = button->getParent()->convertToWorldSpace(button->getPosition());
        target = core->getParent()->convertToNodeSpace(world);
    }
    core->runAction(spinForever(core, 0.25f));
    core->runAction(fw::Spawn::create({fw::MoveTo::create(1.0f, target), fw::ScaleTo::create(1.0f, 0.1f)}));
    fw::Node* holder = core->getParent();
    if (fw::Node* particle = holder ? holder->getChildByName("particle") : nullptr)
        particle->runAction(
            fw::Spawn::create({fw::MoveTo::create(1.0f, target), fw::ScaleTo::create(1.0f, 0.1f)}));
}

void CollectCardView::addCollectCard(int id) {
    if (!m_UINode) return;
    fw::Node* core = m_UINode->getChildByName("core");
    if (!core) return;
    core->removeAllChildren();
    if (fw::Sprite* card = fw::Sprite::create("collect/card_" + std::to_string(id) + ".png"))
        core->addChild(card);
    // The pulse is relative to the layout's scale: 0.8 swings between 0.88 and 0.72.
    const float s = core->getScaleX();
    core->runAction(fw::RepeatForever::create(
        fw::Sequence::create(fw::ScaleTo::create(0.5f, s * 1.1f), fw::ScaleTo::create(0.5f, s * 0.9f))));
    fw::ParticleSystem* trail = fw::ParticleSystem::create("collect/gensui.plist");
    if (trail && core->getParent()) {
        // onFlyAway finds the trail by this name among the core's siblings; sharing a parent, both
        // can use one target.
        trail->setName("particle");
        trail->setPosition(core->getPosition());
        core->getParent()->addChild(trail);
    }
}
