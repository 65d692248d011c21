/*
 * Keeps the list of items still locked behind a reward video and takes a tapped item from the
 * request to its unlock. A tap stores the item as the open lock in ZelkData and shows the video;
 * onRewardVideoClose then schedules onUnlock on that item, which drops its rows and badge and
 * saves. The open lock is what links these steps, so an OpenLockWatch child clears it when the
 * item leaves the scene or dies, and the later steps stop on null.
 */
#include "locks/ZelkLockManager.h"

#include "frame/ZelkData.h"
#include "frame/ZelkEffectLayer.h"
#include "frame/ZelkLocalManager.h"
#include "frame/ZelkSoundManager.h"
#include "frame/ZelkUiLayer.h"
#include "fw/actions/CompositeActions.h"
#include "fw/actions/InstantActions.h"
#include "fw/actions/IntervalActions.h"
#include "locks/LockView.h"
#include "locks/LockableIcon.h"
#include "locks/VideoLoadingView.h"
#include "sdk/ZelkSDKManager.h"

#include <algorithm>
#include <utility>

namespace {
ZelkLockManager* s_instance = nullptr;

// Has to equal the name a LockView badge carries, since badges are found for removal by this name
// alone.
const char* const kBadgeName = "lock_rewardvideo";
const char* const kLoadingName = "video_loading";
const char* const kWatchName = "lock_openwatch";
constexpr float kUnlockDelay = 0.2f;

// Each name is locked for its two numbers, the lower one first.
const std::pair<const char*, int> kInitialRows[] = {
    {"icon_yanjing", 6},   {"icon_meimao1", 3},    {"icon_meimao2", 3},     {"icon_meimao3", 3},
    {"icon_meimao4", 3},   {"icon_yanying", 6},    {"icon_yanxian", 6},     {"icon_jiemao1", 3},
    {"icon_jiemao2", 3},   {"icon_jiemao3", 3},    {"icon_jiemao4", 3},     {"icon_toufa", 5},
    {"icon_xiezi", 5},     {"icon_toushi", 5},     {"icon_erhuan", 5},      {"icon_lianyiqun", 6},
    {"icon_xianglian", 5}, {"icon_toufa", 5},      {"icon_shouchi", 5},     {"icon_wazi", 3},
    {"icon_mantoufa", 3},  {"icon_manshangyi", 3}, {"icon_manshouchi", 3},  {"icon_mantoushi", 3},
    {"icon_manxiayi", 3},  {"icon_manxiezi", 3},   {"icon_manjinxiayi", 3}, {"icon_manchangxiezi", 3},
};

// Rides on the open-lock target so that the reference never outlives it: leaving the scene or being
// destroyed forgets the target, and its pending unlock with it.
class OpenLockWatch : public fw::Node {
public:
    bool init(fw::Node* target) {
        m_target = target;
        return fw::Node::init();
    }
    ~OpenLockWatch() override { forget(); }
    void onExit() override {
        forget();
        fw::Node::onExit();
    }

private:
    // Only the init with its target makes a watch.
    using fw::Node::init;

    // Compares first, because by the time an old watch goes the open lock may already be another
    // item, which has to stay.
    void forget() {
        ZelkData* data = ZelkData::getInstance();
        if (data->getOpenLock() == m_target) data->setOpenLock(nullptr);
    }

    // The parent, which owns this watch.
    fw::Node* m_target = nullptr;
};

void removeWatch(fw::Node* target) {
    if (target) target->removeChildByName(kWatchName);
}
} // namespace

ZelkLockManager* ZelkLockManager::getInstance() {
    if (!s_instance) {
        s_instance = new ZelkLockManager();
        s_instance->onInitLock();
    }
    return s_instance;
}

void ZelkLockManager::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

ZelkLockManager::ZelkLockManager() = default;

ZelkLockManager::~ZelkLockManager() = default;

void ZelkLockManager::onInitLock() {
    m_lockTable.clear();
    // Each entry gives two rows, so {"icon_yanjing", 6} locks numbers 6 and 7. icon_toufa is
    // listed twice and so has two equal rows for 5 and two for 6; code that walks the table must
    // expect duplicates.
    for (const auto& [name, low] : kInitialRows) {
        m_lockTable.push_back({name, low});
        m_lockTable.push_back({name, low + 1});
    }
}

bool ZelkLockManager::isIconMatch(const LOCK_TYPE& row, const LockableIcon* icon) const {
    return row.name == icon->getIconName() && row.num == icon->getIconNum();
}

bool ZelkLockManager::isNodeMatch(const LOCK_TYPE& row, const fw::Node* node) const {
    return row.name == node->getName() && row.num == node->getTag();
}

