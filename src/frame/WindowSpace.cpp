/*
 * Converts points between the window and a node's parent, and builds on that to hold a dragged
 * node's centre inside the window; it also picks random whole points there.
 */
#include "frame/WindowSpace.h"

#include "fw/director/Director.h"
#include "fw/scene/Node.h"

#include <algorithm>
#include <cstdlib>

fw::Vec2 WindowSpace::toParentSpace(const fw::Node* node, const fw::Vec2& windowPoint) {
    const fw::Node* parent = node ? node->getParent() : nullptr;
    return parent ? parent->convertToNodeSpace(windowPoint) : windowPoint;
}

fw::Vec2 WindowSpace::toWindowSpace(const fw::Node* node, const fw::Vec2& parentPoint) {
    const fw::Node* parent = node ? node->getParent() : nullptr;
    return parent ? parent->convertToWorldSpace(parentPoint) : parentPoint;
}

fw::Vec2 WindowSpace::keepCentreInWindow(const fw::Node* node, const fw::Vec2& position) {
    if (!node) return position;
    const fw::Rect box = node->getBoundingBox();
    // A node's position need not be its centre, so the difference is added before the check and
    // taken off afterwards.
    const fw::Vec2 centreOffset = fw::Vec2(box.getMidX(), box.getMidY()) - node->getPosition();
    const fw::Vec2 centre = toWindowSpace(node, position + centreOffset);
    const fw::Size window = fw::Director::getInstance().getWinSize();
    // std::clamp needs an upper bound not below the lower one, hence the max with 0. In a window
    // 768 wide, a centre at x 800 comes back to 768.
    const fw::Vec2 inside(std::clamp(centre.x, 0.0f, std::max(window.width, 0.0f)),
                          std::clamp(centre.y, 0.0f, std::max(window.height, 0.0f)));
    if (inside == centre) return position;
    return toParentSpace(node, inside) - centreOffset;
}

bool WindowSpace::randomPoint(fw::Vec2& point) {
    const fw::Size window = fw::Director::getInstance().getWinSize();
    const int width = static_cast<int>(window.width);
    const int height = static_cast<int>(window.height);
    // Also guards the remainders below against division by zero.
    if (width <= 0 || height <= 0) return false;
    const int x = std::rand() % width;
    const int y = std::rand() % height;
    point = fw::Vec2(static_cast<float>(x), static_cast<float>(y));
    return true;
}
