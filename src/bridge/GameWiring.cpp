/*
 * Fills the frame's tables and listeners for one start. The view factory is cleared before
 * anything registers, so entries of a previous start do not mix with the new ones. Both lambdas
 * fetch their manager when called and so keep no pointer to it.
 */
#include "bridge/GameWiring.h"

#include "care/CareRegistration.h"
#include "frame/ZelkScreenManager.h"
#include "frame/ZelkViewFactory.h"
#include "locks/ZelkLockManager.h"
#include "rewards/TrophyManager.h"
#include "scenes/ScenesRegistration.h"
#include "sdk/ZelkSDKManager.h"
#include "services/ServicesRegistration.h"
#include "wardrobe/WardrobeRegistration.h"

void GameWiring::connect() {
    ZelkViewFactory::clear();
    ZelkSDKManager::installHostCalls();
    ZelkSDKManager::setRewardVideoCloseListener(
        [](bool done) { ZelkLockManager::getInstance()->onRewardVideoClose(done); });
    ZelkScreenManager::getInstance()->setTrophyInterruption(
        [] { return TrophyManager::getInstance()->getIsOpenTrophy(); });
    ScenesRegistration::registerViews();
    CareRegistration::registerViews();
    WardrobeRegistration::registerViews();
    ServicesRegistration::registerViews();
}
