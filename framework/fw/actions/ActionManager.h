#pragma once

#include "fw/base/RefPtr.h"

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace fw {

class Action;
class Node;

// Steps the running actions of every node once per frame, targets in the order they got their first action,
// each target's actions in the order they were run. Actions added while actions are being stepped first step
// on the next frame; removal at any moment is safe.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsByTag(int tag, const Node* target);
    // Stops every action of the target (each gets its stop()).
    void removeAllActionsFromTarget(const Node* target);
    // Drops every action of a target that is being destroyed, without calling back into it.
    void forgetTarget(const Node* target);
    void removeAllActions();

    [[nodiscard]] Action* getActionByTag(int tag, const Node* target) const;
    [[nodiscard]] std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    [[nodiscard]] std::size_t getNumberOfRunningActions() const;

    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);

    void update(float dt);

private:
    struct Entry {
        RefPtr<Action> action;
        bool removed = false;
        bool fresh = false;
    };
    struct Element {
        Node* target = nullptr;
        std::vector<Entry> entries;
        bool paused = false;
    };
    Element* find(const Node* target) const;
    void compact();
    void removeEntry(Element& element, Entry& entry, bool callStop);

    std::vector<std::unique_ptr<Element>> m_elements;
    std::unordered_map<const Node*, Element*> m_byTarget;
    std::unordered_map<const Node*, bool> m_pausedTargets;
    bool m_updating = false;
    int m_holdCompaction = 0;
};

} // namespace fw
