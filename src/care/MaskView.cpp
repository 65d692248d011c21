/*
 * Sets up the facial scene from two studio layouts, keeps the girl blinking and lets a tap peel
 * off an eye patch. Opacity serves as state as well as looks: a layer at 1 is there but
 * practically invisible, 255 means applied and 254 means on its way off. Layers are looked up by
 * name under the UI node, so onRun has to set that node before it dresses the girl or starts the
 * blink. onTouchBegan leaves the claimed patch as the click node, and onTouchEnded takes it from
 * there and peels it.
 */
#include "care/MaskView.h"

#include "care/MaskToolView.h"
#include "frame/DesignCanvas.h"
#include "frame/GirlHair.h"
#include "frame/ZelkBgLayer.h"
#include "frame/ZelkButtonLayer.h"
#include "frame/ZelkData.h"
#include "frame/ZelkEffectLayer.h"
#include "frame/ZelkReaderManager.h"
#include "fw/actions/CompositeActions.h"
#include "fw/actions/InstantActions.h"
#include "fw/actions/IntervalActions.h"
#include "fw/events/Touch.h"
#include "fw/math/Color.h"
#include "fw/scene/Sprite.h"

#include <string>

namespace {
constexpr float kBlinkWait = 1.8f;
constexpr float kBlinkClosed = 0.1f;
constexpr float kPeelTime = 0.5f;
constexpr float kPeelDrop = 100.0f;
constexpr uint8_t kPresent = 1;
constexpr uint8_t kApplied = 255;
// Looks the same as 255 but fails the test for kApplied, so a patch that is peeling can be neither
// claimed again nor counted as still on.
constexpr uint8_t kRemoving = 254;

// The facial hair is drawn in the gold of the girls' own hair and takes her tint. The band is a towel, not
// hair.
const char* const kHairLayers[] = {"toufa_hou", "ganfa", "shifa", "luanfa"};

// A missing node and a node that is no sprite both end in a null cast and are skipped.
void setTextureOf(fw::Node* node, const std::string& file) {
    if (auto* sprite = dynamic_cast<fw::Sprite*>(node)) sprite->setTexture(file);
}

void setChildrenOpacity(fw::Node* container, uint8_t opacity) {
    if (!container) return;
    for (fw::Node* child : container->getChildren())
        child->setOpacity(opacity);
}
} // namespace

MaskView* MaskView::create() {
    return fw::makeAutoreleased<MaskView>();
}

fw::Node* MaskView::getSceneNode(const std::string& name) const {
    return m_UINode ? m_UINode->getChildByName(name) : nullptr;
}

// The UI node must be set before the first getSceneNode call, which otherwise returns null and
// lets each later step skip its layer silently.
void MaskView::onRun() {
    ZelkReaderManager* reader = ZelkReaderManager::getInstance();
    if (fw::Node* background =
            reader->getNodeFromStudio("mask_bg.csb", ALIGN_CENTER, SCALE_BIG, kDesignWidth, kDesignHeight)) {
        setUIBgNode(background);
        if (ZelkBgLayer* layer = ZelkBgLayer::getInstance()) layer->addChild(background);
    }
    if (fw::Node* foreground = reader->getNodeFromStudio("mask.csb", ALIGN_CENTER_BOTTOM, SCALE_SMALL,
                                                         kDesignWidth, kDesignHeight)) {
        setUINode(foreground);
        addChild(foreground);
    }
    if ((m_toolView = MaskToolView::create())) addChild(m_toolView);

    for (const char* name : {"yantie1", "yantie2", "shuiguopian1", "shuiguopian2", "shifa", "sidai"})
        if (fw::Node* node = getSceneNode(name)) node->setOpacity(kPresent);
    if (ZelkButtonLayer* buttons = ZelkButtonLayer::getInstance()) buttons->onNextVisible(false);
    setChildrenOpacity(getSceneNode("shi"), kPresent);
    setChildrenOpacity(getSceneNode("lianshi"), kPresent);
    // The `liunong` children start with no height at all; their scale, not their opacity, is what
    // hides them.
    if (fw::Node* acne = getSceneNode("doudou"))
        for (fw::Node* child : acne->getChildren())
            if (child->getName() == "liunong") child->setScaleY(0.0f);
    onEye();

    // The girl's number is part of each file name: number 2 gives "1/1/shenti2.png" for `shenti`
    // and "1/shenti2.png" for `yifu`, from a different folder.
    const int girlNum = ZelkData::getInstance()->getGirlNum();
    const std::string girl = std::to_string(girlNum);
    setTextureOf(getSceneNode("shenti"), "1/1/shenti" + girl + ".png");
    setTextureOf(getSceneNode("yifu"), "1/shenti" + girl + ".png");
    setTextureOf(getSceneNode("lian"), "1/1/lian" + girl + ".png");
    for (const char* name : kHairLayers)
        if (fw::Node* hair = getSceneNode(name)) hair->setColor(GirlHair::getTint(girlNum));
}

