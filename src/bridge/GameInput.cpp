/*
 * Carries host events into the running game by two routes. Touches and keys go into the director's
 * queues and are dropped when no game runs. Ad callbacks go through deliverOnMainThread, which
 * calls ZelkSDKManager at once or leaves the call to the director's scheduler, and they are
 * delivered even without a game.
 */
#include "bridge/GameInput.h"

#include "bridge/GameLifecycle.h"
#include "bridge/ZelkSDKManager.h"
#include "fw/director/Director.h"
#include "fw/scheduler/Scheduler.h"

#include <functional>

namespace {

// Runs `callback` on the main-loop thread: now when we are on it (or no game runs), else at the start of the
// next frame.
void deliverOnMainThread(std::function<void()> callback) {
    // Looked up without creating a director, so a late callback after shutdown does not bring one
    // back.
    fw::Director* director = fw::Director::getInstanceIfExists();
    if (!director || GameLifecycle::isOnMainLoopThread()) {
        callback();
        return;
    }
    director->getScheduler().performFunctionInMainThread(std::move(callback));
}

} // namespace

void GameInput::touchBegan(int id, float x, float y) {
    // The running check comes first so that a stray touch does not reach for a director when no
    // game has been started.
    if (GameLifecycle::isRunning()) fw::Director::getInstance().queueTouchBegan(id, fw::Vec2(x, y));
}

void GameInput::touchMoved(int id, float x, float y) {
    if (GameLifecycle::isRunning()) fw::Director::getInstance().queueTouchMoved(id, fw::Vec2(x, y));
}

void GameInput::touchEnded(int id, float x, float y) {
    if (GameLifecycle::isRunning()) fw::Director::getInstance().queueTouchEnded(id, fw::Vec2(x, y));
}

void GameInput::touchCancelled(int id, float x, float y) {
    if (GameLifecycle::isRunning()) fw::Director::getInstance().queueTouchCancelled(id, fw::Vec2(x, y));
}

void GameInput::key(int code, bool pressed) {
    if (GameLifecycle::isRunning())
        fw::Director::getInstance().queueKey(static_cast<fw::KeyCode>(code), pressed);
}

void GameInput::onRewardVideoClose() {
    // The flag tells the two ways of closing apart: false here, true from
    // onRewardVideoCloseComplete.
    deliverOnMainThread([] { ZelkSDKManager::onRewardVideoClose(false); });
}

void GameInput::onRewardVideoCloseComplete() {
    deliverOnMainThread([] { ZelkSDKManager::onRewardVideoClose(true); });
}

void GameInput::onRewardVideoSuccess() {
    deliverOnMainThread([] { ZelkSDKManager::onRewardVideoSuccess(); });
}

void GameInput::onBannerSuccess() {
    deliverOnMainThread([] { ZelkSDKManager::onBannerSuccess(); });
}

void GameInput::onBannerClose() {
    deliverOnMainThread([] { ZelkSDKManager::onBannerClose(); });
}
