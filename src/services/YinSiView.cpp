/*
 * Shows the consent dialog, from the layout or from YinSiFallbackDialog, and acts on its buttons.
 * onRun opens the dialog with a growing animation, and m_touchEnabled stays false until that ends.
 * onTouchBegan then acts at once when the finger goes down, without waiting for its release.
 * Agreeing stores the consent, hides the dialog and leads on to the logo scene.
 */
#include "services/YinSiView.h"

#include "frame/ZelkButtonLayer.h"
#include "frame/ZelkLocalManager.h"
#include "frame/ZelkReaderManager.h"
#include "frame/ZelkScreenManager.h"
#include "frame/ZelkSoundManager.h"
#include "fw/actions/CompositeActions.h"
#include "fw/actions/EaseActions.h"
#include "fw/actions/InstantActions.h"
#include "fw/actions/IntervalActions.h"
#include "fw/director/Director.h"
#include "fw/events/Touch.h"
#include "sdk/ZelkSDKManager.h"
#include "services/YinSiFallbackDialog.h"

YinSiView* YinSiView::create() {
    return fw::makeAutoreleased<YinSiView>();
}

void YinSiView::onRun() {
    fw::Node* root = ZelkReaderManager::getInstance()->getNodeFromStudio680_1024(
        "yinsizhengce_res/yinsi_view_shu.csb", ALIGN_CENTER, SCALE_SMALL);
    // Also covers a layout that did not load, since isUsable returns false for null.
    if (!YinSiFallbackDialog::isUsable(root)) root = YinSiFallbackDialog::create();
    if (root) {
        setUINode(root);
        addChild(root);
        if (fw::Node* dialog = root->getChildByName("di")) {
            const fw::Size win = fw::Director::getInstance().getWinSize();
            const fw::Vec2 centre(win.width / 2.0f, win.height / 2.0f);
            fw::Node* parent = dialog->getParent();
            // The window's centre is converted into the parent's space, so the root's own position
            // and scale are taken into account. The root has to be added to this view before that.
            dialog->setPosition(parent ? parent->convertToNodeSpace(centre) : centre);
            dialog->setScale(0.0f);
            // Grows from 0 to full size in 0.5 s; the callback comes after it, so a half-open
            // dialog takes no tap.
            dialog->runAction(fw::Sequence::create(fw::EaseBackOut::create(fw::ScaleTo::create(0.5f, 1.0f)),
                                                   fw::CallFunc::create([this] { m_touchEnabled = true; })));
        }
    }
    if (ZelkButtonLayer* buttons = ZelkButtonLayer::getInstance()) buttons->setVisible(false);
}

bool YinSiView::onTouchBegan(fw::Touch* touch, fw::Event*) {
    // One agreement only: several fingers may land on "agree" before the dialog hides.
    if (!m_touchEnabled || m_isAgreed || !touch) return true;
    fw::Node* dialog = getUINode() ? getUINode()->getChildByName("di") : nullptr;
    if (!dialog) return true;
    const fw::Vec2 point = touch->getLocation();
    if (getIsClickNode(dialog->getChildByName("agree"), point)) {
        // Set before the sequence starts, because the dialog is hidden by an action and not at
        // this line.
        m_isAgreed = true;
        ZelkLocalManager::getInstance()->setYinSiAgree(true);
        ZelkSoundManager::getInstance()->onPlayEffect("yinsizhengce_res/tanjinkuang.mp3");
        // The later steps run as actions of the hidden dialog, so it has to stay in the scene
        // until the last one changes the scene, 0.2 s after the splash call.
        dialog->runAction(fw::Sequence::create(
            fw::Hide::create(), fw::CallFunc::create([] { ZelkSDKManager::showSplash(); }),
            fw::DelayTime::create(0.2f), fw::CallFunc::create([] {
                if (ZelkButtonLayer* buttons = ZelkButtonLayer::getInstance()) buttons->setVisible(false);
                ZelkScreenManager::getInstance()->changeScene(SCENE_LOGO, true);
            })));
    } else if (getIsClickNode(dialog->getChildByName("disagree"), point)) {
        // m_isAgreed stays false here and for the link, so the dialog goes on taking taps.
        ZelkSDKManager::onExit();
    } else if (getIsClickNode(dialog->getChildByName("yinsi_lianjie"), point)) {
        ZelkSDKManager::onYinSiZhengCe();
    }
    return true;
}
