#pragma once

#include <string>

namespace fw {
class Node;
}

namespace fw::inspect {

// The dynamic class of a node without its namespaces, e.g. "Sprite" for fw::Sprite, "YinSiView" for a game
// view.
[[nodiscard]] std::string getClassName(const Node& node);

} // namespace fw::inspect
