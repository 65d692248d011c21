#pragma once

#include "fw/math/Rect.h"

#include <vector>

namespace fw {
class EventDispatcher;
class Node;
} // namespace fw

namespace fw::inspect {

// A node a touch can land on, and the listening node that hears it.
struct TouchTarget {
    Node* node = nullptr;
    // The nearest node at or above `node` with a served touch listener.
    Node* listener = nullptr;
    // The node's content rectangle in window coordinates, cut to the window.
    Rect box;
};

// Every node at or below a node with a served touch listener that is shown (itself and its ancestors), not
// fully transparent, and whose content rectangle overlaps `window`. Grouped by listener in the order a touch
// reaches them (topmost first); within a group, in drawing order. A node belongs to its nearest listening
// ancestor only. Views commonly listen on themselves and hit-test their children, so the children are the
// places worth touching.
[[nodiscard]] std::vector<TouchTarget> findTouchTargets(const EventDispatcher& dispatcher,
                                                        const Rect& window);

} // namespace fw::inspect
