/*
 * Steps the running actions of each target once per update and drops them when they finish.
 * Actions are grouped in one element per target, found through a map, while the vector of elements
 * owns them and sets the order of stepping. Since step() and stop() may call back into the
 * manager, removal only marks an entry; compact() erases marked entries once no update or bulk
 * removal is walking the lists. Pause states are kept apart from the elements, so they outlast a
 * target's last action.
 */
#include "fw/actions/ActionManager.h"

#include "fw/actions/Action.h"
#include "fw/base/Log.h"
#include "fw/scene/Node.h"

#include <algorithm>

namespace fw {

ActionManager::ActionManager() = default;
ActionManager::~ActionManager() = default;

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = m_byTarget.find(target);
    return it == m_byTarget.end() ? nullptr : it->second;
}

// Ignores a null action or target, and an action that is already running on whichever target. An
// entry marked as removed does not count, so a stopped action can be added again before
// compaction.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    for (const auto& element : m_elements)
        for (const Entry& entry : element->entries)
            if (entry.action.get() == action && !entry.removed) {
                log("action", "runAction: the action is already running; ignored");
                return;
            }
    Element* element = find(target);
    if (!element) {
        m_elements.push_back(std::make_unique<Element>());
        element = m_elements.back().get();
        element->target = target;
        auto pausedIt = m_pausedTargets.find(target);
        // A state recorded by pauseTarget or resumeTarget wins over the argument. The argument
        // counts only for a new element; an existing one keeps its own state.
        element->paused = pausedIt != m_pausedTargets.end() ? pausedIt->second : paused;
        m_byTarget[target] = element;
    }
    // Marked fresh when added during an update, so its first step comes with the next update. The
    // entry is stored before the action starts, so the manager already holds a reference.
    element->entries.push_back(Entry{RefPtr<Action>(action), false, m_updating});
    action->startWithTarget(target);
}

void ActionManager::removeEntry(Element&, Entry& entry, bool callStop) {
    if (entry.removed) return;
    // Set before stop() runs, so a nested removal of the same entry returns at once and stop() is
    // not repeated.
    entry.removed = true;
    // Keep the action alive through its stop(), which may run arbitrary code.
    RefPtr<Action> keep = entry.action;
    if (callStop && keep->getTarget()) keep->stop();
    // This may erase the entry and even its element, so callers must not use either afterwards
    // unless compaction is held.
    if (!m_updating && !m_holdCompaction) compact();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (const auto& element : m_elements)
        for (Entry& entry : element->entries)
            if (entry.action.get() == action && !entry.removed) {
                removeEntry(*element, entry, true);
                // Returning at once matters: the removal may have compacted the lists this loop is
                // walking.
                return;
            }
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    if (Element* element = find(target))
        for (Entry& entry : element->entries)
            if (!entry.removed && entry.action->getTag() == tag) {
                removeEntry(*element, entry, true);
                return;
            }
}

void ActionManager::removeAllActionsByTag(int tag, const Node* target) {
    Element* element = find(target);
    if (!element) return;
    // Collected first: each removal may compact the list (and stop() handlers may change it).
    std::vector<RefPtr<Action>> matching;
    for (const Entry& entry : element->entries)
        if (!entry.removed && entry.action->getTag() == tag) matching.push_back(entry.action);
    // Each action is looked up again, so one that an earlier stop() handler already removed is
    // simply not found.
    for (const RefPtr<Action>& action : matching)
        removeAction(action.get());
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    Element* element = find(target);
    if (!element) return;
    // A counter rather than a flag, because a stop() handler may start another bulk removal; only
    // the outermost one compacts.
    ++m_holdCompaction; // stop() handlers must not compact the list under us
    // Indexed, with the size read on each pass, because a stop() handler may add entries and
    // reallocate the vector. Entries it adds to this element are removed too.
    for (std::size_t i = 0; i < element->entries.size(); ++i)
        removeEntry(*element, element->entries[i], true);
    --m_holdCompaction;
    if (!m_updating && !m_holdCompaction) compact();
}

