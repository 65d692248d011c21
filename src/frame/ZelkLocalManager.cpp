#include "frame/ZelkLocalManager.h"

#include "frame/ZelkData.h"
#include "storage/SettingsStore.h"

ZelkLocalManager* ZelkLocalManager::getInstance() {
    static ZelkLocalManager* instance = new ZelkLocalManager();
    return instance;
}

void ZelkLocalManager::onReadLocal() {
    fw::SettingsStore& store = fw::SettingsStore::getInstance();
    ZelkData* data = ZelkData::getInstance();
    data->setCoinNum(store.getIntegerForKey("coin", 0));
    data->setRewardVideoStepNum(store.getIntegerForKey("rewardVideoStepNum", 0));
    // The trophies ("trophy", "trophy1x" … "trophy5y") and then the collection cards are read here next.
}

void ZelkLocalManager::onWriteLocal() {
    fw::SettingsStore& store = fw::SettingsStore::getInstance();
    ZelkData* data = ZelkData::getInstance();
    store.setIntegerForKey("coin", data->getCoinNum());
    store.setIntegerForKey("rewardVideoStepNum", data->getRewardVideoStepNum());
    // The trophies and then the collection cards are written here next, in the same order as they are read.
}