void ZelkLockManager::addIconLock(LockableIcon* icon) {
    fw::Node* node = icon ? icon->getLockNode() : nullptr;
    if (!node) return;
    // Duplicate rows still give an icon one badge, matching the single removal in removeIconLock.
    // The flag is set even if the badge then cannot be made.
    const bool matched = std::any_of(m_lockTable.begin(), m_lockTable.end(),
                                     [&](const LOCK_TYPE& row) { return isIconMatch(row, icon); });
    if (!matched) return;
    icon->setIsLock(true);
    LockView* badge = LockView::create();
    if (!badge) return;
    badge->addLockPng();
    const fw::Size size = node->getContentSize();
    badge->setPosition(size.width * 0.5f, size.height * 0.4f);
    node->addChild(badge);
}

void ZelkLockManager::removeIconLock(LockableIcon* icon) {
    fw::Node* node = icon ? icon->getLockNode() : nullptr;
    if (!node) return;
    // Duplicate rows go together: icon_toufa with number 5 loses both at once. The flag and the
    // badge are cleared below even when no row matched.
    m_lockTable.erase(std::remove_if(m_lockTable.begin(), m_lockTable.end(),
                                     [&](const LOCK_TYPE& row) { return isIconMatch(row, icon); }),
                      m_lockTable.end());
    icon->setIsLock(false);
    node->removeChildByName(kBadgeName);
}

void ZelkLockManager::onClickIconLock(LockableIcon* icon) {
    // onUnlock later casts this node to LockableIcon, so getLockNode() has to return the icon
    // object itself for removeIconLock to run; any other node is matched by name and tag.
    if (icon) onUnlockRequest(icon->getLockNode());
}

bool ZelkLockManager::getNodeIsLock(fw::Node* node) const {
    if (!node) return false;
    return std::any_of(m_lockTable.begin(), m_lockTable.end(),
                       [&](const LOCK_TYPE& row) { return isNodeMatch(row, node); });
}

void ZelkLockManager::addNodeLock(fw::Node* node) {
    if (!node) return;
    const fw::Size size = node->getContentSize();
    // Runs on after a match: a node named icon_toufa with tag 5 matches two rows and gets two
    // badges on the same spot. removeNodeLock takes off one per erased row, so the two loops have
    // to count alike.
    for (const LOCK_TYPE& row : m_lockTable) {
        if (!isNodeMatch(row, node)) continue;
        LockView* badge = LockView::create();
        if (!badge) continue;
        badge->addLockPng();
        badge->setPosition(size.width * 0.5f, size.height * 0.2f);
        node->addChild(badge);
    }
}

void ZelkLockManager::removeNodeLock(fw::Node* node) {
    if (!node) return;
    for (auto it = m_lockTable.begin(); it != m_lockTable.end();) {
        if (!isNodeMatch(*it, node)) {
            ++it;
            continue;
        }
        it = m_lockTable.erase(it);
        node->removeChildByName(kBadgeName);
    }
}

void ZelkLockManager::onClickNodeLock(fw::Node* node) {
    onUnlockRequest(node);
}

void ZelkLockManager::onUnlockRequest(fw::Node* target) {
    if (!target || !ZelkSDKManager::isRewardVideoLoader()) return;
    if (ZelkUiLayer* uiLayer = ZelkUiLayer::getInstance()) {
        if (VideoLoadingView* loading = VideoLoadingView::create()) {
            loading->setName(kLoadingName);
            uiLayer->addChild(loading);
        }
    }
    ZelkData* data = ZelkData::getInstance();
    // The old watch goes before the new target is stored. If the same item is tapped again,
    // removing its watch afterwards would run forget() on the target just set and clear it.
    removeWatch(data->getOpenLock());
    data->setOpenLock(target);
    if (OpenLockWatch* watch = fw::makeAutoreleased<OpenLockWatch>(target)) {
        watch->setVisible(false);
        target->addChild(watch, 0, kWatchName);
    }
    // Comes last, so that the spinner and the open lock are already in place however soon the
    // video closes.
    ZelkSDKManager::showRewardVideo();
}

void ZelkLockManager::onRewardVideoClose(bool done) {
    if (ZelkUiLayer* uiLayer = ZelkUiLayer::getInstance()) uiLayer->removeChildByName(kLoadingName);
    fw::Node* target = ZelkData::getInstance()->getOpenLock();
    // A video that was not finished leaves the open lock and its watch in place; the next request
    // replaces them.
    if (!done || !target) return;
    target->runAction(fw::Sequence::create(fw::DelayTime::create(kUnlockDelay),
                                           fw::CallFunc::create([this] { onUnlock(); })));
}

void ZelkLockManager::onUnlock() {
    ZelkData* data = ZelkData::getInstance();
    // Read again after the delay and not passed in, since the item may have left the scene
    // meanwhile, which clears the open lock.
    fw::Node* target = data->getOpenLock();
    if (!target) return;
    if (auto* icon = dynamic_cast<LockableIcon*>(target))
        removeIconLock(icon);
    else
        removeNodeLock(target);
    if (ZelkEffectLayer* effects = ZelkEffectLayer::getInstance())
        effects->addParticle("xiaoxing.plist", target);
    ZelkSoundManager::getInstance()->onPlayEffect("lingling.mp3");
    data->setOpenLock(nullptr);
    removeWatch(target);
    ZelkLocalManager::getInstance()->onWriteLocal();
}
