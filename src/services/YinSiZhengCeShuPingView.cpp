/*
 * Shows one of several variants of a policy button at the bottom centre and opens the policy page
 * when it is tapped. onRun sets the UI node before addAction, which looks the variants up through
 * it. A tap counts when it begins and ends on the same child of "yinsizhengce".
 */
#include "services/YinSiZhengCeShuPingView.h"

#include "frame/ZelkReaderManager.h"
#include "frame/ZelkSoundManager.h"
#include "fw/events/Touch.h"
#include "sdk/ZelkSDKManager.h"

namespace {
// The variant with this tag is the one that is shown.
constexpr int kShownTag = 2;
} // namespace

YinSiZhengCeShuPingView* YinSiZhengCeShuPingView::create() {
    return fw::makeAutoreleased<YinSiZhengCeShuPingView>();
}

void YinSiZhengCeShuPingView::onRun() {
    fw::Node* root = ZelkReaderManager::getInstance()->getNodeFromStudio680_1024(
        "yinsizhengce/yinsizhengce_shuping.csb", ALIGN_CENTER_BOTTOM, SCALE_SMALL);
    if (!root) return;
    setUINode(root);
    addChild(root);
    addAction();
}

void YinSiZhengCeShuPingView::addAction() {
    fw::Node* buttons = getUINode() ? getUINode()->getChildByName("yinsizhengce") : nullptr;
    if (!buttons) return;
    // Sets every child both ways: tag 2 becomes visible and tag 1 hidden, whatever the layout had.
    for (fw::Node* child : buttons->getChildren())
        child->setVisible(child->getTag() == kShownTag);
}

bool YinSiZhengCeShuPingView::onTouchBegan(fw::Touch* touch, fw::Event*) {
    setClickNode(nullptr);
    fw::Node* buttons = getUINode() ? getUINode()->getChildByName("yinsizhengce") : nullptr;
    if (!buttons || !touch) return false;
    for (fw::Node* child : buttons->getChildren()) {
        // The first child under the finger, in the order of the list, is taken.
        if (getIsClickNode(child, touch->getLocation())) {
            setClickNode(child);
            return true;
        }
    }
    // Unlike the pop-ups, this button leaves touches beside it to others.
    return false;
}

void YinSiZhengCeShuPingView::onTouchEnded(fw::Touch* touch, fw::Event*) {
    fw::Node* clicked = getClickNode();
    // The release is tested against the stored child again, so sliding off it before lifting the
    // finger cancels the tap.
    if (!clicked || !touch || !getIsClickNode(clicked, touch->getLocation())) return;
    ZelkSoundManager::getInstance()->onPlayEffect("doudou.mp3");
    ZelkSDKManager::onYinSiZhengCe();
}
