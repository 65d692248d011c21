#include "scenes/LoadingView.h"

#include "frame/DesignCanvas.h"
#include "frame/ZelkScreenManager.h"
#include "fw/director/Director.h"
#include "fw/scene/Sprite.h"

LoadingView* LoadingView::create() {
    return fw::makeAutoreleased<LoadingView>();
}

void LoadingView::onRun() {
    const fw::Size window = fw::Director::getInstance().getWinSize();
    if (fw::Sprite* picture = fw::Sprite::create("loading.png")) {
        addChild(picture);
        picture->setPosition(window.width / 2.0f, window.height / 2.0f);
        picture->setScale(ZelkScreenManager::getInstance()->getScreenBigScale(kDesignWidth, kDesignHeight));
    }
}
