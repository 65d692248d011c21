#include "bridge/GameInput.h"

#include "bridge/GameLifecycle.h"
#include "bridge/HostInbox.h"
#include "sdk/ZelkSDKManager.h"

#include <functional>

namespace {

// Runs `callback` now when we are on the main-loop thread of a running game, else keeps it for the start of
// the next frame: another thread must not touch the game, and while no game runs (before init, inside it,
// after shutdown) there is nothing to act on yet.
void deliverOnMainThread(HostInbox::Callback callback) {
    if (GameLifecycle::isRunning() && GameLifecycle::isOnMainLoopThread()) {
        callback();
        return;
    }
    HostInbox::getInstance().postCallback(std::move(callback));
}

void postTouch(HostInbox::InputKind kind, int id, float x, float y) {
    HostInbox::getInstance().postInput(HostInbox::Input{kind, id, fw::Vec2(x, y), false});
}

} // namespace

void GameInput::touchBegan(int id, float x, float y) {
    postTouch(HostInbox::InputKind::TouchBegan, id, x, y);
}

void GameInput::touchMoved(int id, float x, float y) {
    postTouch(HostInbox::InputKind::TouchMoved, id, x, y);
}

void GameInput::touchEnded(int id, float x, float y) {
    postTouch(HostInbox::InputKind::TouchEnded, id, x, y);
}

void GameInput::touchCancelled(int id, float x, float y) {
    postTouch(HostInbox::InputKind::TouchCancelled, id, x, y);
}

void GameInput::key(int code, bool pressed) {
    HostInbox::getInstance().postInput(
        HostInbox::Input{HostInbox::InputKind::Key, code, fw::Vec2(), pressed});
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
