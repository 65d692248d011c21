#include "frame/ZelkEffectManager.h"

#include "actions/CompositeActions.h"
#include "actions/EaseActions.h"
#include "actions/InstantActions.h"
#include "actions/IntervalActions.h"
#include "scene/Node.h"

ZelkEffectManager* ZelkEffectManager::getInstance() {
    static ZelkEffectManager* instance = new ZelkEffectManager();
    return instance;
}

void ZelkEffectManager::playBigToSmall(fw::Node* node, std::function<void()> callback) {
    if (!node) return;
    const float scale = node->getScale();
    node->runAction(fw::Sequence::create(fw::EaseBackOut::create(fw::ScaleTo::create(0.2f, scale * 1.2f)),
                                         fw::EaseBackOut::create(fw::ScaleTo::create(0.2f, scale))));
    if (callback)
        node->runAction(
            fw::Sequence::create(fw::DelayTime::create(0.4f), fw::CallFunc::create(std::move(callback))));
}
