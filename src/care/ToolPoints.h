#pragma once

#include "fw/events/Touch.h"
#include "fw/math/Vec2.h"
#include "fw/scene/Node.h"

// The points, in window coordinates, at which a carried tool acts: the touch and the corners of the copy
// under the finger (its content size times its scale, centred on the touch). Without a copy every point is
// the touch.
struct ToolPoints {
    fw::Vec2 touch;
    // Half the copy's scaled width and height.
    float halfWidth = 0.0f;
    float halfHeight = 0.0f;

    static ToolPoints of(const fw::Touch* touch, const fw::Node* copy) {
        ToolPoints points;
        points.touch = touch ? touch->getLocation() : fw::Vec2();
        if (copy) {
            points.halfWidth = 0.5f * copy->getContentSize().width * copy->getScaleX();
            points.halfHeight = 0.5f * copy->getContentSize().height * copy->getScaleY();
        }
        return points;
    }

    [[nodiscard]] fw::Vec2 left() const { return {touch.x - halfWidth, touch.y}; }
    [[nodiscard]] fw::Vec2 topLeft() const { return {touch.x - halfWidth, touch.y + halfHeight}; }
    [[nodiscard]] fw::Vec2 bottomLeft() const { return {touch.x - halfWidth, touch.y - halfHeight}; }
    [[nodiscard]] fw::Vec2 topRight() const { return {touch.x + halfWidth, touch.y + halfHeight}; }
    [[nodiscard]] fw::Vec2 bottomRight() const { return {touch.x + halfWidth, touch.y - halfHeight}; }
};
