/*
 * Shows a rating pop-up in the middle of the window and closes it after a tap on one of three
 * buttons. onTouchBegan stores the button that was hit, and onTouchEnded reads its name to decide
 * whether rating comes before the closing.
 */
#include "services/PingFenView.h"

#include "frame/DesignCanvas.h"
#include "frame/ZelkLocalManager.h"
#include "frame/ZelkScreenManager.h"
#include "frame/ZelkSoundManager.h"
#include "fw/director/Director.h"
#include "fw/events/Touch.h"
#include "fw/layout/LayoutReader.h"
#include "sdk/ZelkSDKManager.h"

PingFenView* PingFenView::create() {
    return fw::makeAutoreleased<PingFenView>();
}

void PingFenView::onRun() {
    addGrayLayer();
    fw::Node* root = fw::LayoutReader::load("pingfen_res/PingFen_node.csb");
    if (!root) return;
    root->setScale(ZelkScreenManager::getInstance()->getScreenSmallScale(kDesignWidth, kDesignHeight));
    setUINode(root);
    addChild(root);
    const fw::Size win = fw::Director::getInstance().getWinSize();
    // The window's centre is converted into this view's space, because the root is its child and
    // is placed in those coordinates.
    root->setPosition(convertToNodeSpace(fw::Vec2(win.width / 2.0f, win.height / 2.0f)));
}

bool PingFenView::onTouchBegan(fw::Touch* touch, fw::Event*) {
    setClickNode(nullptr);
    fw::Node* bg = getUINode() ? getUINode()->getChildByName("bg") : nullptr;
    // The buttons are children of "bg"; without it the touch is still claimed but hits nothing.
    if (!bg || !touch) return true;
    for (const char* name : {"queren", "quxiao", "close"})
        if (fw::Node* button = bg->getChildByName(name); getIsClickNode(button, touch->getLocation())) {
            setClickNode(button);
            break;
        }
    return true;
}

void PingFenView::onTouchEnded(fw::Touch*, fw::Event*) {
    fw::Node* clicked = getClickNode();
    if (!clicked) return;
    ZelkSoundManager::getInstance()->playClickToolDouDou();
    if (clicked->getName() == "queren") {
        ZelkSDKManager::onCommon();
        // The stored flag makes PingFenManager skip the prompt from now on.
        ZelkLocalManager::getInstance()->setHasPingFen(true);
    }
    // Reached for all three buttons; a touch that hit none has returned above.
    removeFromParent();
}
