/*
 * Keeps the trophy state in one lazily made instance and maps a trophy number to its own pair of
 * accessors. Awarding raises the count, sets the waiting flag and saves; a scene later asks
 * whether a trophy waits, which puts up the pop-up, and the pop-up itself clears the flag.
 */
#include "scenes/TrophyManager.h"

#include "frame/ZelkEffectLayer.h"
#include "frame/ZelkLocalManager.h"
#include "scenes/TrophyOpenView.h"

namespace {
TrophyManager* s_instance = nullptr;
}

TrophyManager* TrophyManager::getInstance() {
    if (!s_instance) s_instance = new TrophyManager();
    return s_instance;
}

void TrophyManager::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

int TrophyManager::getTrophyX(int number) const {
    switch (number) {
    case 1:
        return getTrophy1X();
    case 2:
        return getTrophy2X();
    case 3:
        return getTrophy3X();
    case 4:
        return getTrophy4X();
    case 5:
        return getTrophy5X();
    default:
        return 0;
    }
}

int TrophyManager::getTrophyY(int number) const {
    switch (number) {
    case 1:
        return getTrophy1Y();
    case 2:
        return getTrophy2Y();
    case 3:
        return getTrophy3Y();
    case 4:
        return getTrophy4Y();
    case 5:
        return getTrophy5Y();
    default:
        return 0;
    }
}

void TrophyManager::setTrophyPosition(int number, int x, int y) {
    switch (number) {
    case 1:
        setTrophy1X(x);
        setTrophy1Y(y);
        break;
    case 2:
        setTrophy2X(x);
        setTrophy2Y(y);
        break;
    case 3:
        setTrophy3X(x);
        setTrophy3Y(y);
        break;
    case 4:
        setTrophy4X(x);
        setTrophy4Y(y);
        break;
    case 5:
        setTrophy5X(x);
        setTrophy5Y(y);
        break;
    default:
        break;
    }
}

// The count is also the highest number won. With 2 won, awarding 4 makes it 4, so trophy 3 counts
// as won as well; a later award of 3 is ignored.
void TrophyManager::onAwardTrophy(int number) {
    if (getOpenTrophy() >= number) return;
    setIsNewTrophy(true);
    setOpenTrophy(number);
    ZelkLocalManager::getInstance()->onWriteLocal();
}

// Despite its name this does more than read. The result reports the flag alone, so it is true even
// when no pop-up could be added.
bool TrophyManager::getIsOpenTrophy() {
    if (!getIsNewTrophy()) return false;
    TrophyOpenView* view = TrophyOpenView::create();
    ZelkEffectLayer* effects = ZelkEffectLayer::getInstance();
    if (view && effects) effects->addChild(view);
    return true;
}
