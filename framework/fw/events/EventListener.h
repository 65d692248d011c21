#pragma once

#include "fw/base/Ref.h"

namespace fw {

class EventDispatcher;
class Node;

// Base of the listeners that the event dispatcher serves. A listener is registered either with a fixed
// priority (lower first; negatives before every scene-graph listener, positives after) or with a node, in
// which case it is served in the order the nodes are drawn, topmost first, while that node is running.
class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, Keyboard };

    [[nodiscard]] Type getType() const { return m_type; }
    // A disabled listener stays registered but receives nothing.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    [[nodiscard]] bool isRegistered() const { return m_dispatcher != nullptr; }
    [[nodiscard]] int getFixedPriority() const { return m_fixedPriority; }
    [[nodiscard]] Node* getSceneGraphNode() const { return m_node; }
    // The dispatcher it is registered with; null while unregistered.
    [[nodiscard]] EventDispatcher* getDispatcher() const { return m_dispatcher; }
    // The node whose handlers the listener calls, when it was created bound to one, also for a fixed
    // priority; null once that node has gone or the listener was unregistered. Inspection uses it to tell
    // what a fixed-priority listener belongs to.
    [[nodiscard]] Node* getOwner() const { return m_owner; }

protected:
    explicit EventListener(Type type) : m_type(type) {}
    void setOwner(Node* owner) { m_owner = owner; }

private:
    friend class EventDispatcher;
    Type m_type;
    bool m_enabled = true;
    int m_fixedPriority = 0;
    Node* m_node = nullptr;
    Node* m_owner = nullptr;
    EventDispatcher* m_dispatcher = nullptr;
};

} // namespace fw
