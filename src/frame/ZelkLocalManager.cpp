#include "frame/ZelkLocalManager.h"

#include "frame/ZelkData.h"
#include "scenes/CollectionManager.h"
#include "scenes/TrophyManager.h"
#include "fw/storage/SettingsStore.h"

#include <string>
#include <utility>

ZelkLocalManager* ZelkLocalManager::getInstance() {
    static ZelkLocalManager* instance = new ZelkLocalManager();
    return instance;
}

void ZelkLocalManager::onReadLocal() {
    fw::SettingsStore& store = fw::SettingsStore::getInstance();
    ZelkData* data = ZelkData::getInstance();
    data->setCoinNum(store.getIntegerForKey("coin", 0));
    data->setRewardVideoStepNum(store.getIntegerForKey("rewardVideoStepNum", 0));
    TrophyManager* trophies = TrophyManager::getInstance();
    trophies->setOpenTrophy(store.getIntegerForKey("trophy", 0));
    for (int n = 1; n <= TrophyManager::kTrophyCount; ++n) {
        const std::string key = "trophy" + std::to_string(n);
        const int x = store.getIntegerForKey(key + "x", 0);
        const int y = store.getIntegerForKey(key + "y", 0);
        trophies->setTrophyPosition(n, x, y);
    }
    for (COLLECT_TYPE& card : CollectionManager::getInstance()->getCollectList())
        card.found = store.getBoolForKey("collection" + std::to_string(card.id), false);
}

void ZelkLocalManager::onWriteLocal() {
    // The whole state in one post: written off the main thread in one transaction, and kept and written
    // again until it is stored.
    fw::SettingsStore::Changes state;
    ZelkData* data = ZelkData::getInstance();
    state.setInteger("coin", data->getCoinNum());
    state.setInteger("rewardVideoStepNum", data->getRewardVideoStepNum());
    const TrophyManager* trophies = TrophyManager::getInstance();
    state.setInteger("trophy", trophies->getOpenTrophy());
    for (int n = 1; n <= TrophyManager::kTrophyCount; ++n) {
        const std::string key = "trophy" + std::to_string(n);
        state.setInteger(key + "x", trophies->getTrophyX(n));
        state.setInteger(key + "y", trophies->getTrophyY(n));
    }
    for (const COLLECT_TYPE& card : CollectionManager::getInstance()->getCollectList())
        state.setBool("collection" + std::to_string(card.id), card.found);
    fw::SettingsStore::getInstance().post(std::move(state));
}
