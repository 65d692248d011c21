/*
 * Dims the screen, turns a spinner at its centre and swallows touches while it is in the scene.
 * The listener lives from onEnter to onExit, and onTouchBegan claims each touch it is offered.
 */
#include "locks/VideoLoadingView.h"

#include "frame/ZelkScreenManager.h"
#include "fw/actions/CompositeActions.h"
#include "fw/actions/InstantActions.h"
#include "fw/actions/IntervalActions.h"
#include "fw/director/Director.h"
#include "fw/events/EventListenerTouch.h"
#include "fw/scene/Sprite.h"

namespace {
// Lower values are served first, so this comes before the effect layer's -2.
constexpr int kListenerPriority = -3;
} // namespace

VideoLoadingView* VideoLoadingView::create() {
    return fw::makeAutoreleased<VideoLoadingView>();
}

void VideoLoadingView::onRun() {
    addGrayLayer();
    fw::Sprite* spinner = fw::Sprite::create("ministore/video_loading.png");
    // Without the picture the gray layer still stands and touches are still taken.
    if (!spinner) return;
    const fw::Size win = fw::Director::getInstance().getWinSize();
    spinner->setPosition(win.width * 0.5f, win.height * 0.5f);
    spinner->setScale(ZelkScreenManager::getInstance()->getScreenBigScale680_1024());
    addChild(spinner);
    // Two half turns of one second each make a round; the reset to 0 lets the next round start
    // from the same angle.
    spinner->runAction(fw::RepeatForever::create(
        fw::Sequence::create(fw::RotateTo::create(1.0f, 180.0f), fw::RotateTo::create(1.0f, 360.0f),
                             fw::CallFunc::create([spinner] { spinner->setRotation(0.0f); }))));
}

void VideoLoadingView::onEnter() {
    // Skips the base view's scene-graph listener: this pop-up must outrank every other touch handler.
    fw::Node::onEnter();
    auto* listener = fw::EventListenerTouchOneByOne::createBoundTo(this);
    listener->setSwallowTouches(true);
    m_loadingListener = fw::TouchListenerRegistration::withFixedPriority(
        fw::Director::getInstance().getEventDispatcher(), listener, kListenerPriority);
}

void VideoLoadingView::onExit() {
    m_loadingListener.reset();
    fw::Node::onExit();
}

bool VideoLoadingView::onTouchBegan(fw::Touch*, fw::Event*) {
    return true;
}
