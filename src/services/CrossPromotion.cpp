/*
 * Gives a pop-up its slide and timer actions, asks for the app lists and opens links, all in
 * static functions that keep no state of their own. The timers are actions run on the pop-up
 * itself, and their tags are the handles for stopping them. The state of the lists is read from
 * AppManager on every call, so requestMissingLists can be called again and again until it returns
 * true.
 */
#include "services/CrossPromotion.h"

#include "frame/ZelkData.h"
#include "fw/actions/CompositeActions.h"
#include "fw/actions/EaseActions.h"
#include "fw/actions/InstantActions.h"
#include "fw/actions/IntervalActions.h"
#include "fw/director/Director.h"
#include "fw/scene/Node.h"
#include "sdk/ZelkSDKManager.h"
#include "services/AppManager.h"

#include <numeric>

void CrossPromotion::hideChildren(fw::Node* node) {
    if (!node) return;
    // Hides the direct children and leaves the node's own visibility as it is.
    for (fw::Node* child : node->getChildren())
        child->setVisible(false);
}

void CrossPromotion::slideIn(fw::Node* popup) {
    const fw::Size win = fw::Director::getInstance().getWinSize();
    // Starts one window width to the left: in a window 680 wide, x goes from -680 to 0.
    popup->setPositionX(-win.width);
    popup->runAction(fw::EaseBackOut::create(fw::MoveTo::create(kSlideSeconds, fw::Vec2(0.0f, 0.0f))));
}

void CrossPromotion::slideOut(fw::Node* popup, std::function<void()> then) {
    const fw::Size win = fw::Director::getInstance().getWinSize();
    // The order matters: `then` runs while the pop-up still has its parent, and RemoveSelf comes
    // last.
    popup->runAction(fw::Sequence::create(
        fw::EaseBackIn::create(fw::MoveTo::create(kSlideSeconds, fw::Vec2(win.width, 0.0f))),
        fw::CallFunc::create([then = std::move(then)] {
            if (then) then();
        }),
        fw::RemoveSelf::create()));
}

void CrossPromotion::startPolling(fw::Node* popup, int tag, std::function<void()> step) {
    // The delay comes first, so the first step runs after 0.1 s and not at once. An action already
    // running under the same tag is not stopped here.
    fw::Action* polling = fw::RepeatForever::create(
        fw::Sequence::create(fw::DelayTime::create(kPollingSeconds), fw::CallFunc::create(std::move(step))));
    polling->setTag(tag);
    popup->runAction(polling);
}

void CrossPromotion::retryLater(fw::Node* popup, std::function<void()> step) {
    // Stopping the waiting retry first keeps at most one under kRetryTag; a second call after 0.3
    // s starts the 0.5 s wait anew.
    popup->stopActionByTag(kRetryTag);
    fw::Action* retry =
        fw::Sequence::create(fw::DelayTime::create(kRetrySeconds), fw::CallFunc::create(std::move(step)));
    retry->setTag(kRetryTag);
    popup->runAction(retry);
}

bool CrossPromotion::requestMissingLists() {
    AppManager* apps = AppManager::getInstance();
    if (apps->getIsTuiChuLoad() && apps->getIsXinLoad() && apps->getIsHuoBaoLoad() &&
        apps->getIsChaPinLoad()) {
        ZelkData::getInstance()->setISAPPQUEST(true);
        return true;
    }
    if (!apps->getIsTuiChuLoad()) apps->addTuiChuAppHttp();
    if (!apps->getIsXinLoad()) apps->addXinAppHttp();
    if (!apps->getIsHuoBaoLoad()) apps->addHuoBaoAppHttp();
    if (!apps->getIsChaPinLoad()) apps->addChaPinAppHttp();
    return false;
}

std::vector<int> CrossPromotion::indicesOf(const std::vector<APP_TYPE>& list) {
    // A list of three gives 0, 1, 2; an empty list gives an empty vector.
    std::vector<int> indices(list.size());
    std::iota(indices.begin(), indices.end(), 0);
    return indices;
}

void CrossPromotion::openApp(const APP_TYPE* app) {
    if (app && !app->link.empty()) ZelkSDKManager::onApp(app->link);
}
