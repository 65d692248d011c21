/*
 * Lists the places where a touch can land by walking down from each listening node. The
 * dispatcher's order of listeners decides the order of the groups, and collect appends parents
 * before children within a group. Visibility above a listener is checked once at the start, and
 * below it during the walk.
 */
#include "fw/inspect/TouchTargets.h"

#include "fw/events/EventDispatcher.h"
#include "fw/scene/Node.h"

#include <algorithm>

namespace fw::inspect {

namespace {

bool isShownWithAncestors(const Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

void collect(Node* node, Node* listener, const std::vector<Node*>& listeners, const Rect& window,
             std::vector<TouchTarget>& out) {
    // A hidden node ends the walk for its whole subtree.
    if (!node->isVisible()) return;
    // Another listener below starts its own group, so stopping here keeps its nodes from being
    // listed twice.
    if (node != listener && std::find(listeners.begin(), listeners.end(), node) != listeners.end()) return;
    const Size size = node->getContentSize();
    // A transparent or empty node is left out itself, but its children are still visited.
    if (node->getOpacity() != 0 && size.width > 0.0f && size.height > 0.0f) {
        const Rect box = node->getNodeToWorldTransform()
                             .apply(Rect(0.0f, 0.0f, size.width, size.height))
                             .intersected(window);
        if (box.size.width > 0.0f && box.size.height > 0.0f) out.push_back({node, listener, box});
    }
    for (Node* child : node->getChildren())
        collect(child, listener, listeners, window, out);
}

} // namespace

std::vector<TouchTarget> findTouchTargets(const EventDispatcher& dispatcher, const Rect& window) {
    const std::vector<Node*> listeners = dispatcher.getTouchListenerNodes();
    std::vector<TouchTarget> targets;
    for (Node* listener : listeners)
        if (isShownWithAncestors(listener)) collect(listener, listener, listeners, window, targets);
    return targets;
}

} // namespace fw::inspect
