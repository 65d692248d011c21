#pragma once

#include "locks/LOCK_TYPE.h"

#include <vector>

namespace fw {
class Node;
} // namespace fw

class LockableIcon;

// The reward-video locks of list icons (LockableIcon) and tool nodes: the table of rows still locked in this
// run, the badges, and the flow from a tap on a locked item through the video to the unlock.
class ZelkLockManager {
public:
    // Created on first use with the full table (onInitLock), never freed by the game.
    static ZelkLockManager* getInstance();
    // For test harnesses that boot the game several times in one process: the next getInstance() starts
    // with the full table again, as a new process would.
    static void destroyInstance();

    virtual ~ZelkLockManager();
    ZelkLockManager(const ZelkLockManager&) = delete;
    ZelkLockManager& operator=(const ZelkLockManager&) = delete;

    // Fills the lock table with the initial rows.
    virtual void onInitLock();
    // Sets the icon's lock flag and adds its badge when a row matches (icon name, icon number).
    virtual void addIconLock(LockableIcon* icon);
    // Removes every matching row, clears the icon's lock flag and removes its badge.
    virtual void removeIconLock(LockableIcon* icon);
    // Starts the unlock request for a tapped locked icon.
    virtual void onClickIconLock(LockableIcon* icon);
    // Whether any row matches the node's name and tag.
    [[nodiscard]] virtual bool getNodeIsLock(fw::Node* node) const;
    // Adds one badge per matching row.
    virtual void addNodeLock(fw::Node* node);
    // Removes each matching row and one badge per removed row.
    virtual void removeNodeLock(fw::Node* node);
    // Starts the unlock request for a tapped locked node.
    virtual void onClickNodeLock(fw::Node* node);
    // The host closed the reward video; `done` when it was watched to the end.
    virtual void onRewardVideoClose(bool done);

    [[nodiscard]] const std::vector<LOCK_TYPE>& getLockTable() const { return m_lockTable; }

private:
    ZelkLockManager();

    void onUnlockRequest(fw::Node* target);
    void onUnlock();
    [[nodiscard]] bool isIconMatch(const LOCK_TYPE& row, const LockableIcon* icon) const;
    [[nodiscard]] bool isNodeMatch(const LOCK_TYPE& row, const fw::Node* node) const;

    std::vector<LOCK_TYPE> m_lockTable;
};
