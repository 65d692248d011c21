/*
 * Copies the persisted values between the settings store and the objects that hold them in memory.
 * Reading and writing build the same keys separately, so a key changed in one method has to be
 * changed in the other, or the saved value reads back as its default.
 */
#include "frame/ZelkLocalManager.h"

#include "frame/ZelkData.h"
#include "scenes/CollectionManager.h"
#include "scenes/TrophyManager.h"
#include "fw/storage/SettingsStore.h"

#include <string>

ZelkLocalManager* ZelkLocalManager::getInstance() {
    static ZelkLocalManager* instance = new ZelkLocalManager();
    return instance;
}

void ZelkLocalManager::onReadLocal() {
    fw::SettingsStore& store = fw::SettingsStore::getInstance();
    ZelkData* data = ZelkData::getInstance();
    // A key that was never written gives 0 or false, so a first start needs no special case.
    data->setCoinNum(store.getIntegerForKey("coin", 0));
    data->setRewardVideoStepNum(store.getIntegerForKey("rewardVideoStepNum", 0));
    TrophyManager* trophies = TrophyManager::getInstance();
    trophies->setOpenTrophy(store.getIntegerForKey("trophy", 0));
    for (int n = 1; n <= TrophyManager::kTrophyCount; ++n) {
        // Trophies count from 1: number 3 uses "trophy3x" and "trophy3y", apart from the plain
        // "trophy" key.
        const std::string key = "trophy" + std::to_string(n);
        const int x = store.getIntegerForKey(key + "x", 0);
        const int y = store.getIntegerForKey(key + "y", 0);
        trophies->setTrophyPosition(n, x, y);
    }
    // The reference writes into the manager's own list. Keys use the card's id, so reordering the
    // list does not mix up saved cards.
    for (COLLECT_TYPE& card : CollectionManager::getInstance()->getCollectList())
        card.found = store.getBoolForKey("collection" + std::to_string(card.id), false);
}

void ZelkLocalManager::onWriteLocal() {
    fw::SettingsStore& store = fw::SettingsStore::getInstance();
    // One transaction for the whole state: one sync to disk instead of one a key.
    fw::SettingsStore::Batch batch(store);
    // The batch is a local object, so it spans all the writes until the method returns.
    ZelkData* data = ZelkData::getInstance();
    store.setIntegerForKey("coin", data->getCoinNum());
    store.setIntegerForKey("rewardVideoStepNum", data->getRewardVideoStepNum());
    const TrophyManager* trophies = TrophyManager::getInstance();
    store.setIntegerForKey("trophy", trophies->getOpenTrophy());
    for (int n = 1; n <= TrophyManager::kTrophyCount; ++n) {
        const std::string key = "trophy" + std::to_string(n);
        store.setIntegerForKey(key + "x", trophies->getTrophyX(n));
        store.setIntegerForKey(key + "y", trophies->getTrophyY(n));
    }
    for (const COLLECT_TYPE& card : CollectionManager::getInstance()->getCollectList())
        store.setBoolForKey("collection" + std::to_string(card.id), card.found);
}
