/*
 * Runs a two-step scale bounce on a node, with an optional callback timed by a second action
 * beside it.
 */
#include "frame/ZelkEffectManager.h"

#include "fw/actions/CompositeActions.h"
#include "fw/actions/EaseActions.h"
#include "fw/actions/InstantActions.h"
#include "fw/actions/IntervalActions.h"
#include "fw/scene/Node.h"

ZelkEffectManager* ZelkEffectManager::getInstance() {
    static ZelkEffectManager* instance = new ZelkEffectManager();
    return instance;
}

void ZelkEffectManager::playBigToSmall(fw::Node* node, std::function<void()> callback) {
    if (!node) return;
    // Read before the action starts, as the size to return to: from 0.5 the node goes to 0.6 and
    // back.
    const float scale = node->getScale();
    node->runAction(fw::Sequence::create(fw::EaseBackOut::create(fw::ScaleTo::create(0.2f, scale * 1.2f)),
                                         fw::EaseBackOut::create(fw::ScaleTo::create(0.2f, scale))));
    // The delay must equal the two 0.2 s scalings above; change them together.
    if (callback)
        node->runAction(
            fw::Sequence::create(fw::DelayTime::create(0.4f), fw::CallFunc::create(std::move(callback))));
}