// Lids and open eyes are switched together, so that exactly one of the two shows.
void MaskView::setEyesClosed(bool closed) const {
    if (fw::Node* lids = getSceneNode("yanpi")) lids->setVisible(closed);
    if (fw::Node* eyes = getSceneNode("yanjing")) eyes->setVisible(!closed);
}

void MaskView::onEye() {
    fw::Node* lids = getSceneNode("yanpi");
    if (!lids) return;
    lids->setVisible(false);
    lids->runAction(fw::RepeatForever::create(fw::Sequence::create(
        fw::DelayTime::create(kBlinkWait), fw::CallFunc::create([this] { setEyesClosed(true); }),
        fw::DelayTime::create(kBlinkClosed), fw::CallFunc::create([this] {
            // The loop goes on running during a hold and only this reopening is skipped, so
            // blinking resumes without a restart once the hold ends.
            if (!m_IsCloseEye) setEyesClosed(false);
        }))));
}

void MaskView::onCloseEye(bool closed) {
    setEyesClosed(closed);
    m_IsCloseEye = closed;
}

bool MaskView::onTouchBegan(fw::Touch* touch, fw::Event*) {
    setClickNode(nullptr);
    if (!touch) return false;
    for (const char* name : {"yantie1", "yantie2"}) {
        fw::Node* patch = getSceneNode(name);
        // Only a patch at exactly 255 can be claimed; one not yet applied (1) or already peeling
        // (254) lets the touch through.
        if (patch && patch->getOpacity() == kApplied && getIsClickNode(patch, touch->getLocation())) {
            setClickNode(patch);
            return true;
        }
    }
    return false;
}

void MaskView::onTouchEnded(fw::Touch*, fw::Event*) {
    fw::Node* patch = getClickNode();
    if (!patch) return;
    setClickNode(nullptr);
    // Marked before the half-second fade starts, so that the loop below already leaves this patch
    // out.
    patch->setOpacity(kRemoving);
    const fw::Vec2 from = patch->getPosition();
    patch->runAction(fw::Spawn::create({fw::MoveTo::create(kPeelTime, fw::Vec2(from.x, from.y - kPeelDrop)),
                                        fw::FadeTo::create(kPeelTime, 0)}));
    ZelkEffectLayer* effects = ZelkEffectLayer::getInstance();
    if (effects) effects->removeClickHead();
    bool anyOn = false;
    // removeClickHead names no node, so the pointer is put back on whichever patch is still
    // applied.
    for (const char* name : {"yantie1", "yantie2"}) {
        fw::Node* other = getSceneNode(name);
        if (!other || other->getOpacity() != kApplied) continue;
        anyOn = true;
        if (effects) effects->addClickHead(other, HEAD_CENTER);
    }
    // With both patches on, the first peel finds the other at 255 and keeps `heiyanquan`; the
    // second finds none and hides it.
    if (!anyOn)
        if (fw::Node* circles = getSceneNode("heiyanquan")) circles->setVisible(false);
}
