#pragma once

#include "fw/math/Vec2.h"

#include <optional>
#include <string>

// Whether a node is on screen: it and all its ancestors are visible.
enum class NodeVisibility { Missing = -1, Hidden = 0, Shown = 1 };

// Looking at the running game, for hosts and contract tests; main-loop thread only. Paths follow
// fw::inspect::NodePath under the running scene: a malformed path (empty, or with an empty segment) and a
// path with a segment that matches nothing both mean "no such node".
class GameInspection {
public:
    GameInspection() = delete;

    // The centre of the node in window coordinates (fw::inspect::getWindowCenter); nothing when there is no
    // such node.
    [[nodiscard]] static std::optional<fw::Vec2> getNodeWindowCenter(const std::string& path);
    [[nodiscard]] static NodeVisibility getNodeVisibility(const std::string& path);
    // The class name of the main layer's current view ("" when there is none), e.g. "YinSiView".
    [[nodiscard]] static std::string getUINodeClassName();
};
