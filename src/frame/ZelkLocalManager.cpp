/*
 * Moves the game state between the settings store and the singletons that hold it in memory.
 * Reading and writing share the two key helpers, and onReadLocal and currentState must list the
 * same values: one added to a single side is either never restored or never stored. The read has
 * to come before the first write, because a write posts the entire state and would put the
 * in-memory values over the stored ones. The two flags at the end bypass that state and go
 * straight to the store.
 */
#include "frame/ZelkLocalManager.h"

#include "frame/ZelkData.h"
#include "fw/storage/SettingsStore.h"
#include "state/CollectionState.h"
#include "state/TrophyState.h"

#include <utility>

namespace {

constexpr const char* kYinSiAgree = "yinsi_agree";
constexpr const char* kHasPingFen = "has_pingfen";

// The axis is appended as a letter: number 3 with 'x' gives "trophy3x". The bare key "trophy"
// holds the open trophy, so the two kinds cannot collide.
std::string trophyKey(int number, char axis) {
    return "trophy" + std::to_string(number) + axis;
}

std::string cardKey(int id) {
    return "collection" + std::to_string(id);
}

} // namespace

ZelkLocalManager* ZelkLocalManager::getInstance() {
    static ZelkLocalManager* instance = new ZelkLocalManager();
    return instance;
}

void ZelkLocalManager::onReadLocal() {
    fw::SettingsStore& store = fw::SettingsStore::getInstance();
    ZelkData* data = ZelkData::getInstance();
    data->setCoinNum(store.getIntegerForKey("coin", 0));
    data->setRewardVideoStepNum(store.getIntegerForKey("rewardVideoStepNum", 0));
    TrophyState* trophies = TrophyState::getInstance();
    trophies->setOpenTrophy(store.getIntegerForKey("trophy", 0));
    // Trophy numbers start at 1 and include kTrophyCount; the loop in currentState has to keep the
    // same range.
    for (int n = 1; n <= TrophyState::kTrophyCount; ++n) {
        const int x = store.getIntegerForKey(trophyKey(n, 'x'), 0);
        const int y = store.getIntegerForKey(trophyKey(n, 'y'), 0);
        trophies->setTrophyPosition(n, x, y);
    }
    // Taken by reference, so that the flag lands in the collection's own list and not in a copy.
    for (COLLECT_TYPE& card : CollectionState::getInstance()->getCollectList())
        card.found = store.getBoolForKey(cardKey(card.id), false);
}

void ZelkLocalManager::onWriteLocal() {
    // The whole set, in the keys' order, in one post: written off the main thread in one transaction, and
    // kept and written again until it is stored.
    fw::SettingsStore::Changes changes;
    for (const Stored& value : currentState()) {
        // Flags travel as 0 or 1 but must be stored as booleans, since onReadLocal fetches them
        // with getBoolForKey.
        if (value.isFlag)
            changes.setBool(value.key, value.value != 0);
        else
            changes.setInteger(value.key, value.value);
    }
    fw::SettingsStore::getInstance().post(std::move(changes));
}

std::vector<ZelkLocalManager::Stored> ZelkLocalManager::currentState() {
    std::vector<Stored> state;
    const ZelkData* data = ZelkData::getInstance();
    state.push_back({"coin", false, data->getCoinNum()});
    state.push_back({"rewardVideoStepNum", false, data->getRewardVideoStepNum()});
    const TrophyState* trophies = TrophyState::getInstance();
    state.push_back({"trophy", false, trophies->getOpenTrophy()});
    for (int n = 1; n <= TrophyState::kTrophyCount; ++n) {
        state.push_back({trophyKey(n, 'x'), false, trophies->getTrophyX(n)});
        state.push_back({trophyKey(n, 'y'), false, trophies->getTrophyY(n)});
    }
    for (const COLLECT_TYPE& card : CollectionState::getInstance()->getCollectList())
        state.push_back({cardKey(card.id), true, card.found ? 1 : 0});
    return state;
}

bool ZelkLocalManager::getYinSiAgree() const {
    return fw::SettingsStore::getInstance().getBoolForKey(kYinSiAgree, false);
}

void ZelkLocalManager::setYinSiAgree(bool value) {
    // Posts a change set with this one key, so the game state is not written along with it.
    fw::SettingsStore::getInstance().post(fw::SettingsStore::Changes().setBool(kYinSiAgree, value));
}

bool ZelkLocalManager::getHasPingFen() const {
    return fw::SettingsStore::getInstance().getBoolForKey(kHasPingFen, false);
}

void ZelkLocalManager::setHasPingFen(bool value) {
    fw::SettingsStore::getInstance().post(fw::SettingsStore::Changes().setBool(kHasPingFen, value));
}
