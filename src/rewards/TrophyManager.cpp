/*
 * An award travels through the new-trophy flag: onAwardTrophy raises it, getIsOpenTrophy adds the
 * pop-up while it is up, and TrophyOpenView::onRun lowers it.
 */
#include "rewards/TrophyManager.h"

#include "frame/ZelkEffectLayer.h"
#include "frame/ZelkLocalManager.h"
#include "rewards/TrophyOpenView.h"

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

void TrophyManager::onAwardTrophy(int number) {
    if (getOpenTrophy() >= number) return;
    setIsNewTrophy(true);
    setOpenTrophy(number);
    ZelkLocalManager::getInstance()->onWriteLocal();
}

bool TrophyManager::getIsOpenTrophy() {
    if (!getIsNewTrophy()) return false;
    TrophyOpenView* view = TrophyOpenView::create();
    ZelkEffectLayer* effects = ZelkEffectLayer::getInstance();
    if (view && effects) effects->addChild(view);
    // Tells that a trophy was waiting; the flag is not lowered here but when the pop-up runs.
    return true;
}