// Drops the target's actions without calling stop(), along with its recorded pause state.
void ActionManager::forgetTarget(const Node* target) {
    m_pausedTargets.erase(target);
    Element* element = find(target);
    if (!element) return;
    for (Entry& entry : element->entries)
        entry.removed = true;
    // With a null target the element is skipped by a running update and erased by the next
    // compaction.
    element->target = nullptr;
    m_byTarget.erase(target);
    if (!m_updating && !m_holdCompaction) compact();
}

void ActionManager::removeAllActions() {
    // The targets are copied first because each removal may compact the element list.
    std::vector<const Node*> targets;
    for (const auto& element : m_elements)
        if (element->target) targets.push_back(element->target);
    for (const Node* target : targets)
        removeAllActionsFromTarget(target);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (Element* element = find(target))
        for (const Entry& entry : element->entries)
            if (!entry.removed && entry.action->getTag() == tag) return entry.action.get();
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* element = find(target);
    if (!element) return 0;
    return static_cast<std::size_t>(std::count_if(element->entries.begin(), element->entries.end(),
                                                  [](const Entry& e) { return !e.removed; }));
}

std::size_t ActionManager::getNumberOfRunningActions() const {
    std::size_t count = 0;
    for (const auto& element : m_elements)
        count += getNumberOfRunningActionsInTarget(element->target);
    return count;
}

void ActionManager::pauseTarget(const Node* target) {
    // Recorded even when the target has no actions, so those added later start paused.
    m_pausedTargets[target] = true;
    if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
    // Stored as false rather than erased, so it also overrides a paused argument in a later
    // addAction.
    m_pausedTargets[target] = false;
    if (Element* element = find(target)) element->paused = false;
}

void ActionManager::compact() {
    for (auto& element : m_elements) {
        auto& entries = element->entries;
        entries.erase(
            std::remove_if(entries.begin(), entries.end(), [](const Entry& e) { return e.removed; }),
            entries.end());
    }
    auto it = std::remove_if(m_elements.begin(), m_elements.end(), [this](const std::unique_ptr<Element>& e) {
        if (!e->entries.empty() && e->target) return false;
        // A forgotten target has already left the map, so only elements that merely ran empty are
        // erased from it here.
        if (e->target) m_byTarget.erase(e->target);
        return true;
    });
    m_elements.erase(it, m_elements.end());
}

void ActionManager::update(float dt) {
    m_updating = true;
    // Fixed before the loop, so elements added by an action wait for the next update.
    std::size_t elementCount = m_elements.size();
    for (std::size_t e = 0; e < elementCount && e < m_elements.size(); ++e) {
        // This pointer stays valid if the vector of elements grows, since the elements are
        // allocated separately and none is erased during the update.
        Element* element = m_elements[e].get();
        if (!element->target || element->paused) continue;
        // The target may lose its last reference inside its own action (remove-self); keep it until the end.
        RefPtr<Node> keepTarget(element->target);
        for (std::size_t i = 0; i < element->entries.size(); ++i) {
            // Checked before each entry, because the previous action may have paused or forgotten
            // the target.
            if (!element->target || element->paused) break;
            Entry& entry = element->entries[i];
            if (entry.removed || entry.fresh) continue;
            RefPtr<Action> action = entry.action;
            action->step(dt);
            // step() may have added entries (reallocating the vector) or removed this one.
            Entry& current = element->entries[i];
            if (!current.removed && action->isDone()) {
                // Marked before stop(), so a handler can run the same action again without it
                // being refused as already running.
                current.removed = true;
                if (action->getTarget()) action->stop();
            }
        }
    }
    // Entries added during this update become eligible for the next one, including those of paused
    // elements.
    for (auto& element : m_elements)
        for (Entry& entry : element->entries)
            entry.fresh = false;
    m_updating = false;
    compact();
}

} // namespace fw
