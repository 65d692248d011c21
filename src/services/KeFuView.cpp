/*
 * Shows a layout centred over a gray layer and removes itself when a touch that began on "close"
 * ends.
 */
#include "services/KeFuView.h"

#include "frame/ZelkReaderManager.h"
#include "fw/events/Touch.h"

KeFuView* KeFuView::create() {
    return fw::makeAutoreleased<KeFuView>();
}

void KeFuView::onRun() {
    addGrayLayer();
    if (fw::Node* root = ZelkReaderManager::getInstance()->getNodeFromStudio680_1024(
            "kefu/kefu_shu.csb", ALIGN_CENTER, SCALE_SMALL)) {
        setUINode(root);
        addChild(root);
    }
}

bool KeFuView::onTouchBegan(fw::Touch* touch, fw::Event*) {
    setClickNode(nullptr);
    fw::Node* close = getUINode() ? getUINode()->getChildByName("close") : nullptr;
    if (touch && getIsClickNode(close, touch->getLocation())) setClickNode(close);
    // Claims a touch off the button too, so that it does not go on as an unclaimed one; the click
    // node then stays null.
    return true;
}

void KeFuView::onTouchEnded(fw::Touch*, fw::Event*) {
    if (getClickNode()) removeFromParent();
}
