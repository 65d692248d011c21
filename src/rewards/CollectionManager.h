#pragma once

#include "state/CollectionState.h"

#include <vector>

// The draw that may award the next of the twelve collectible cards, and its award; the cards and which are
// found are kept in CollectionState (stored by ZelkLocalManager).
class CollectionManager {
public:
    // Created on first use, never freed by the game.
    static CollectionManager* getInstance();
    // For test harnesses that boot the game several times in one process.
    static void destroyInstance();

    virtual ~CollectionManager();
    CollectionManager(const CollectionManager&) = delete;
    CollectionManager& operator=(const CollectionManager&) = delete;

    // One draw after a tool use or an item pick: awards at most one card, persists it and shows the award.
    virtual void onCollect();

    [[nodiscard]] std::vector<COLLECT_TYPE>& getCollectList() {
        return CollectionState::getInstance()->getCollectList();
    }

private:
    CollectionManager() = default;
};
