/*
 * Builds the screenshot pop-up and turns its three buttons into calls on ZelkPrintScreenManager.
 * onRun hides the banner, loads the layout, has the manager render the layers and fits the
 * resulting picture into the frame. A press records the button as the click node, and the release
 * acts on that node's name.
 */
#include "scenes/PrintScreenView.h"

#include "frame/ZelkData.h"
#include "frame/ZelkReaderManager.h"
#include "frame/ZelkScreenManager.h"
#include "frame/ZelkSoundManager.h"
#include "fw/director/Director.h"
#include "fw/events/Touch.h"
#include "fw/scene/RenderTexture.h"
#include "fw/scene/Sprite.h"
#include "scenes/ZelkPrintScreenManager.h"
#include "sdk/ZelkSDKManager.h"

namespace {
const char* const kButtons[] = {"close", "email", "photo"};
} // namespace

PrintScreenView* PrintScreenView::create() {
    return fw::makeAutoreleased<PrintScreenView>();
}

void PrintScreenView::onRun() {
    // Read before hideBanner, which sets this flag to false; read afterwards, it would keep
    // closing from ever bringing the banner back.
    m_bannerWasVisible = ZelkData::getInstance()->getBannerVisible();
    ZelkSDKManager::hideBanner();
    ZelkSoundManager::getInstance()->onPlayEffect("xiangji.mp3");

    const fw::Size win = fw::Director::getInstance().getWinSize();
    if (fw::Sprite* backdrop = fw::Sprite::create("printscreen/printscreen_alpha_bg.png")) {
        backdrop->setScale(ZelkScreenManager::getInstance()->getScreenBigScale680_1024());
        backdrop->setPosition(win.width / 2.0f, win.height / 2.0f);
        addChild(backdrop);
    }

    fw::Node* ui = ZelkReaderManager::getInstance()->getNodeFromStudio680_1024("printscreen/printscreen.csb",
                                                                               ALIGN_CENTER, SCALE_FULL);
    if (!ui) return;
    setUINode(ui);
    addChild(ui);

    fw::Node* holder = ui->getChildByName("png");
    fw::Node* core = ui->getChildByName("core");
    fw::RenderTexture* picture = ZelkPrintScreenManager::getInstance()->printScreen();
    // The picture was made at the window's size, so each factor is the drawn size of "core"
    // divided by the window's: a core 480 wide at scale 1 in a window 960 wide gives 0.5. The size
    // checks keep zero out of the divisor.
    if (holder && core && picture && win.width > 0.0f && win.height > 0.0f) {
        holder->addChild(picture);
        const fw::Size area = core->getContentSize();
        picture->setScale(area.width * core->getScaleX() / win.width,
                          area.height * core->getScaleY() / win.height);
    }

    // The layout is stretched to the window; the buttons keep their proportions.
    const float sx = ui->getScaleX();
    const float sy = ui->getScaleY();
    for (const char* name : kButtons) {
        fw::Node* button = ui->getChildByName(name);
        if (!button) continue;
        // Shrinks the axis that the layout stretches more. With sx 1.5 and sy 1.2 the button gets
        // scaleX 0.8, and 1.5 * 0.8 = 1.2 matches the other axis.
        if (sx > sy)
            button->setScaleX(sy / sx);
        else
            button->setScaleY(sx / sy);
    }
}

bool PrintScreenView::onTouchBegan(fw::Touch* touch, fw::Event*) {
    // Forgets the previous press, so releasing a touch that hit no button does nothing.
    setClickNode(nullptr);
    if (!m_UINode) return true;
    const fw::Vec2 point = touch->getLocation();
    for (const char* name : kButtons) {
        fw::Node* button = m_UINode->getChildByName(name);
        if (button && getIsClickNode(button, point)) {
            setClickNode(button);
            break;
        }
    }
    return true;
}

void PrintScreenView::onTouchEnded(fw::Touch*, fw::Event*) {
    if (!m_ClickNode) return;
    const std::string name = m_ClickNode->getName();
    if (name == "email") {
        ZelkPrintScreenManager::getInstance()->sendEmailPrintScreen();
    } else if (name == "photo") {
        ZelkPrintScreenManager::getInstance()->savePrintScreen();
    } else if (name == "close") {
        // Removal comes last because it can release the view, and m_bannerWasVisible is read
        // before it.
        if (m_bannerWasVisible) ZelkSDKManager::showBanner();
        removeFromParent();
    }
}
