#pragma once

#include "state/COLLECT_TYPE.h"

#include <vector>

// The twelve collectible cards and which are found: what ZelkLocalManager stores of the collection
// (CollectionManager draws and shows the cards).
class CollectionState {
public:
    static constexpr int kCardCount = 12;

    // Created on first use with the twelve cards, none found; never freed by the game.
    static CollectionState* getInstance();
    // For test harnesses that boot the game several times in one process.
    static void destroyInstance();

    CollectionState(const CollectionState&) = delete;
    CollectionState& operator=(const CollectionState&) = delete;

    [[nodiscard]] std::vector<COLLECT_TYPE>& getCollectList() { return m_collectList; }

private:
    CollectionState();

    std::vector<COLLECT_TYPE> m_collectList;
};
