#pragma once

#include "fw/math/Vec2.h"

namespace fw {
class Node;
}

// Places of nodes in the window, for the views whose nodes the player drags about and the effects that land
// at random in the window.
class WindowSpace {
public:
    WindowSpace() = delete;

    // A window point in the space of the node's parent (unchanged for a node without a parent).
    [[nodiscard]] static fw::Vec2 toParentSpace(const fw::Node* node, const fw::Vec2& windowPoint);
    // A point of the node's parent's space in window coordinates.
    [[nodiscard]] static fw::Vec2 toWindowSpace(const fw::Node* node, const fw::Vec2& parentPoint);
    // The position nearest to `position` at which the node's centre lies inside the window: a node dragged
    // out of it could never be touched again.
    [[nodiscard]] static fw::Vec2 keepCentreInWindow(const fw::Node* node, const fw::Vec2& position);
    // Sets `point` to (r1 mod W, r2 mod H), W and H the window size truncated to whole points; false, and
    // `point` untouched, when the window has no area.
    static bool randomPoint(fw::Vec2& point);
};
