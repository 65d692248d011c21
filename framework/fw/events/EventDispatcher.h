#pragma once

#include "fw/base/RefPtr.h"
#include "fw/events/Event.h"
#include "fw/events/EventListener.h"

#include <unordered_map>
#include <vector>

namespace fw {

class Node;
class Touch;

// Serves touches and keys to the registered listeners in priority order. Listeners may be added or removed
// from inside a handler: removed ones hear nothing more, added ones start with the next event.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // The listener is served with the node's drawing order while the node is running and not paused.
    // Returns whether the listener was registered.
    bool addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Priority 0 belongs to scene-graph listeners and is not accepted here. Returns whether the listener was
    // registered.
    bool addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForNode(const Node* node);
    void pauseEventListenersForNode(const Node* node);
    void resumeEventListenersForNode(const Node* node);
    void removeAllEventListeners();
    [[nodiscard]] std::size_t getListenerCount() const;
    // The nodes whose touch listeners a touch would be served to now, in the order it reaches them, each
    // once: a scene-graph listener's node, a fixed-priority listener's running owner
    // (EventListener::getOwner).
    [[nodiscard]] std::vector<Node*> getTouchListenerNodes() const;
    // The nodes (as above) whose listeners hold the touch `touchId`: those that claimed it when it began.
    [[nodiscard]] std::vector<Node*> getNodesClaimingTouch(int touchId) const;

    // The scene whose drawing order ranks the scene-graph listeners.
    void setSceneRoot(Node* root) { m_sceneRoot = root; }

    void dispatchTouch(EventTouch::Code code, Touch& touch);
    void dispatchKey(KeyCode key, bool pressed);

private:
    static void unregister(EventListener& listener);
    void append(EventListener* listener);
    std::vector<EventListener*> orderedListeners(EventListener::Type type) const;
    void compact();

    std::vector<RefPtr<EventListener>> m_listeners;
    std::unordered_map<const Node*, bool> m_pausedNodes;
    Node* m_sceneRoot = nullptr;
    int m_dispatching = 0;
};

} // namespace fw
