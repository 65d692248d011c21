/*
 * Puts a centred logo on the window and lets a timed action request the next scene, without any
 * touch handling of its own.
 */
#include "scenes/LogoView.h"

#include "frame/DesignCanvas.h"
#include "frame/ZelkScreenManager.h"
#include "fw/actions/CompositeActions.h"
#include "fw/actions/InstantActions.h"
#include "fw/actions/IntervalActions.h"
#include "fw/director/Director.h"
#include "fw/scene/Sprite.h"

LogoView* LogoView::create() {
    return fw::makeAutoreleased<LogoView>();
}

void LogoView::onRun() {
    const fw::Size window = fw::Director::getInstance().getWinSize();
    if (fw::Sprite* logo = fw::Sprite::create("logo.png")) {
        addChild(logo);
        logo->setScale(ZelkScreenManager::getInstance()->getScreenBigScale(kDesignWidth, kDesignHeight));
        logo->setPosition(window.width / 2.0f, window.height / 2.0f);
    }
    // The timer runs on the view, outside the check above, so the home scene follows even when the
    // logo picture cannot be loaded.
    runAction(fw::Sequence::create(fw::DelayTime::create(0.5f), fw::CallFunc::create([] {
                                       ZelkScreenManager::getInstance()->changeScene(SCENE_HOME, true);
                                   })));
}
