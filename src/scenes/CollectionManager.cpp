/*
 * Keeps the card list in one lazily made instance and runs the award draw over it. Cards are tried
 * in id order and the first success ends the call, so one call awards one card at most.
 */
#include "scenes/CollectionManager.h"

#include "frame/ZelkEffectLayer.h"
#include "frame/ZelkLocalManager.h"
#include "scenes/CollectCardView.h"

#include <cstdlib>

namespace {
CollectionManager* s_instance = nullptr;

constexpr int kCardCount = 12;
constexpr int kAwardZOrder = 100;
} // namespace

CollectionManager* CollectionManager::getInstance() {
    if (!s_instance) s_instance = new CollectionManager();
    return s_instance;
}

void CollectionManager::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

CollectionManager::CollectionManager() {
    // The odds fall steeply with the id: chance is 5 for card 1, 105 for card 2 and 1105 for card
    // 12.
    for (int id = 1; id <= kCardCount; ++id)
        m_collectList.push_back({id, 5 + 100 * (id - 1), false});
}

CollectionManager::~CollectionManager() = default;

void CollectionManager::onCollect() {
    for (COLLECT_TYPE& card : m_collectList) {
        if (card.found) continue;
        if (std::rand() % card.chance != 0) continue;
        // Marked and saved before the pop-up is made, so the award stands even without an effects
        // layer.
        card.found = true;
        ZelkLocalManager::getInstance()->onWriteLocal();
        if (CollectCardView* award = CollectCardView::create()) {
            award->addCollectCard(card.id);
            if (ZelkEffectLayer* effects = ZelkEffectLayer::getInstance())
                effects->addChild(award, kAwardZOrder);
        }
        return;
    }
}
