/*
 * Tracks one touch by id through its start, previous and current positions, all equal at
 * construction.
 */
#pragma once

#include "fw/math/Vec2.h"

namespace fw {

// One finger on the window, in window coordinates (points, origin bottom-left, y up).
class Touch {
public:
    Touch(int id, const Vec2& location)
        : m_id(id), m_location(location), m_previous(location), m_start(location) {}

    [[nodiscard]] int getId() const { return m_id; }
    [[nodiscard]] const Vec2& getLocation() const { return m_location; }
    [[nodiscard]] const Vec2& getPreviousLocation() const { return m_previous; }
    [[nodiscard]] const Vec2& getStartLocation() const { return m_start; }
    [[nodiscard]] Vec2 getDelta() const { return m_location - m_previous; }

    // The old location is saved before it is overwritten, so getDelta covers only the last move:
    // (10, 10) to (13, 14) gives (3, 4).
    void moveTo(const Vec2& location) {
        m_previous = m_location;
        m_location = location;
    }

private:
    int m_id;
    Vec2 m_location;
    Vec2 m_previous;
    Vec2 m_start;
};

} // namespace fw
