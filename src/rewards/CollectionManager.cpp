/*
 * Walks the card list in order, rolling once for each unfound card until one hits; that card is
 * marked, then stored, then shown.
 */
#include "rewards/CollectionManager.h"

#include "frame/ZelkEffectLayer.h"
#include "frame/ZelkLocalManager.h"
#include "rewards/CollectCardView.h"

#include <cstdlib>

namespace {
CollectionManager* s_instance = nullptr;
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

CollectionManager::~CollectionManager() = default;

void CollectionManager::onCollect() {
    for (COLLECT_TYPE& card : getCollectList()) {
        if (card.found) continue;
        // A hit needs remainder 0, so chance must not be 0, and 1 always hits. With unfound
        // chances 2 and 4, the second card wins 1/2 × 1/4 = 1/8 of draws.
        if (std::rand() % card.chance != 0) continue;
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
