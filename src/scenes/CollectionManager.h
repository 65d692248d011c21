#pragma once

#include <vector>

// One collectible card: drawn with probability 1 / chance while not found.
struct COLLECT_TYPE {
    int id = 0;
    int chance = 0;
    bool found = false;
};

// The twelve collectible cards and the draw that may award the next one.
class CollectionManager {
public:
    // Created on first use with the twelve cards, none found; never freed by the game.
    static CollectionManager* getInstance();
    // For test harnesses that boot the game several times in one process.
    static void destroyInstance();

    virtual ~CollectionManager();
    CollectionManager(const CollectionManager&) = delete;
    CollectionManager& operator=(const CollectionManager&) = delete;

    // One draw after a tool use or an item pick: awards at most one card, persists it and shows the award.
    virtual void onCollect();

    [[nodiscard]] std::vector<COLLECT_TYPE>& getCollectList() { return m_collectList; }

private:
    CollectionManager();

    std::vector<COLLECT_TYPE> m_collectList;
};
