#pragma once

#include "support/GameHarness.h"

#include "fw/math/Vec2.h"

#include <string>

namespace fw {
class Node;
class Sprite;
} // namespace fw

class MoveToolView;

// Playing a care step's tool bar as a finger does: turning to a tool's page, lifting a tool off the bar,
// carrying its copy so that one of its corners lies on a node, and letting it go.
class CareSteps {
public:
    // Which point of the carried copy acts (see the tool views): its centre (the touch) or a corner.
    enum class At { Touch, Left, TopLeft, BottomLeft, TopRight, BottomRight };

    explicit CareSteps(GameHarness& game) : m_game(game) {}

    // The first tool `name` on any page of the bar, and its page (0 when there is none).
    [[nodiscard]] static fw::Node* findTool(const MoveToolView& bar, const std::string& name,
                                            int* page = nullptr);
    // Turns the bar to the page of `name` and waits for the pages to settle; false without such a tool.
    bool showToolPage(MoveToolView& bar, const std::string& name);
    // Turns to the tool's page, presses it and moves off the bar: returns the copy under the finger, or null.
    fw::Sprite* pickUp(MoveToolView& bar, const std::string& name);
    // The touch that puts the copy's point `at` on the centre of `target`.
    [[nodiscard]] fw::Vec2 touchFor(const fw::Node& target, At at) const;
    // One move of the finger to `point` and one frame.
    void move(const fw::Vec2& point);
    // `moves` moves over the centre of `target` with the point `at` of the copy, back and forth by `wiggle`.
    void rub(const fw::Node& target, At at, int moves, float wiggle = 4.0f);
    // The finger lifts at the last place and the copy flies back (0.6 s).
    void release(bool waitForReturn = true);
    [[nodiscard]] const fw::Vec2& getLast() const { return m_last; }

private:
    GameHarness& m_game;
    fw::Vec2 m_last;
};
