/*
 * Delivers touches and keys to listeners in order: negative fixed priorities, then scene-graph
 * listeners with the node drawn last coming first, then positive priorities. A dispatch works on a
 * snapshot of that order and checks each listener again before calling it, so handlers may add,
 * remove or pause listeners. Removal detaches a listener at once, but its list entry stays until
 * compact(), which waits while m_dispatching is above 0. A listener that accepts Began claims the
 * touch id, and the later phases of that touch go to listeners holding a claim.
 */
#include "fw/events/EventDispatcher.h"

#include "fw/base/Log.h"
#include "fw/events/EventListenerKeyboard.h"
#include "fw/events/EventListenerTouch.h"
#include "fw/events/Touch.h"
#include "fw/scene/Node.h"

#include <algorithm>

namespace fw {

namespace {

// Visit order of the drawing pass: children with z < 0, the node, then the other children.
void rankNodes(const Node* node, std::unordered_map<const Node*, std::size_t>& rank, std::size_t& next) {
    // The first loop stops at the first child with z of 0 or more, so this relies on children
    // being sorted by z. A node with children at z -1 and 2 gets rank 1, between their ranks 0 and
    // 2.
    const std::vector<Node*>& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        rankNodes(children[i], rank, next);
    rank[node] = next++;
    for (; i < children.size(); ++i)
        rankNodes(children[i], rank, next);
}

} // namespace

// A listener leaves with no touch claimed, so that registering it again serves it afresh.
void EventDispatcher::unregister(EventListener& listener) {
    listener.m_node = nullptr;
    listener.m_owner = nullptr;
    // This marks the list entry as dead for orderedListeners() and compact(); the entry still
    // holds its reference until it is erased.
    listener.m_dispatcher = nullptr;
    if (listener.getType() == EventListener::Type::TouchOneByOne)
        static_cast<EventListenerTouchOneByOne&>(listener).m_claimed.clear();
}

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    // An entry waiting for compaction may meanwhile have been registered with another dispatcher,
    // which must not be undone here.
    for (auto& listener : m_listeners)
        if (listener->m_dispatcher == this) unregister(*listener);
}

bool EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) return false;
    if (listener->isRegistered()) {
        log("events", "listener already registered; ignored");
        return false;
    }
    listener->m_node = node;
    listener->m_fixedPriority = 0;
    append(listener);
    return true;
}

bool EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener) return false;
    if (priority == 0) {
        log("events", "fixed priority 0 is reserved for scene-graph listeners; listener ignored");
        return false;
    }
    if (listener->isRegistered()) {
        log("events", "listener already registered; ignored");
        return false;
    }
    listener->m_node = nullptr;
    listener->m_fixedPriority = priority;
    append(listener);
    return true;
}

void EventDispatcher::append(EventListener* listener) {
    // Taken before the erase below, which may drop the list's reference to the same listener and
    // with it the last one.
    RefPtr<EventListener> kept(listener);
    listener->m_dispatcher = this;
    // Removed earlier in the same dispatch, it may still wait for compaction: it must not be listed twice.
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
    m_listeners.push_back(std::move(kept));
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || listener->m_dispatcher != this) return;
    unregister(*listener);
    if (!m_dispatching) compact();
}

void EventDispatcher::removeEventListenersForNode(const Node* node) {
    for (auto& listener : m_listeners) {
        // A listener that merely names the node as its owner stays registered and loses the link;
        // one attached to the node is unregistered.
        if (listener->m_owner == node) listener->m_owner = nullptr;
        if (listener->m_dispatcher == this && listener->m_node == node) unregister(*listener);
    }
    m_pausedNodes.erase(node);
    if (!m_dispatching) compact();
}

void EventDispatcher::pauseEventListenersForNode(const Node* node) {
    // The state belongs to the node, so it also covers listeners added to it later, but not those
    // of its children.
    m_pausedNodes[node] = true;
}

