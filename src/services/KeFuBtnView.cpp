/*
 * Shows a button in the top left corner and opens a KeFuView on the ZelkUiLayer. onTouchBegan
 * keeps the hit button as the click node, and onTouchEnded acts if one is set, wherever the finger
 * is lifted.
 */
#include "services/KeFuBtnView.h"

#include "frame/ZelkReaderManager.h"
#include "frame/ZelkUiLayer.h"
#include "fw/events/Touch.h"
#include "services/KeFuView.h"

KeFuBtnView* KeFuBtnView::create() {
    return fw::makeAutoreleased<KeFuBtnView>();
}

void KeFuBtnView::onRun() {
    if (fw::Node* root = ZelkReaderManager::getInstance()->getNodeFromStudio680_1024(
            "kefu/kefu_shu_btn.csb", ALIGN_LEFT_TOP, SCALE_SMALL)) {
        setUINode(root);
        addChild(root);
    }
}

bool KeFuBtnView::onTouchBegan(fw::Touch* touch, fw::Event*) {
    setClickNode(nullptr);
    fw::Node* button = getUINode() ? getUINode()->getChildByName("kefu") : nullptr;
    // A miss returns false, which leaves the touch to other listeners.
    if (!touch || !getIsClickNode(button, touch->getLocation())) return false;
    setClickNode(button);
    return true;
}

void KeFuBtnView::onTouchEnded(fw::Touch*, fw::Event*) {
    if (!getClickNode()) return;
    if (ZelkUiLayer* layer = ZelkUiLayer::getInstance())
        if (KeFuView* service = KeFuView::create()) layer->addChild(service);
}