void EventDispatcher::resumeEventListenersForNode(const Node* node) {
    auto it = m_pausedNodes.find(node);
    // The entry stays as false, which isServed() treats like no entry;
    // removeEventListenersForNode() erases it.
    if (it != m_pausedNodes.end()) it->second = false;
}

void EventDispatcher::removeAllEventListeners() {
    for (auto& listener : m_listeners)
        if (listener->m_dispatcher == this) unregister(*listener);
    if (!m_dispatching) compact();
}

std::size_t EventDispatcher::getListenerCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_listeners.begin(), m_listeners.end(),
                      [this](const RefPtr<EventListener>& l) { return l->m_dispatcher == this; }));
}

void EventDispatcher::compact() {
    m_listeners.erase(
        std::remove_if(m_listeners.begin(), m_listeners.end(),
                       [this](const RefPtr<EventListener>& l) { return l->m_dispatcher != this; }),
        m_listeners.end());
}

// Built anew on each call, so a changed z-order or parent counts from the next dispatch on.
std::vector<EventListener*> EventDispatcher::orderedListeners(EventListener::Type type) const {
    std::vector<EventListener*> negative, sceneGraph, positive;
    for (auto& listener : m_listeners) {
        if (listener->m_dispatcher != this || listener->m_type != type) continue;
        if (listener->m_node)
            sceneGraph.push_back(listener.get());
        else
            (listener->m_fixedPriority < 0 ? negative : positive).push_back(listener.get());
    }
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        return a->m_fixedPriority < b->m_fixedPriority;
    };
    // Stable sorting leaves equal priorities in the order of registration. Priorities 5, -2 and
    // -10 plus a scene-graph listener come out as -10, -2, scene graph, 5.
    std::stable_sort(negative.begin(), negative.end(), byPriority);
    std::stable_sort(positive.begin(), positive.end(), byPriority);

    if (!sceneGraph.empty()) {
        std::unordered_map<const Node*, std::size_t> rank;
        std::size_t next = 0;
        if (m_sceneRoot) rankNodes(m_sceneRoot, rank, next);
        // Leaves out nodes that are not under the scene root, which without a root means all of
        // them. The sort below can then count on a rank for each node.
        sceneGraph.erase(std::remove_if(sceneGraph.begin(), sceneGraph.end(),
                                        [&](const EventListener* l) { return rank.count(l->m_node) == 0; }),
                         sceneGraph.end());
        std::stable_sort(sceneGraph.begin(), sceneGraph.end(),
                         [&](const EventListener* a, const EventListener* b) {
                             // A higher rank is drawn later and so lies on top, and the topmost
                             // node is asked first.
                             return rank[a->m_node] > rank[b->m_node];
                         });
    }
    std::vector<EventListener*> ordered;
    ordered.reserve(negative.size() + sceneGraph.size() + positive.size());
    ordered.insert(ordered.end(), negative.begin(), negative.end());
    ordered.insert(ordered.end(), sceneGraph.begin(), sceneGraph.end());
    ordered.insert(ordered.end(), positive.begin(), positive.end());
    return ordered;
}

namespace {

// Asked right before delivery, since an earlier handler may have changed the answer.
// Fixed-priority listeners have no node and skip the running and pause checks.
bool isServed(const EventListener* listener, const EventDispatcher* dispatcher,
              const std::unordered_map<const Node*, bool>& pausedNodes) {
    if (listener->getDispatcher() != dispatcher || !listener->isEnabled()) return false;
    const Node* node = listener->getSceneGraphNode();
    if (!node) return true;
    if (!node->isRunning()) return false;
    auto it = pausedNodes.find(node);
    return it == pausedNodes.end() || !it->second;
}

} // namespace

std::vector<Node*> EventDispatcher::getTouchListenerNodes() const {
    std::vector<Node*> nodes;
    for (EventListener* listener : orderedListeners(EventListener::Type::TouchOneByOne)) {
        Node* node = listener->getSceneGraphNode();
        // A fixed-priority listener has no node, so its owner stands in; without an owner it is
        // left out.
        if (!node) node = listener->getOwner();
        if (node && node->isRunning() && isServed(listener, this, m_pausedNodes) &&
            std::find(nodes.begin(), nodes.end(), node) == nodes.end())
            nodes.push_back(node);
    }
    return nodes;
}

std::vector<Node*> EventDispatcher::getNodesClaimingTouch(int touchId) const {
    std::vector<Node*> nodes;
    for (EventListener* listener : orderedListeners(EventListener::Type::TouchOneByOne)) {
        Node* node = listener->getSceneGraphNode();
        if (!node) node = listener->getOwner();
        // Claims count here even if the listener is disabled or paused, and a node with two
        // claiming listeners is listed twice.
        if (node && static_cast<EventListenerTouchOneByOne*>(listener)->hasClaimed(touchId))
            nodes.push_back(node);
    }
    return nodes;
}

void EventDispatcher::dispatchTouch(EventTouch::Code code, Touch& touch) {
    // These references keep listeners alive that a handler removes. A listener added by a handler
    // is not in this list and waits for the next dispatch.
    std::vector<RefPtr<EventListener>> listeners;
    for (EventListener* l : orderedListeners(EventListener::Type::TouchOneByOne))
        listeners.emplace_back(l);

    ++m_dispatching;
    EventTouch event(code);
    const int id = touch.getId();
    for (auto& ref : listeners) {
        auto* listener = static_cast<EventListenerTouchOneByOne*>(ref.get());
        // A handler may remove its own node, dropping the last reference, and go on using it.
        const RefPtr<Node> node(listener->getSceneGraphNode());
        if (code == EventTouch::Code::Began) {
            if (!isServed(listener, this, m_pausedNodes) || !listener->onTouchBegan) continue;
            // Keeps an id from being claimed twice, as the end of a touch erases a single entry.
            if (listener->hasClaimed(id)) continue;
            if (listener->onTouchBegan(&touch, &event)) {
                listener->m_claimed.push_back(id);
                // Listeners after this one never see the Began, so they hold no claim and get no
                // later phase of the touch either.
                if (listener->m_swallow) break;
            }
        } else {
            if (!listener->hasClaimed(id)) continue;
            const bool finished = code != EventTouch::Code::Moved;
            // The claim goes before the served check, so a listener disabled or paused during the
            // touch misses its end but does not keep an outdated id.
            if (finished)
                listener->m_claimed.erase(
                    std::find(listener->m_claimed.begin(), listener->m_claimed.end(), id));
            if (!isServed(listener, this, m_pausedNodes)) continue;
            const auto& handler = code == EventTouch::Code::Moved   ? listener->onTouchMoved
                                  : code == EventTouch::Code::Ended ? listener->onTouchEnded
                                                                    : listener->onTouchCancelled;
            if (handler) handler(&touch, &event);
            if (listener->m_swallow) break;
        }
        if (event.isStopped()) break;
    }
    --m_dispatching;
    // A handler may start another dispatch; the count returns to 0 in the outermost one, which
    // does the cleaning up.
    if (!m_dispatching) compact();
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    std::vector<RefPtr<EventListener>> listeners;
    for (EventListener* l : orderedListeners(EventListener::Type::Keyboard))
        listeners.emplace_back(l);

    ++m_dispatching;
    EventKeyboard event(key, pressed);
    for (auto& ref : listeners) {
        auto* listener = static_cast<EventListenerKeyboard*>(ref.get());
        // As with touches, the handler may remove this node and go on using it.
        const RefPtr<Node> node(listener->getSceneGraphNode());
        // Keys are not claimed, so press and release are judged separately: a listener enabled in
        // between gets the release alone.
        if (!isServed(listener, this, m_pausedNodes)) continue;
        const auto& handler = pressed ? listener->onKeyPressed : listener->onKeyReleased;
        if (handler) handler(key, &event);
        if (event.isStopped()) break;
    }
    --m_dispatching;
    if (!m_dispatching) compact();
}

} // namespace fw
